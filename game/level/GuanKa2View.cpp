/*
 * Loads chapter 2, then its skin, before the shared level build.
 */
#include "level/GuanKa2View.h"

GuanKa2View* GuanKa2View::create() { return createView<GuanKa2View>(); }

void GuanKa2View::onRun() {
  loadZhangJie(2);
  addPiFu();
  GuanKaView::onRun();
}

void GuanKa2View::addPiFu() { addZhangJiePiFu(2); }

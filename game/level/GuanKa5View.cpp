/*
 * Loads chapter 5, then its skin, before the shared level build.
 */
#include "level/GuanKa5View.h"

GuanKa5View* GuanKa5View::create() { return createView<GuanKa5View>(); }

void GuanKa5View::onRun() {
  loadZhangJie(5);
  addPiFu();
  GuanKaView::onRun();
}

void GuanKa5View::addPiFu() { addZhangJiePiFu(5); }

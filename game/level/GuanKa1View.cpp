/*
 * Loads chapter 1, then its skin, before the shared level build.
 */
#include "level/GuanKa1View.h"

GuanKa1View* GuanKa1View::create() { return createView<GuanKa1View>(); }

void GuanKa1View::onRun() {
  loadZhangJie(1);
  addPiFu();
  GuanKaView::onRun();
}

void GuanKa1View::addPiFu() { addZhangJiePiFu(1); }

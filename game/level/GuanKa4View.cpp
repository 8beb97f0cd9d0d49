/*
 * Loads chapter 4, then its skin, before the shared level build.
 */
#include "level/GuanKa4View.h"

GuanKa4View* GuanKa4View::create() { return createView<GuanKa4View>(); }

void GuanKa4View::onRun() {
  loadZhangJie(4);
  addPiFu();
  GuanKaView::onRun();
}

void GuanKa4View::addPiFu() { addZhangJiePiFu(4); }

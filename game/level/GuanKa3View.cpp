/*
 * Loads chapter 3, then its skin, before the shared level build.
 */
#include "level/GuanKa3View.h"

GuanKa3View* GuanKa3View::create() { return createView<GuanKa3View>(); }

void GuanKa3View::onRun() {
  loadZhangJie(3);
  addPiFu();
  GuanKaView::onRun();
}

void GuanKa3View::addPiFu() { addZhangJiePiFu(3); }

#include "level/ChengGongView.h"

#include "level/GuanKaView.h"

ChengGongView* ChengGongView::create() { return createView<ChengGongView>(); }

void ChengGongView::onRun() {
  addGrayLayer();
  if (GuanKaView* level = GuanKaView::getRunning()) level->onPause(true);
}

bool ChengGongView::onTouchBegan(kvt::Touch*, kvt::Event*) { return true; }

void ChengGongView::addInfo(int coins) { jinBi = coins; }

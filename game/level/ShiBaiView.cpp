#include "level/ShiBaiView.h"

#include "level/GuanKaView.h"

ShiBaiView* ShiBaiView::create() { return createView<ShiBaiView>(); }

void ShiBaiView::onRun() {
  addGrayLayer();
  if (GuanKaView* level = GuanKaView::getRunning()) level->onPause(true);
}

bool ShiBaiView::onTouchBegan(kvt::Touch*, kvt::Event*) { return true; }

void ShiBaiView::addInfo(int reached, int coins) {
  huoDe = reached;
  jinBi = coins < 2 ? 1 : coins;
}

void ShiBaiView::addFuHuoBtn(const std::string& why, bool canRevive) {
  reason = why;
  fuHuo = why.empty() && canRevive;
}

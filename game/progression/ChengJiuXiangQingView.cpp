/*
 * Fills a popup from one achievement record and closes it again. onRun loads the node that
 * addXiangQing writes into, so it has to run first. Missing child nodes are skipped, since child
 * passes null on and dynamic_cast of null gives null.
 */
#include "progression/ChengJiuXiangQingView.h"

#include <algorithm>
#include <string>

#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "platform/LanguageManager.h"
#include "progression/ChengJiuManager.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

namespace {
Node* child(const Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }
}  // namespace

void ChengJiuXiangQingView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/chengjiu_xiangqing.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
}

void ChengJiuXiangQingView::addXiangQing(int id) {
  Node* ui = getUINode();
  if (auto* trophy = dynamic_cast<Sprite*>(child(ui, "jiangbei")))
    trophy->setTexture("PNG/zhuye/chengjiu/xiangqing/jiangbei_" + std::to_string(id) + ".png");
  // An unknown id gives a record with target 0, which leaves the bar at 0 and avoids the division.
  const CHENGJIU_TYPE r = ChengJiuManager::getInstance()->getChengJiu(id);
  if (auto* info = dynamic_cast<Label*>(child(ui, "info"))) info->setString(LanguageManager::getInstance()->getInfo(r.name));
  // Progress may run past the target; a reached achievement shows a full bar.
  const double percent = r.target > 0 ? static_cast<double>(r.num) / r.target * 100.0 : 0.0;
  // 1 of 4 gives 25; 12 of 10 gives 120 and is cut to 100.
  if (auto* bar = dynamic_cast<LoadingBar*>(child(ui, "bar"))) bar->setPercent(static_cast<float>(std::min(percent, 100.0)));
}

bool ChengJiuXiangQingView::onTouchBegan(Touch* touch, Event*) {
  // Cleared on each press, so a press beside "close" leaves nothing for the release to act on.
  setClickNode(nullptr);
  Node* close = child(getUINode(), "close");
  if (getIsClickNode(close, touch->getLocation())) setClickNode(close);
  return true;  // modal
}

void ChengJiuXiangQingView::onTouchEnded(Touch*, Event*) {
  if (!getClickNode()) return;
  setClickNode(nullptr);
  UiLayer::getInstance()->removeSUINode(this);
}

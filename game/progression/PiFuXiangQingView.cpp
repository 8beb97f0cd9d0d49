/*
 * Previews one level of a chapter's skin, outside and inside, and sells the next level of that
 * chapter. onRun builds the nodes that addXiangQing fills, so the popup must be running before it
 * is filled; the chapter stored there is the one a later buy works on. A tap is chosen in
 * onTouchBegan and carried out in onTouchEnded. A successful buy refreshes the skin popup that is
 * this view's parent and the chapter screen behind it, then the popup closes.
 */
#include "progression/PiFuXiangQingView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Sprite.h"
#include "progression/ChengJiuManager.h"
#include "progression/GouMaiBuZuView.h"
#include "progression/PiFuManager.h"
#include "progression/PiFuView.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "shell/LocalManager.h"
#include "shell/MainLayer.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

// Passes a null parent through, so lookups can be chained and a missing node ends in a skipped
// step.
Node* child(const Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }
XinShouManager* xinShou() { return XinShouManager::getInstance(); }
int skinIndex() { return xinShou()->getPiFuXinShouIndex(); }
bool inTutorial() { return skinIndex() >= 37 && skinIndex() <= 40; }

}  // namespace

void PiFuXiangQingView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/pifu_xiangqing.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  // The tag lets buy() cancel this step when the player is faster than the delay.
  Action* step = runAction(Sequence::create(DelayTime::create(kXinShouDelay), CallFunc::create([this] { addXinShou(); })));
  if (step) step->setTag(kXinShouActionTag);
}

void PiFuXiangQingView::addXinShou() {
  if (skinIndex() != 38) return;
  xinShou()->setPiFuXinShouIndex(39);
  xinShou()->addStepPiFu(child(getUINode(), "goumai"));
}

void PiFuXiangQingView::addXiangQing(int zhangjie, int level) {
  piFuZhangJie = zhangjie;
  const PIFU_TYPE r = PiFuManager::getInstance()->getPiFu(zhangjie);
  Node* ui = getUINode();
  // Nothing to buy at an owned level: the cancel button moves to 340, the middle of the 680-wide
  // layout.
  if (r.dengji >= level) {
    if (Node* buy = child(ui, "goumai")) buy->setVisible(false);
    if (Node* cancel = child(ui, "quxiao")) cancel->setPositionX(340);
  }
  const std::string d = std::to_string(zhangjie), t = std::to_string(level);
  // Level 1 shares one outside picture between the chapters; chapter 3 at level 2 takes
  // "waijing_3_2.png".
  if (auto* outside = dynamic_cast<Sprite*>(child(child(ui, "dianwai"), "icon")))
    outside->setTexture(level == 1 ? "PNG/zhuye/pifu/xiangqing/waijing_0_0.png"
                                   : "PNG/zhuye/pifu/xiangqing/waijing_" + d + "_" + t + ".png");
  if (auto* inside = dynamic_cast<Sprite*>(child(child(ui, "diannei"), "icon")))
    inside->setTexture("PNG/zhuye/pifu/xiangqing/guanqianbeijing_" + d + "_" + t + ".png");
}

// From skin index 37 to 40 "quxiao" takes no tap, which leaves buying as the way on.
bool PiFuXiangQingView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  const Vec2 p = touch->getLocation();
  Node* buy = child(getUINode(), "goumai");
  Node* cancel = child(getUINode(), "quxiao");
  if (getIsClickNode(buy, p)) setClickNode(buy);
  else if (!inTutorial() && getIsClickNode(cancel, p)) setClickNode(cancel);
  return true;  // modal
}

void PiFuXiangQingView::onTouchEnded(Touch*, Event*) {
  // Holds the tapped node until the handler ends, even if closing the popup releases it.
  const RefPtr<Node> keep = pressClickNode();
  Node* node = keep.get();
  if (!node) return;
  if (node->getName() == "goumai") {
    // A refused buy leaves this popup open.
    if (!buy()) return;
    // Weak, because the skin popup may be gone by the time the removal calls back.
    WeakRef<PiFuView> owner(dynamic_cast<PiFuView*>(getParent()));
    UiLayer::getInstance()->removeSUINode(this, [owner] {
      if (PiFuView* v = owner.get(); v && skinIndex() == 40) v->addXinShou();
    });
  } else {
    UiLayer::getInstance()->removeSUINode(this);
  }
}

bool PiFuXiangQingView::buy() {
  XinShouManager* x = xinShou();
  const int index = x->getPiFuXinShouIndex();
  if (index == 38 || index == 39) {
    // A buy before the hint on "goumai" came is the same step: 41 is saved
    // so a restart finds the tutorial done, 40 is held for the last hint.
    stopActionByTag(kXinShouActionTag);
    // The order matters: the save has to run while the index is 41, before it drops to 40 in
    // memory.
    x->setPiFuXinShouIndex(41);
    LocalManager::getInstance()->writeLocal_XinShou2();
    x->removeQuan();
    x->setPiFuXinShouIndex(40);
  }
  PiFuManager* skins = PiFuManager::getInstance();
  const PIFU_TYPE r = skins->getPiFu(piFuZhangJie);
  if (r.dengji >= PiFuManager::kMaxDengJi) return false;  // nothing left to sell
  // The price follows the owned level, not the previewed one: owning 1 pays price2, owning 2 pays
  // price3. The record is a copy, so raising the level below does not alter it.
  const int price = r.dengji == 1 ? r.price2 : r.price3;
  XinXiManager* purse = XinXiManager::getInstance();
  if (purse->getJinBi() < price) {
    UiLayer::getInstance()->addSUINode(GouMaiBuZuView::create());
    return false;
  }
  // The skin level and its price are saved together, with the achievements
  // the purchase counts.
  const kvt::Settings::Batch purchase;
  skins->changePiFu(r.zhangjie);
  purse->xiaoFeiJinBi(price, nullptr);
  if (auto* owner = dynamic_cast<PiFuView*>(getParent())) owner->changeXinXi();
  if (auto* chapter = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode())) chapter->addBj(true);
  ChengJiuManager* c = ChengJiuManager::getInstance();
  // changeChengJiu only counts in memory, so the write has to follow both calls.
  c->changeChengJiu(10, 1);
  c->changeChengJiu(11, 1);
  LocalManager::getInstance()->writeLocal_ChengJiu();
  return true;
}

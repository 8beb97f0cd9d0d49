/*
 * Shows the chosen level's limit and goal, counts a time level down and opens the pause popup.
 * onRun loads the scene, addXinXi picks the visible panels and starting counters from the level
 * record, and changeXinXi writes the counters into the labels and the goal bar. The countdown and
 * the relative setters end in changeXinXi too, so the labels follow the counters. A touch is
 * filtered by the tutorial state in onTouchBegan, which stores the pressed node for onTouchEnded
 * to act on.
 */
#include "level/GuanKaXinXiView.h"

#include "level/ZanTingView.h"

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/time/Director.h"
#include "level/GuKeView.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "level/ZanTingView.h"
#include "platform/SDKManager.h"
#include "shell/LocalManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {
constexpr const char* kFile = "kvt_csb/guanka_xinxi.csb";
constexpr const char* kGoalIcons[] = {"guoguan_ren", "guoguan_jinbi", "guoguan_liaoli", "guoguan_zan"};

GUANKA_TYPE chosenRecord() {
  GuanKaManager* g = GuanKaManager::getInstance();
  return g->getGuanKa(g->getXuanZeGuanKa());
}

void setText(Node* node, int value) {
  if (auto* label = dynamic_cast<Label*>(node)) label->setString(std::to_string(value));
}

// The band the safe area leaves at the top of the window.
float topInset() {
  // The safe rect's origin is its bottom edge, so what remains above it is the inset: window
  // height 1280, safe height 1200 and origin 30 leave 50.
  Director* d = Director::getInstance();
  const Rect safe = d->getSafeAreaRect();
  return d->getWinSize().height - safe.size.height - safe.origin.y;
}
}  // namespace

GuanKaXinXiView* GuanKaXinXiView::create() { return createView<GuanKaXinXiView>(); }

Node* GuanKaXinXiView::ui(const char* name) const {
  Node* u = getUINode();
  return u ? u->getChildByName(name) : nullptr;
}

GuanKaView* GuanKaXinXiView::getGuanKaView() const { return dynamic_cast<GuanKaView*>(getParent()); }

float GuanKaXinXiView::getBarPercent(int num, int max) {
  if (max <= 0) return 0;
  return static_cast<float>(num) / static_cast<float>(max) * 100.0f;
}

void GuanKaXinXiView::onRun() {
  Node* u = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER_TOP, SCALE_SMALL, 680, 1210);
  setUINode(u);
  addChild(u);
  u->setPositionY(u->getPositionY() - topInset());
  // The order matters: changeXinXi prints the limit only into a panel that addXinXi has made
  // visible.
  addXinXi();
  changeXinXi();
  if (XinShouManager::getInstance()->getXinShouIndex() <= 4)
    if (Node* z = ui("zanting")) z->setVisible(false);
}

// The record's keys are compared with the node names, so at most one limit panel and one goal icon
// show. A counter is filled only when its node exists in the scene; otherwise it keeps its value.
void GuanKaXinXiView::addXinXi() {
  const GUANKA_TYPE level = chosenRecord();
  for (const char* name : {"zong_ren", "zong_shijian"}) {
    Node* panel = ui(name);
    if (!panel) continue;
    panel->setVisible(level.limitKey == name);
    if (level.limitKey == name) zongNum = level.limit;
  }
  for (const char* name : kGoalIcons) {
    Node* icon = ui(name);
    if (!icon) continue;
    icon->setVisible(level.goalKey == name);
    if (level.goalKey == name) guoGuanMax = level.goal;
  }
  if (Node* badge = ui("tiaojian_likai")) badge->setVisible(level.conditionKey == "tiaojian_likai");
}

void GuanKaXinXiView::changeXinXi() {
  for (const char* name : {"zong_ren", "zong_shijian"}) {
    Node* panel = ui(name);
    if (panel && panel->isVisible()) setText(panel->getChildByName("num"), zongNum);
  }
  if (auto* bar = dynamic_cast<LoadingBar*>(ui("bar"))) bar->setPercent(getBarPercent(guoGuanNum, guoGuanMax));
  setText(ui("num"), guoGuanNum);
  setText(ui("max"), guoGuanMax);
}

// Each call adds another repeating action, so a second call on a time level would count down twice
// as fast.
void GuanKaXinXiView::addKaiShi() {
  if (chosenRecord().limitKey != "zong_shijian") return;
  runAction(RepeatForever::create(
      Sequence::create(DelayTime::create(kTick), CallFunc::create([this] { addDaoJiShi(); }))));
}

void GuanKaXinXiView::addDaoJiShi() {
  GuanKaView* level = getGuanKaView();
  // The decision comes before the decrement. With 3 seconds left, the ticks give 2, then 1, and
  // the third decides the level and leaves 0. At 0 this test fails, so later ticks decide nothing.
  if (zongNum == 1 && level && !level->getIsEnd()) level->addZhiZuoJieShu();
  zongNum = zongNum < 2 ? 0 : zongNum - 1;
  changeXinXi();
}

// Adds n to the progress instead of replacing it: at 8, a call with 2 gives 10.
void GuanKaXinXiView::setGuoGuanNum(int n) {
  guoGuanNum += n;
  changeXinXi();
}

// A negative n takes customers or seconds away. There is no clamp at 0 here, unlike in the tick.
void GuanKaXinXiView::setZongNum(int n) {
  zongNum += n;
  changeXinXi();
}

bool GuanKaXinXiView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  XinShouManager* xs = XinShouManager::getInstance();
  Node* zanting = ui("zanting");
  const bool hit = getIsClickNode(zanting, touch->getLocation());
  const int main = xs->getXinShouIndex();
  // Up to main tutorial step 17 the pause button answers only at step 14, the step that teaches
  // it.
  if (main <= 17) {
    if (main != 14 || !hit) return false;
  } else if (xs->getZanTingXinShouIndex() != 49) {
    // Past the main tutorial, the button is refused while one of these three tutorials is at the
    // given step, and while isEnd is true, so before the start and after the decision.
    if (xs->getZhuTangXinShouIndex() == 52 || xs->getYinLiaoXinShouIndex() == 55 ||
        xs->getJieMoJiangXinShouIndex() == 58)
      return false;
    GuanKaView* level = getGuanKaView();
    if (level && level->getIsEnd()) return false;
    // At pause tutorial step 49 neither of those checks applies; only a hit on the button counts.
    if (!hit) return false;
  } else if (!hit) {
    return false;
  }
  setClickNode(zanting);
  return true;
}

void GuanKaXinXiView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node) return;
  SoundManager::getInstance()->playClickToolDouDou();
  if (node->getName() != "zanting") return;
  XinShouManager* xs = XinShouManager::getInstance();
  // Pressing the button is what completes the tutorial step, so the index moves on and the marker
  // goes before the popup opens.
  if (xs->getXinShouIndex() == 14) {
    SDKManager::getInstance()->addFireBaseEvent("xinshou3_zanting");
    xs->setXinShouIndex(15);
    xs->removeQuan();
  }
  if (xs->getZanTingXinShouIndex() == 49) {
    xs->setZanTingXinShouIndex(50);
    xs->removeQuan();
    LocalManager::getInstance()->writeLocal_XinShou2();
  }
  addZanTing();
}

void GuanKaXinXiView::addZanTing() { UiLayer::getInstance()->addSUINode(ZanTingView::create()); }

/*
 * Presents the chosen level before play and turns taps on its buttons into a scene change, the
 * upgrade list or a close. onRun loads the layout, fills the icons and marks the upgrades button,
 * then waits before the tutorial hand appears. A press works in two halves: onTouchBegan decides
 * which button may answer at the current tutorial index and keeps it as the click node, and
 * onTouchEnded acts on that node alone. The tutorial indexes live in XinShouManager, and this
 * popup moves one on only while it still holds the expected value.
 */
#include "level/KaiShiView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "level/GuanKaManager.h"
#include "platform/SDKManager.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiView.h"
#include "shell/EffectManager.h"
#include "shell/LocalManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

constexpr float kNewFlagScale = 1.0f;
constexpr int kTiaoJianLevel = 22;

GUANKA_TYPE chosen() {
  GuanKaManager* g = GuanKaManager::getInstance();
  return g->getGuanKa(g->getXuanZeGuanKa());
}

// A missing layout or icon is skipped silently. A negative `num`, the default, leaves the label's
// text alone, while 0 is written as "0".
void show(Node* ui, const char* name, bool visible, int num = -1) {
  Node* icon = ui ? ui->getChildByName(name) : nullptr;
  if (!icon) return;
  icon->setVisible(visible);
  if (num < 0) return;
  if (auto* label = dynamic_cast<Label*>(icon->getChildByName("num"))) label->setString(std::to_string(num));
}

}  // namespace

void KaiShiView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  if (ui) {
    addChild(ui);
    setUINode(ui);
  }
  addInfo();
  addShengJiNew();
  // The callback runs after the delay, when the popup may already be gone, so it holds a weak
  // reference and checks it first.
  WeakRef<KaiShiView> self(this);
  runAction(Sequence::create(DelayTime::create(kXinShouDelay), CallFunc::create([self] {
                               if (KaiShiView* v = self.get()) v->addXinShou();
                             })));
}

void KaiShiView::addInfo() {
  Node* ui = getUINode();
  const GUANKA_TYPE level = chosen();
  // Both limit icons are hidden first, so a limit key that matches neither leaves no limit on
  // show.
  show(ui, "zong_shijian", false);
  show(ui, "zong_guke", false);
  if (level.limitKey == "zong_ren") show(ui, "zong_guke", true, level.limit);
  if (level.limitKey == "zong_shijian") show(ui, "zong_shijian", true, level.limit);
  // Pairs a goal key with the icon's node name. The two differ only for "guoguan_ren", which is
  // shown by the node "guoguan_guke".
  const std::pair<const char*, const char*> goals[] = {{"guoguan_zan", "guoguan_zan"},
                                                       {"guoguan_liaoli", "guoguan_liaoli"},
                                                       {"guoguan_ren", "guoguan_guke"},
                                                       {"guoguan_jinbi", "guoguan_jinbi"}};
  for (const auto& [key, icon] : goals) show(ui, icon, false);
  for (const auto& [key, icon] : goals)
    if (level.goalKey == key) show(ui, icon, true, level.goal);
  // Exactly one of the two condition icons is shown: any key other than "tiaojian_likai", an empty
  // one included, gives "tiaojian_meiyou".
  const bool likai = level.conditionKey == "tiaojian_likai";
  show(ui, "tiaojian_likai", likai);
  show(ui, "tiaojian_meiyou", !likai);
}

void KaiShiView::addShengJiNew() {
  Node* button = getUINode() ? getUINode()->getChildByName("shengji") : nullptr;
  if (button && ShengJiManager::getInstance()->getIsShengJi())
    EffectManager::getInstance()->addNewFloag(button, kNewFlagScale, kNewFlagScale);
}

void KaiShiView::addXinShou() {
  XinShouManager* xs = XinShouManager::getInstance();
  Node* ui = getUINode();
  if (!ui) return;
  const int index = xs->getXinShouIndex();
  // The hand must point at the button that onTouchBegan accepts at the same index, so the two
  // index tests have to change together.
  if (index == 2 || index == 12) {
    xs->addStep(ui->getChildByName("kaishi"));
  } else if (index == 24) {
    xs->addStep(ui->getChildByName("shengji"));
  }
  if (GuanKaManager::getInstance()->getXuanZeGuanKa() == kTiaoJianLevel && xs->getTiaoJianXinShouIndex() == 42) {
    // 43 is the value onTouchBegan waits for before it accepts the tap on the condition icon.
    xs->setTiaoJianXinShouIndex(43);
    xs->addStepTiaoJian(ui->getChildByName("tiaojian_likai"));
  }
}

bool KaiShiView::onTouchBegan(Touch* touch, Event*) {
  // Drops the previous press, so a touch that hits no button leaves onTouchEnded nothing to act
  // on.
  setClickNode(nullptr);
  Node* ui = getUINode();
  if (!ui) return true;
  XinShouManager* xs = XinShouManager::getInstance();
  const Vec2 p = touch->getLocation();
  const int index = xs->getXinShouIndex();
  if (index > 29) {
    if (xs->getTiaoJianXinShouIndex() == 43) {
      Node* likai = ui->getChildByName("tiaojian_likai");
      // While the lesson waits, a tap anywhere but on the icon ends here, before the button loop,
      // so even "close" does not answer.
      if (!getIsClickNode(likai, p)) return true;
      onClickInfo(p);
      xs->setTiaoJianXinShouIndex(44);
      xs->removeQuan();
      LocalManager::getInstance()->writeLocal_XinShou2();
      return true;
    }
    // Runs for every touch before the buttons are tested, so a press on a button also goes through
    // the bubble's open and close handling.
    onClickInfo(p);
    for (const char* name : {"kaishi", "shengji", "close"}) {
      Node* button = ui->getChildByName(name);
      if (getIsClickNode(button, p)) {
        setClickNode(button);
        break;
      }
    }
    return true;
  }
  // Up to index 29 at most one button answers. Index 12 gives "kaishi" and 24 gives "shengji";
  // index 10 gives null, so that nothing can be pressed.
  const char* only = (index == 2 || index == 12) ? "kaishi" : (index == 24 ? "shengji" : nullptr);
  if (only) {
    Node* button = ui->getChildByName(only);
    if (getIsClickNode(button, p)) setClickNode(button);
  }
  return true;
}

void KaiShiView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node) return;
  // Cleared before acting, so the same press cannot be carried out twice. `node` keeps the pointer
  // for the rest of the method.
  setClickNode(nullptr);
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  XinShouManager* xs = XinShouManager::getInstance();
  const std::string name = node->getName();
  if (name == "shengji") {
    // Only a press at the tutorial step moves the index; at index 30, say, the list opens and the
    // tutorial is left as it is.
    if (xs->getXinShouIndex() == 24) {
      xs->setXinShouIndex(25);
      xs->removeQuan();
    }
    node->removeChildByName("new_flag");
    UiLayer::getInstance()->addSUINode(ShengJiView::create());
  } else if (name == "kaishi") {
    // The two tutorial starts are reported under separate event names, and the index moves on
    // before the scene changes.
    if (xs->getXinShouIndex() == 2) {
      SDKManager::getInstance()->addFireBaseEvent("xinshou1_dianjikaishi");
      xs->setXinShouIndex(3);
      xs->removeQuan();
    } else if (xs->getXinShouIndex() == 12) {
      SDKManager::getInstance()->addFireBaseEvent("xinshou3_dianjikaishi");
      xs->setXinShouIndex(13);
      xs->removeQuan();
    }
    ScreenManager::getInstance()->changeScene(GUANKA_SCENE, true);
  } else if (name == "close") {
    EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
    UiLayer::getInstance()->removeSUINode(this);
  }
}

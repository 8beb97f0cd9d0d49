/*
 * Settles a lost level by replay, leaving or a revive. onRun picks the layout and pauses the
 * level; addInfo and addFuHuoBtn then fill the nodes it loaded, so they can draw only after it has
 * run. `_done` is the latch shared by the three outcomes: whichever comes first sets it, and later
 * presses or a late reward are then ignored. Opening the upgrade list or the video leaves it
 * clear, because the popup is still in use afterwards.
 */
#include "level/ShiBaiView.h"

#include <vector>

#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "platform/RewardVideoManager.h"
#include "platform/SDKManager.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiView.h"
#include "progression/XinXiManager.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

namespace {

constexpr float kNewFlagScale = 1.0f;
constexpr int kLastAnalyticsLevel = 30;

GUANKA_TYPE chosen() {
  GuanKaManager* g = GuanKaManager::getInstance();
  return g->getGuanKa(g->getXuanZeGuanKa());
}

// Accepts a null parent, so lookups can be nested: a missing "tiaojian" simply makes the inner
// icon null too.
Node* child(Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }

// Of four icons under `group`, only the one for the goal key shows, with `num`.
void showGoal(Node* group, const char* prefix, const std::string& goalKey, int num) {
  if (!group) return;
  const std::pair<const char*, const char*> icons[] = {
      {"guoguan_zan", "_zan"}, {"guoguan_liaoli", "_liaoli"}, {"guoguan_ren", "_guke"}, {"guoguan_jinbi", "_jinbi"}};
  for (const auto& [key, suffix] : icons) {
    // The node name is the prefix plus the suffix: for the key "guoguan_ren", the prefix "guoguan"
    // gives "guoguan_guke" and "huode" gives "huode_guke".
    Node* icon = group->getChildByName(std::string(prefix) + suffix);
    if (!icon) continue;
    icon->setVisible(goalKey == key);
    if (goalKey != key) continue;
    if (auto* label = dynamic_cast<Label*>(icon->getChildByName("num"))) label->setString(std::to_string(num));
  }
}

}  // namespace

void ShiBaiView::onRun() {
  addGrayLayer();
  const GUANKA_TYPE level = chosen();
  // Levels 1 to 30 report their loss, level 7 as "guanka_7_shibai"; ids outside that range send
  // nothing.
  if (level.id >= 1 && level.id <= kLastAnalyticsLevel)
    SDKManager::getInstance()->addFireBaseEvent("guanka_" + std::to_string(level.id) + "_shibai");
  // A level with any condition key needs the second layout, which addInfo and addFuHuoBtn search
  // for the condition icons.
  Node* ui = ReaderManager::getNodeFromStudio(level.conditionKey.empty() ? kFile : kFileTiaoJian, ALIGN_CENTER,
                                              SCALE_SMALL, 680, 1210);
  if (ui) {
    addChild(ui);
    setUINode(ui);
  }
  addShengJiNew();
  if (Node* drop = EffectLayer::getInstance()->getChildByName("drop_view")) drop->setVisible(false);
  SoundManager::getInstance()->stopAllEffect();
  onPause();
}

void ShiBaiView::addShengJiNew() {
  Node* button = child(getUINode(), "shengji");
  if (button && ShengJiManager::getInstance()->getIsShengJi())
    EffectManager::getInstance()->addNewFloag(button, kNewFlagScale, kNewFlagScale);
}

void ShiBaiView::addInfo(int reached, int coins) {
  huoDe = reached;
  // Kept for onTouchEnded, which pays it on replay or leaving. Inputs of 0, 1 or below pay 1, and
  // 2 stays 2, so the payment is at least one coin.
  jinBi = coins < 2 ? 1 : coins;
  const GUANKA_TYPE level = chosen();
  Node* ui = getUINode();
  showGoal(child(ui, "mubiao"), "guoguan", level.goalKey, level.goal);
  showGoal(child(ui, "huode"), "huode", level.goalKey, huoDe);
  if (Node* likai = child(child(ui, "tiaojian"), "tiaojian_likai"))
    likai->setVisible(level.conditionKey == "tiaojian_likai");
}

void ShiBaiView::addFuHuoBtn(const std::string& why, bool canRevive) {
  reason = why;
  // The exact opposite of the test further down that hides the revive button, so the flag and the
  // button agree.
  fuHuo = why.empty() && canRevive;
  Node* ui = getUINode();
  if (!ui) return;
  // A single condition is found by name: the layout child called like the reason takes the cross
  // on its first child. The double condition "tiaojian_hu_reng" has one node for both parts and is
  // chosen by position instead.
  if (chosen().conditionKey != "tiaojian_hu_reng") {
    const std::vector<Node*> children = ui->getChildren();
    for (Node* c : children)
      if (c->getName() == reason && !c->getChildren().empty()) addCha(c->getChildren()[0]);
  } else if (Node* both = ui->getChildByName("tiaojian_hu_reng")) {
    // Child 1 stands for "tiaojian_hu" and child 0 for "tiaojian_reng". Any other reason gives 2,
    // which the size check rejects while the node has no more than two children.
    const size_t which = reason == "tiaojian_hu" ? 1 : (reason == "tiaojian_reng" ? 0 : 2);
    if (which < both->getChildren().size()) addCha(both->getChildren()[which]);
  }
  if (!reason.empty() || !canRevive) {
    // With the revive button hidden, the other two move to fixed places to share the row.
    if (Node* fuhuo = ui->getChildByName("fuhuo")) fuhuo->setVisible(false);
    if (Node* chongwan = ui->getChildByName("chongwan")) chongwan->setPositionX(kChongWanX);
    if (Node* shengji = ui->getChildByName("shengji")) shengji->setPositionX(kShengJiX);
  }
}

void ShiBaiView::addCha(Node* node) {
  if (!node) return;
  Sprite* cross = Sprite::create(kCross);
  if (!cross) return;
  const Size n = node->getContentSize();
  // The position is in the node's own space. With a centred anchor the cross starts at the node's
  // right edge: for a node 80 wide and a cross 40 wide, x is 100 and the cross covers 80 to 120.
  cross->setPosition(n.width + cross->getContentSize().width / 2, n.height / 2);
  node->addChild(cross);
}

void ShiBaiView::addFuHuo() {
  // A reward that arrives after the player has already chosen replay or leave must not revive the
  // level.
  if (_done) return;
  _done = true;
  // The level is revived while still paused and runs on only afterwards. The popup's removal comes
  // last, as nothing here may use it after that.
  if (GuanKaView* level = GuanKaView::getRunning()) level->addFuHuo();
  onResume();
  removeFromParent();
}

bool ShiBaiView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  if (_done) return true;
  const Vec2 p = touch->getLocation();
  onClickInfo(p);
  for (const char* name : {"chongwan", "shengji", "close", "fuhuo"}) {
    Node* button = child(getUINode(), name);
    if (getIsClickNode(button, p)) {
      setClickNode(button);
      break;
    }
  }
  return true;
}

void ShiBaiView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node || _done) return;
  setClickNode(nullptr);
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  const std::string name = node->getName();
  if (name == "chongwan") {
    // Set before the payment and the scene change, so another tap during the switch cannot pay
    // again.
    _done = true;
    XinXiManager::getInstance()->addJinBi(jinBi, nullptr);
    ScreenManager::getInstance()->changeScene(ScreenManager::getInstance()->currentScene, true);
  } else if (name == "close") {
    _done = true;
    XinXiManager::getInstance()->addJinBi(jinBi, nullptr);
    // The loss is recorded before the switch to the chapter scene is requested.
    DataManager::getInstance()->setGuanKaShiBai(true);
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  } else if (name == "shengji") {
    node->removeChildByName("new_flag");
    UiLayer::getInstance()->addSUINode(ShengJiView::create());
  } else if (name == "fuhuo") {
    // `_done` stays clear here: addFuHuo refuses to run once it is set, and replay and leave must
    // keep working if no reward comes.
    RewardVideoManager::getInstance()->setOpenLock(this);
    RewardVideoManager::getInstance()->onRewardVideoOpen();
  }
}

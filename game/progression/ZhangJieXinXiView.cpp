/*
 * Runs the HUD over the chapter screen: its buttons, "new" badges, coin count and sound switches.
 * onRun loads the layout and then lets each add method read its manager and set up its own button.
 * A touch is matched to a button by name, with the tutorial step limiting which names count, and
 * the release moves the step on and opens the popup or flips the switch. The achievements buttons
 * go through the parent ZhangJieView, which swaps the wall in and calls back showChengJiu.
 */
#include "progression/ZhangJieXinXiView.h"

#include <string>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "level/CaiManager.h"
#include "level/GuanKaManager.h"
#include "platform/SDKManager.h"
#include "progression/CaiDanView.h"
#include "progression/ChengJiuManager.h"
#include "progression/ChengJiuOpenView.h"
#include "progression/PiFuManager.h"
#include "progression/PiFuView.h"
#include "progression/RenWuView.h"
#include "progression/RenWuManager.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiView.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "shell/EffectLayer.h"
#include "shell/EffectManager.h"
#include "shell/LocalManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {
// removeBadge looks the sprite up by this name, so it has to match the name that addNewFloag gives
// it.
constexpr const char* kBadgeName = "new_flag";
XinShouManager* xinShou() { return XinShouManager::getInstance(); }
}  // namespace

// Gives null before onRun has set the layout and for an unknown name, so callers test the result
// or pass it on as a possible null.
Node* ZhangJieXinXiView::getButton(const char* name) const {
  Node* ui = getUINode();
  return ui ? ui->getChildByName(name) : nullptr;
}

void ZhangJieXinXiView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/zhangjie_xinxi.csb", ALIGN_LEFT_TOP, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  // Below the band that the safe area leaves at the top (a notch).
  Director* d = Director::getInstance();
  const Rect safe = d->getSafeAreaRect();
  // With a window 1400 high and a safe area 1300 high starting at y = 40, the band at the top is
  // 60, and the layout moves down by 60.
  ui->setPositionY(ui->getPositionY() - (d->getWinSize().height - safe.size.height - safe.origin.y));
  if (Node* back = getButton("fanhui")) back->setVisible(false);
  addCaiDanNew();
  addRenWuNew();
  addPiFuNew();
  addChengJiuNew(true);
  addShengJiNew();
  changeXinXi();
  addSound();
  addSoundEffect();
  addSoundZhen();
}

void ZhangJieXinXiView::badge(const char* name) {
  if (Sprite* flag = EffectManager::getInstance()->addNewFloag(getButton(name), kBadgeScale, kBadgeScale))
    flag->setPositionY(0);
}

void ZhangJieXinXiView::removeBadge(Node* button) {
  if (button) button->removeChildByName(kBadgeName);
}

void ZhangJieXinXiView::addCaiDanNew() {
  // The badge lasts as long as the list has entries; pressing "caidan" empties it.
  if (!CaiManager::getInstance()->jieSuoCaiList.empty()) badge("caidan");
}

void ZhangJieXinXiView::addRenWuNew() {
  RenWuManager* r = RenWuManager::getInstance();
  if (r->getIsRenWuNew()) badge("renwu");
  const std::vector<RENWU_TYPE> set = r->getCurrentRenWuList();
  // An empty set does not count as done. With tasks at 3 of 3 and 4 of 5 the second one clears the
  // flag, so the button does not shake.
  bool done = !set.empty();
  for (const RENWU_TYPE& t : set)
    if (t.num < t.target) done = false;
  if (done) EffectManager::getInstance()->playShake(getButton("renwu"));
}

void ZhangJieXinXiView::addPiFuNew() {
  if (PiFuManager::getInstance()->getIsPiFuNew()) badge("pifu");
}

void ZhangJieXinXiView::addChengJiuNew(bool later) {
  ChengJiuManager* c = ChengJiuManager::getInstance();
  const int n = c->getChengJiuNew();
  if (n <= 0) return;  // nothing new: no badge and never an empty celebration
  badge("chengjiu");
  // Remembers the last number scheduled for a celebration, so a rebuilt HUD shows the badge again
  // but does not celebrate the same number twice.
  if (c->getChengJiuNewChuXian() == n) return;
  c->setChengJiuNewChuXian(n);
  WeakRef<ZhangJieXinXiView> self(this);
  runAction(Sequence::create(DelayTime::create(later ? kChengJiuLater : kChengJiuSoon), CallFunc::create([self, n] {
                               if (ZhangJieXinXiView* v = self.get()) v->openChengJiuOpenView(v->getButton("chengjiu"), n);
                             })));
}

void ZhangJieXinXiView::addShengJiNew() {
  if (ShengJiManager::getInstance()->getIsShengJi()) badge("shengji");
}

// Copies the amount from XinXiManager into the label, so it has to be called again after the coins
// change.
void ZhangJieXinXiView::changeXinXi() {
  if (auto* num = dynamic_cast<Label*>(getButton("jinbi") ? getButton("jinbi")->getChildByName("num") : nullptr))
    num->setString(std::to_string(XinXiManager::getInstance()->getJinBi()));
}

namespace {
// One of the pair shows at a time, and its name tells the present state: "sound_on" is visible
// while sound is on, and pressing it turns sound off.
void showSwitch(ZhangJieXinXiView* v, const char* on, const char* off, bool flag) {
  if (Node* n = v->getButton(on)) n->setVisible(flag);
  if (Node* n = v->getButton(off)) n->setVisible(!flag);
}
}  // namespace

void ZhangJieXinXiView::addSound() {
  showSwitch(this, "sound_on", "sound_off", SoundManager::getInstance()->getSoundFlag());
}
void ZhangJieXinXiView::addSoundEffect() {
  showSwitch(this, "effect_on", "effect_off", SoundManager::getInstance()->getSoundEffectFlag());
}
void ZhangJieXinXiView::addSoundZhen() {
  showSwitch(this, "zhen_on", "zhen_off", SoundManager::getInstance()->getSoundZhenFlag());
}

// The flag is about the "chengjiu" button, not the wall: false is passed when the wall opens,
// which hides that button and shows "fanhui" in its place.
void ZhangJieXinXiView::showChengJiu(bool shown) {
  if (Node* n = getButton("chengjiu")) n->setVisible(shown);
  if (Node* n = getButton("fanhui")) n->setVisible(!shown);
}

// --- touch ------------------------------------------------------------------

bool ZhangJieXinXiView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  const Vec2 p = touch->getLocation();
  // Records the button as the click node on a hit, so the chains below can stop at the first name
  // that matches.
  auto take = [&](const char* name) {
    Node* n = getButton(name);
    if (!getIsClickNode(n, p)) return false;
    setClickNode(n);
    return true;
  };
  XinShouManager* x = xinShou();
  const int index = x->getXinShouIndex();
  // Up to step 29 at most one button answers. In a step without one, such as 11, the touch is
  // refused here, and ZhangJieView is the one that accepts a level button.
  if (index <= 29) {
    if (index == 7) return take("chengjiu");
    if (index == 9) return take("fanhui");
    if (index == 19) return take("caidan");
    return false;
  }
  // These steps narrow the HUD to the button the tutorial points at; ZhangJieView refuses touches
  // in the same steps.
  if (x->getRenWuXinShouIndex() == 32) return take("renwu");
  if (x->getPiFuXinShouIndex() == 37 || x->getDiErZhangXinShouIndex() == 46) return take("pifu");
  for (const char* name : {"renwu", "chengjiu", "fanhui", "caidan", "shengji"})
    if (take(name)) return true;
  // The skins open once level 4 is won.
  if (GuanKaManager::getInstance()->getTongGuanGuanKa().id > 4 && take("pifu")) return true;
  for (const char* name : {"sound_on", "sound_off", "effect_on", "effect_off", "zhen_on", "zhen_off"})
    if (take(name)) return true;
  Node* jinbi = getButton("jinbi");
  // A hit on the child "jia" is recorded as "jinbi", so the press effect plays on the whole purse.
  if (getIsClickNode(jinbi, p) || (jinbi && getIsClickNode(jinbi->getChildByName("jia"), p))) {
    setClickNode(jinbi);
    return true;
  }
  return false;
}

void ZhangJieXinXiView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node) return;
  setClickNode(nullptr);
  // Holds the button while the handler runs, since what it opens or swaps may change the node
  // tree. The name is copied for the same reason.
  RefPtr<Node> keep(node);
  const std::string name = node->getName();
  SoundManager* sound = SoundManager::getInstance();
  XinShouManager* x = xinShou();
  if (name == "renwu") {
    // The shake ends before the squash, which would otherwise be stopped
    // half way and leave the button squashed.
    node->stopAllActions();
    node->setRotation(0);
  }
  sound->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  // Null when the parent is not a ZhangJieView; the two achievements branches then open and close
  // nothing.
  auto* chapter = dynamic_cast<ZhangJieView*>(getParent());

  if (name == "renwu") {
    if (x->getRenWuXinShouIndex() == 32) {
      x->setRenWuXinShouIndex(33);
      x->removeQuan();
    }
    removeBadge(node);
    openRenWuView();
    RenWuManager::getInstance()->setIsRenWuNew(false);
  } else if (name == "chengjiu") {
    if (x->getXinShouIndex() == 7) {
      SDKManager::getInstance()->addFireBaseEvent("xinshou2_chengjiu");
      // Step 8 has to be set before addChengJiu, whose last callback looks for it to go on to 9.
      x->setXinShouIndex(8);
      x->removeQuan();
    }
    removeBadge(node);
    if (chapter) chapter->addChengJiu();
  } else if (name == "fanhui") {
    if (x->getXinShouIndex() == 9) {
      SDKManager::getInstance()->addFireBaseEvent("xinshou2_fanhui");
      // removeChengJiu looks for step 10 when it ends and then moves on to level 2's pointer.
      x->setXinShouIndex(10);
      x->removeQuan();
    }
    if (chapter) chapter->removeChengJiu();
  } else if (name == "caidan") {
    if (x->getXinShouIndex() == 19) {
      x->setXinShouIndex(20);
      x->removeQuan();
    }
    removeBadge(node);
    openCaiDanView();
    // Emptied after the view is created, so code that runs during creation still finds the new
    // entries.
    CaiManager::getInstance()->jieSuoCaiList.clear();
  } else if (name == "shengji") {
    removeBadge(node);
    UiLayer::getInstance()->addSUINode(ShengJiView::create());
  } else if (name == "pifu") {
    if (x->getPiFuXinShouIndex() == 37) x->removeQuan();  // the skin view moves the step on
    if (x->getDiErZhangXinShouIndex() == 46) {
      // Ends the step that addXinShou kept at 46 in memory, and saves 47, the value already
      // written when the pointer was scheduled.
      x->setDiErZhangXinShouIndex(47);
      x->removeQuan();
      LocalManager::getInstance()->writeLocal_XinShou2();
    }
    removeBadge(node);
    openPiFuView();
    PiFuManager::getInstance()->setIsPiFuNew(false);
  } else if (name == "sound_on") {
    sound->stopSound();
    // Reads the flag back from SoundManager, so the picture follows the real state and not the
    // button pressed. The other switches work the same way.
    addSound();
  } else if (name == "sound_off") {
    sound->playSound();
    addSound();
  } else if (name == "effect_on") {
    sound->stopSoundEffect();
    addSoundEffect();
  } else if (name == "effect_off") {
    sound->playSoundEffect();
    addSoundEffect();
  } else if (name == "zhen_on") {
    sound->stopSoundZhen();
    addSoundZhen();
  } else if (name == "zhen_off") {
    sound->playSoundZhen();
    addSoundZhen();
  }
}

// --- the other features' popups -----------------------------------------------

void ZhangJieXinXiView::openRenWuView() { UiLayer::getInstance()->addSUINode(RenWuView::create()); }

void ZhangJieXinXiView::openCaiDanView() { UiLayer::getInstance()->addSUINode(CaiDanView::create()); }

void ZhangJieXinXiView::openPiFuView() {
  PiFuView* skins = PiFuView::create();
  if (skins) skins->currentYe = 1;
  UiLayer::getInstance()->addSUINode(skins);
}

void ZhangJieXinXiView::openChengJiuOpenView(Node* target, int id) {
  // The wall, once shown, clears the newest achievement: then there is
  // nothing left to celebrate.
  if (ChengJiuManager::getInstance()->getChengJiuNew() != id) return;
  ChengJiuOpenView* celebration = ChengJiuOpenView::create();
  if (!celebration) return;
  // Hung on the effect layer and not on this view, so it is not a part of the HUD's own node tree.
  EffectLayer::getInstance()->addChild(celebration);
  celebration->addChengJiu(target);
}

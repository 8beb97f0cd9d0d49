/*
 * Dresses the sauce bottles, soup pot, bowls and drink cups by their upgrade levels, then runs the
 * timers that fill bowls and cups again. Opacity is the shared state: a bowl or cup at 255 is full
 * and at 0 empty, and a pot below 255 is cooking. addZhuTang starts one timer for the pot and
 * addZhuTangEnd fills the empty bowls together, while addJiaYinLiao gives a cup a timer of its
 * own. The timers are tagged actions on the nodes themselves, so a pending one is found by its
 * tag.
 */
#include "level/GuanKaCaoZuoJiangView.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Sprite.h"
#include "level/GuanKaManager.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"
#include "shell/ParManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
int shengJi(const char* name) { return ShengJiManager::getInstance()->getShengJi(name).level; }

// dynamic_cast gives null both for a missing node and for one that is not a Sprite, so neither
// needs a test at the call.
void setImage(Node* node, const std::string& image) {
  if (auto* s = dynamic_cast<Sprite*>(node)) s->setTexture(image);
}

// The salad sauce comes with level 15.
constexpr int kShaLaJiangFirstLevel = 15;
constexpr float kYinLiaoJinDuScale = 0.15f;
constexpr float kTangJinDuScale = 0.3f;
// One step under full: it looks the same on screen, but a comparison with 255 tells it apart.
constexpr uint8_t kPotBusy = 254;
constexpr const char* kZhuTangSound = "PNG/guanqia/zhutang.mp3";
constexpr float kYinLiaoJinDuScaleZhangJie4 = 0.25f;
}  // namespace

void GuanKaCaoZuoJiangView::addJiang() {
  if (Node* n = getUIChild("jiemojiang")) setImage(n, ShengJiEffects::getJiangImage("jiemojiang", shengJi("jiemojiang")));
  if (Node* n = getUIChild("shalajiang")) {
    setImage(n, ShengJiEffects::getJiangImage("shalajiang", shengJi("shalajiang")));
    // The test reads the chosen level, so replaying level 14 hides the bottle even after later
    // levels are won.
    if (GuanKaManager::getInstance()->getXuanZeGuanKa() < kShaLaJiangFirstLevel) n->setVisible(false);
  }
}

void GuanKaCaoZuoJiangView::addTang() {
  Node* pot = getUIChild("tangguo");
  if (!pot) return;
  const int w = shengJi("weizengtang");
  setImage(pot, ShengJiEffects::getTangGuoImage(w));
  Node* tang = getUIChild("tang");
  if (!tang) return;
  // Places count from 1 in child order, so the order of the bowls in the scene file decides which
  // ones an upgrade opens.
  int place = 0;
  for (Node* bowl : tang->getChildren()) {
    ++place;
    setImage(bowl, ShengJiEffects::getTangWanImage(w));
    if (!bowl->getChildren().empty()) setImage(bowl->getChildren()[0], ShengJiEffects::getWanZhongTangImage(w));
    const bool shown = ShengJiEffects::getIsTangWanShown(place, w);
    bowl->setVisible(shown);
    if (shown) bowl->setOpacity(0);
  }
}

void GuanKaCaoZuoJiangView::addYinLiao() {
  Node* cups = getUIChild("yinliao");
  if (!cups) return;
  const int y = shengJi("yinliao");
  int place = 0;
  for (Node* cup : cups->getChildren()) {
    ++place;
    setImage(cup, ShengJiEffects::getYinLiaoImage(y));
    // Opacity is left alone here, unlike the bowls', so the cups start full.
    cup->setVisible(ShengJiEffects::getIsYinLiaoShown(place, y));
  }
}

bool GuanKaCaoZuoJiangView::getIsZhuTang() const {
  Node* pot = getUIChild("tangguo");
  return pot && pot->getOpacity() != 255;
}

void GuanKaCaoZuoJiangView::addZhuTang() {
  Node* pot = getUIChild("tangguo");
  Node* tang = getUIChild("tang");
  if (!pot || !tang || pot->getOpacity() != 255) return;
  bool empty = false;
  // Bowls hidden by the upgrade level are left out, or a locked one could start a cooking that
  // fills nothing.
  for (Node* bowl : tang->getChildren()) empty = empty || (bowl->isVisible() && bowl->getOpacity() != 255);
  if (!empty) return;
  const float t = static_cast<float>(ShengJiEffects::getZhuTangShiJian(shengJi("weizengtang")));
  if (Node* steam = getUIChild("par_tangguo")) steam->setVisible(true);
  // Started after the early returns, so the loop has a pending addZhuTangEnd to stop it.
  SoundManager::getInstance()->playLoopEffect(kZhuTangSound);
  pot->setOpacity(kPotBusy);
  pot->stopActionByTag(kZhuTangTag);
  Action* cook = Sequence::create(DelayTime::create(t), CallFunc::create([this] { addZhuTangEnd(); }));
  cook->setTag(kZhuTangTag);
  pot->runAction(cook);
  // The progress icon gets the same t as the timer, so both span one cooking; a t of 8 seconds
  // makes the last argument 0.08.
  runJinDu(getUIChild("tang_jindu"), kTangJinDuScale, t, t / 100);
}

// The pot is freed before the bowls are looked up, so it can be tapped again even if the bowls are
// missing. Opacity is read at this moment: a bowl served during the cooking is filled too.
void GuanKaCaoZuoJiangView::addZhuTangEnd() {
  if (Node* steam = getUIChild("par_tangguo")) steam->setVisible(false);
  SoundManager::getInstance()->stopLoopEffect(kZhuTangSound);
  if (Node* pot = getUIChild("tangguo")) pot->setOpacity(255);
  Node* tang = getUIChild("tang");
  if (!tang) return;
  for (Node* bowl : tang->getChildren()) {
    if (!bowl->isVisible() || bowl->getOpacity() == 255) continue;
    bowl->setOpacity(255);
    ParManager::getInstance()->addWanChengXiaoParticle(bowl, true);
  }
}

// The pending action is itself the flag. It leaves the cup when it finishes, so nothing has to be
// reset.
bool GuanKaCaoZuoJiangView::getIsJiaYinLiao(Node* cup) {
  return cup && cup->getActionByTag(kJiaYinLiaoTag) != nullptr;
}

void GuanKaCaoZuoJiangView::addJiaYinLiao(Node* cup) {
  // One timer per cup: a second would fill it faster than its upgrade
  // allows and burst twice.
  if (!cup || getIsJiaYinLiao(cup)) return;
  const float t = static_cast<float>(ShengJiEffects::getYinLiaoShiJian(shengJi("yinliao")));
  // The callback gets the cup that runs it and captures nothing, so it doesn't depend on this
  // layer.
  Action* refill = Sequence::create(DelayTime::create(t), CallFuncN::create([](Node* c) {
                                      c->setOpacity(255);
                                      ParManager::getInstance()->addWanChengXiaoParticle(c, true);
                                    }));
  refill->setTag(kJiaYinLiaoTag);
  cup->runAction(refill);
  Node* icons = getUIChild("yinliao_jindu");
  if (!icons) return;
  const bool zhangJie4 = getZhangJieClass() == 4;
  // A cup and its icon are paired by tag, so the tags in the two scene groups must agree.
  runJinDu(icons->getChildByTag(cup->getTag()), zhangJie4 ? kYinLiaoJinDuScaleZhangJie4 : kYinLiaoJinDuScale, t,
           t / 100);
}

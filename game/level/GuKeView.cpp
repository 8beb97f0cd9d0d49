/*
 * Takes a customer through walking in, ordering, eating and walking out. The parent node is the
 * seat: its tag decides the sides and the walking times, and its origin is the place where the
 * customer stands. Each state replaces the UI node, while the walks run as actions on the view
 * itself. A customer joins the level's guKeList only after arriving and a short delay, and
 * addLiKai uses that membership to tell a seated customer from one still on the way.
 */
#include "level/GuKeView.h"

#include <algorithm>

#include "kvt/action/Actions.h"
#include "kvt/time/Director.h"
#include "level/GuKeXuQiuView.h"
#include "level/GuanKaView.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"
#include "shell/DataManager.h"
#include "shell/EffectManager.h"
#include "shell/GameRand.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
constexpr const char* kDianCaiSound = "PNG/guanqia/diancai.mp3";
constexpr const char* kChiSound = "PNG/guanqia/chi.mp3";
constexpr float kXuQiuShrink = 0.5f;

// The screen's left and right edges in the seat's space.
float leftEdge(Node* seat) { return seat->convertToNodeSpace(Vec2(0, 0)).x; }
// Converting from world space makes the walk start and end off screen wherever the seat stands.
float rightEdge(Node* seat) {
  return seat->convertToNodeSpace(Vec2(Director::getInstance()->getWinSize().width, 0)).x;
}
}  // namespace

GuKeView* GuKeView::create() { return createView<GuKeView>(); }

void GuKeView::onRun() {
  DataManager* data = DataManager::getInstance();
  // The looks are used in turn across customers: the last one is kept in DataManager, and after
  // kLooks it starts again at 1. The tag must be set before showFile, which builds the file name
  // from it.
  int look = data->getJinRuRenWu() + 1;
  if (look > kLooks) look = 1;
  data->setJinRuRenWu(look);
  setTag(look);
}

int GuKeView::getSeat() const { return getParent() ? getParent()->getTag() : 0; }

GuKeXuQiuView* GuKeView::getXuQiu() const { return dynamic_cast<GuKeXuQiuView*>(getChildByName("xuqiu")); }

// Look 3 in state "zou" loads "kvt_csb/guke_zou3_animate.csb". The old UI node is removed first,
// so one state is visible at a time.
void GuKeView::showFile(const char* state, bool blink) {
  if (Node* old = getUINode()) old->removeFromParent();
  const std::string file = std::string("kvt_csb/guke_") + state + std::to_string(getTag()) + "_animate.csb";
  Node* ui = ReaderManager::getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, true, 680, 1210);
  setUINode(ui);
  addChild(ui);
  if (!blink) return;
  if (Node* ren = ui->getChildByName("ren"))
    if (Node* yanpi = ren->getChildByName("yanpi")) EffectManager::getInstance()->addZhaYan(yanpi);
}

void GuKeView::addZuLu() { showFile("zou", true); }
void GuKeView::addZhanLi() { showFile("zhanli", true); }

void GuKeView::addJinLai() {
  Node* seatNode = getParent();
  if (!seatNode) return;
  addZuLu();
  seatNode->setLocalZOrder(0);
  const int seat = getSeat();
  float x = rightEdge(seatNode) + kEdgeMargin;
  // Seat 3 is entered from the left and seat 2 from a random side; other seats are entered from
  // the right. The random number is drawn only for seat 2.
  if (seat == 3 || (seat == 2 && gameRand() % 2 == 1)) x = leftEdge(seatNode) - kEdgeMargin;
  setPosition(Vec2(x, 0));
  const float t = seat == 2 ? kJinLaiMiddle : kJinLaiSide;
  runAction(Sequence::create(MoveTo::create(t, Vec2(0, 0)), CallFunc::create([this] {
                               SoundManager::getInstance()->playEffect(kDianCaiSound);
                               addZhanLi();
                               // During the walk the seat's order is 0; on arrival it becomes the
                               // seat's number.
                               if (getParent()) getParent()->setLocalZOrder(getSeat());
                               GuanKaView* level = GuanKaView::getRunning();
                               // This return leaves out just the order bubble. The delay and the
                               // step after it still run, so the customer is listed even if the
                               // level has ended.
                               if (level && level->getIsEnd()) return;
                               if (GuKeXuQiuView* bubble = GuKeXuQiuView::create()) {
                                 bubble->setName("xuqiu");
                                 addChild(bubble, 1);
                               }
                             }),
                             DelayTime::create(kSeatedDelay), CallFunc::create([this] {
                               GuanKaView* level = GuanKaView::getRunning();
                               if (!level) return;
                               // Plate and list entry come together after the delay, so a customer
                               // in guKeList has already been given a plate.
                               level->addGuKePanZi(getSeat());
                               level->guKeList.push_back(this);
                             })));
}

void GuKeView::addChi() {
  showFile("chi", false);
  const float t =
      static_cast<float>(ShengJiEffects::getChiShiJian(ShengJiManager::getInstance()->getShengJi("tuopan").level));
  // The level gets the same duration as the countdown below, so both run for equal time.
  if (GuanKaView* level = GuanKaView::getRunning()) level->addGuKeChi(getSeat(), t);
  SoundManager::getInstance()->playLoopEffect(kChiSound);
  // The countdown belongs to the eating picture's node, which the next showFile replaces; the view
  // itself is used only if there is no such node.
  Node* ui = getUINode() ? getUINode() : this;
  ui->runAction(Sequence::create(DelayTime::create(t), CallFunc::create([this] {
                                   SoundManager::getInstance()->stopLoopEffect(kChiSound);
                                   addLiKai(true);
                                 })));
}

void GuKeView::addLiKai(bool normal) {
  Node* seatNode = getParent();
  if (!seatNode) return;
  GuanKaView* level = GuanKaView::getRunning();
  const int seat = getSeat();
  // The walk's length depends on whether the customer had finished arriving,
  // so membership is read before it is taken off the list.
  bool listed = false;
  if (level) {
    auto& list = level->guKeList;
    auto it = std::find(list.begin(), list.end(), this);
    listed = it != list.end();
  }
  addZuLu();
  if (level) {
    level->addGuKePanZiLiKai(seat);
    auto& list = level->guKeList;
    // Removing an unlisted customer changes nothing, so leaving while still walking in needs no
    // special case.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  const float t = !listed ? kLiKaiUnseated : (seat == 2 ? kLiKaiMiddle : kLiKaiSide);
  // The sides mirror the arrival: seat 3 leaves to the right, other seats except 2 to the left.
  // Seat 2 draws again, so it may leave by either side, whichever way it came.
  float x = leftEdge(seatNode) - kEdgeMargin;
  if (seat == 3 || (seat == 2 && gameRand() % 2 == 1)) x = rightEdge(seatNode) + kEdgeMargin;
  seatNode->setLocalZOrder(0);
  // The level may be gone before the walk ends, so the callback holds a weak reference and reports
  // the departure only if the level still exists.
  WeakRef<GuanKaView> weakLevel(level);
  runAction(Sequence::create(MoveTo::create(t, Vec2(x, 0)), CallFunc::create([this, normal, weakLevel] {
                               // The seat is fetched before removeFromParent, after which
                               // getParent no longer leads to it. Its order goes back to its tag
                               // for the next customer.
                               Node* s = getParent();
                               if (s) s->setLocalZOrder(s->getTag());
                               removeFromParent();
                               if (normal)
                                 if (GuanKaView* l = weakLevel.get()) l->addGuKeLiKai();
                             })));
}

void GuKeView::addGuKeJieShu() {
  GuKeXuQiuView* bubble = getXuQiu();
  if (!bubble) return;
  // Stopping the bubble's own actions first keeps them from running on during the shrink. The
  // child "xuqiu" inside its UI is what shrinks; the bubble node of the same name stays attached.
  bubble->stopAllActions();
  if (Node* ui = bubble->getUINode())
    if (Node* x = ui->getChildByName("xuqiu")) x->runAction(EaseBackIn::create(ScaleTo::create(kXuQiuShrink, 0.0f)));
}

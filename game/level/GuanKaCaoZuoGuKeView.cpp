/*
 * Seats arriving customers and moves the plates in front of them. addPanZi first records where the
 * plates rest; addGuKe then puts a customer on the first free seat, and the seat's tag picks the
 * plate that drops in, fades its food during the meal and slides away. addGuKeLiKai closes a
 * customer-limited level once nobody is left. The remaining customers or seconds are both read
 * from the information bar's zongNum, depending on the level's limitKey.
 */
#include "level/GuanKaCaoZuoGuKeView.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Sprite.h"
#include "level/GuKeView.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "level/GuanKaXinXiView.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {
constexpr float kChiJinDuScale = 0.4f;

// addGuKePanZi sets steps 4 and 14 itself, so the plate that opens one of these lessons also stops
// further arrivals.
bool lessonForbidsArrival(int index) { return index == 4 || (index >= 14 && index <= 17); }

}  // namespace

Node* GuanKaCaoZuoGuKeView::getPanZi(int seat) const {
  Node* panzi = getUIChild("panzi");
  return panzi ? panzi->getChildByTag(seat) : nullptr;
}

// The recorded place is preferred because a plate's current position may be halfway through a
// slide.
Vec2 GuanKaCaoZuoGuKeView::getPanZiPos(int seat) const {
  for (const auto& [tag, at] : _panZiPos)
    if (tag == seat) return at;
  Node* plate = getPanZi(seat);
  return plate ? plate->getPosition() : Vec2(0, 0);
}

// Call this while the plates are at rest, since their present positions become their home.
// Clearing the list first lets it run again without duplicates.
void GuanKaCaoZuoGuKeView::addPanZi() {
  Node* panzi = getUIChild("panzi");
  if (!panzi) return;
  const std::string image = ShengJiEffects::getPanImage(ShengJiManager::getInstance()->getShengJi("tuopan").level);
  _panZiPos.clear();
  for (Node* plate : panzi->getChildren()) {
    if (auto* s = dynamic_cast<Sprite*>(plate)) s->setTexture(image);
    plate->setVisible(false);
    _panZiPos.emplace_back(plate->getTag(), plate->getPosition());
  }
}

void GuanKaCaoZuoGuKeView::addGuKe() {
  if (isEnd || !guanKaXinXiView) return;
  GuanKaXinXiView* bar = guanKaXinXiView;
  if (bar->zongNum < 1) return;
  if (lessonForbidsArrival(XinShouManager::getInstance()->getXinShouIndex())) return;
  const GUANKA_TYPE level = GuanKaManager::getInstance()->getGuanKa(GuanKaManager::getInstance()->getXuanZeGuanKa());
  // The last second of a time level takes no one: the customer could not
  // be served.
  if (level.limitKey == "zong_shijian" && bar->zongNum <= 1) return;
  Node* guke = getUIChild("guke");
  if (!guke) return;
  Node* seat = nullptr;
  for (Node* s : guke->getChildren()) {
    // A customer stays the seat's child until it has walked out, so a seat being left is not free
    // yet.
    if (s->getChildren().empty()) {
      seat = s;
      break;
    }
  }
  if (!seat) return;  // a full restaurant loses the arrival; nothing is queued
  // Charged only after a seat was found, so an arrival lost to a full room does not use up a
  // customer.
  if (level.limitKey == "zong_ren") {
    bar->zongNum -= 1;
    bar->changeXinXi();
  }
  GuKeView* guKe = GuKeView::create();
  if (!guKe) return;
  // Attached before walking in, because the seat number that sets the walk's length is the
  // parent's tag.
  seat->addChild(guKe);
  guKe->addJinLai();
}

void GuanKaCaoZuoGuKeView::addGuKePanZi(int seat) {
  Node* plate = getPanZi(seat);
  if (!plate) return;
  XinShouManager* xs = XinShouManager::getInstance();
  if (xs->getXinShouIndex() == 3) {
    // The serving lesson: the counter's animation holds until the first dish
    // reaches this plate.
    if (Node* ui = getUINode()) ui->pauseActionsAndTimers();
    xs->setXinShouIndex(4);
    Node* cai = getUIChild("cai");
    xs->addStep(cai && !cai->getChildren().empty() ? cai->getChildren()[0] : nullptr, plate);
  } else if (xs->getXinShouIndex() == 13) {
    xs->setXinShouIndex(14);
    if (guanKaXinXiView && guanKaXinXiView->getUINode())
      xs->addStep(guanKaXinXiView->getUINode()->getChildByName("zanting"), nullptr);
  }
  plate->setVisible(true);
  for (Node* slot : plate->getChildren()) {
    // Food from the previous meal was only faded, so it is removed here.
    slot->setVisible(false);
    slot->removeAllChildren();
  }
  // A plate still sliding away would be hidden by that slide's final callback, so it is stopped
  // first; the opacity is then restored in case the fade was cut short.
  plate->stopAllActions();
  plate->setOpacity(255);
  const Vec2 at = getPanZiPos(seat);
  plate->setPosition(at + Vec2(0, kPanZiLift));
  plate->runAction(MoveTo::create(kPanZiSeconds, at));
}

void GuanKaCaoZuoGuKeView::addGuKeChi(int seat, float seconds) {
  if (Node* plate = getPanZi(seat)) {
    for (Node* slot : plate->getChildren()) {
      for (Node* item : slot->getChildren()) {
        item->runAction(FadeTo::create(seconds, 0));
        if (!item->getChildren().empty()) item->getChildren()[0]->runAction(FadeTo::create(seconds, 0));
      }
    }
  }
  Node* chi = getUIChild("chi_jindu");
  // The step is shortened so that the bar fills as the icon starts to shrink: for 3 seconds, 100
  // steps of 0.029 end at 2.9.
  runJinDu(chi ? chi->getChildByTag(seat) : nullptr, kChiJinDuScale, seconds, (seconds - 0.1f) / 100);
}

void GuanKaCaoZuoGuKeView::addGuKePanZiLiKai(int seat) {
  Node* plate = getPanZi(seat);
  if (!plate) return;
  plate->stopAllActions();
  const Vec2 at = getPanZiPos(seat);
  // Snapping home first keeps an interrupted drop from shifting the slide's start.
  plate->setPosition(at);
  plate->runAction(Spawn::create(MoveTo::create(kPanZiSeconds, at - Vec2(0, kPanZiLift)), FadeTo::create(kPanZiSeconds, 0)));
  // Once out of sight the plate goes back home, hidden and opaque, ready for the next customer.
  plate->runAction(Sequence::create(DelayTime::create(kPanZiSeconds), CallFuncN::create([at](Node* p) {
                                      p->setPosition(at);
                                      p->setVisible(false);
                                      p->setOpacity(255);
                                    })));
}

void GuanKaCaoZuoGuKeView::addGuKeLiKai() {
  // The seats are checked as well as guKeList, because a customer still walking in or out can hold
  // a seat without being in the list.
  if (!guKeList.empty() || !guanKaXinXiView) return;
  if (Node* guke = getUIChild("guke"))
    for (Node* seat : guke->getChildren())
      if (!seat->getChildren().empty()) return;
  const GUANKA_TYPE level = GuanKaManager::getInstance()->getGuanKa(GuanKaManager::getInstance()->getXuanZeGuanKa());
  // Levels with another limit do not end here, and one or more customers left to come keep the
  // level open.
  if (level.limitKey != "zong_ren" || guanKaXinXiView->zongNum >= 1) return;
  if (auto* view = dynamic_cast<GuanKaView*>(this)) view->addZhiZuoJieShu();
}

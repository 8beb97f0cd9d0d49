/*
 * Shows the dish on one counter slot and lets the player drag it to the bin, a plate or an equal
 * dish. _caiStyle (0 for none) and _jiangStyle hold the state and addCai redraws from them, so
 * they are set before drawing. When a drag ends, onTouchEnded asks decodeHit where it landed; on a
 * hit clearCai empties the view, which itself stays in its slot. A delivery flight keeps a sound
 * looping and the slot raised until stopFlyIn.
 */
#include "level/CaiView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"
#include "level/CaiManager.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "platform/SDKManager.h"
#include "progression/RenWuManager.h"
#include "shell/LocalManager.h"
#include "shell/ParManager.h"
#include "shell/SoundManager.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {
constexpr const char* kPlateImage = "PNG/guanqia/zhangjie_1/panzi0.png";
constexpr const char* kDeliverySound = "lizilingling.mp3";
const Vec2 kJiangAt(23, 26);
constexpr float kJiangScale = 0.77f;

int chosenLevel() { return GuanKaManager::getInstance()->getXuanZeGuanKa(); }
}  // namespace

CaiView* CaiView::create() { return createView<CaiView>(); }

void CaiView::onRun() {
  // decodeHit finds the views of the other slots by this name. The dish sprite is also called
  // "cai", one level further down.
  setName("cai");
  setAnchorPoint(Vec2(0.5f, 0.5f));
  Sprite* plate = Sprite::create(kPlateImage);
  if (plate) {
    setContentSize(plate->getContentSize());
    plate->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(plate, -1);
  }
  const int level = chosenLevel();
  if (level >= 11 && level <= 20) setScale(kScaleLevels11To20);
}

void CaiView::addCai() {
  // Stopping the actions kills a delivery flight's own ending, so the
  // flight ends here: a redraw (a sauce, a merge) caught mid-flight would
  // leave the chime looping and the slot raised.
  stopFlyIn();
  stopAllActions();
  // A stopped move would otherwise leave the dish where it was caught.
  setPosition(Vec2(0, 0));
  CaiManager* cai = CaiManager::getInstance();
  const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
  removeChildByName("cai");
  if (_caiStyle > 0) {
    if (Sprite* dish = Sprite::create(cai->getCaiImage(_caiStyle))) {
      dish->setName("cai");
      dish->setPosition(centre);
      addChild(dish, 0);
    }
  }
  removeChildByName("jiang");
  if (_caiStyle > 0 && (_jiangStyle == 120 || _jiangStyle == 121)) {
    if (Sprite* jiang = Sprite::create(cai->getCaiImage(_jiangStyle))) {
      jiang->setName("jiang");
      jiang->setPosition(kJiangAt);
      jiang->setScale(kJiangScale);
      addChild(jiang, 1);
    }
  }
}

void CaiView::addCaiHeCheng() {
  addCai();
  // Has to follow addCai, which resets the position and stops all actions; the other way round the
  // drop onto the plate would be lost.
  setPositionY(kMergeJump);
  runAction(MoveTo::create(kMergeSeconds, Vec2(0, 0)));
}

void CaiView::addCaiXinZhiZuo(const Vec2& world) {
  // Comes first because it ends a flight already running; later on it would cancel the new one.
  addCai();
  Node* slot = getParent();
  if (!slot) return;
  slot->setLocalZOrder(1);
  setPosition(slot->convertToNodeSpace(world));
  SoundManager::getInstance()->playLoopEffect(kDeliverySound);
  _flyingIn = true;
  runAction(Sequence::create(MoveTo::create(kFlyInSeconds, Vec2(0, 0)), CallFunc::create([this] { stopFlyIn(); })));
}

// Does nothing unless a flight is running, so each redraw and clear can call it, as does the
// flight's own end.
void CaiView::stopFlyIn() {
  if (!_flyingIn) return;
  _flyingIn = false;
  SoundManager::getInstance()->stopLoopEffect(kDeliverySound);
  if (Node* slot = getParent()) slot->setLocalZOrder(0);
}

void CaiView::clearCai() {
  stopFlyIn();
  stopAllActions();
  setPosition(Vec2(0, 0));
  _caiStyle = 0;
  _jiangStyle = 0;
  removeChildByName("cai");
  removeChildByName("jiang");
}

// At main index 3 and 13 to 16 no dish can be dragged; at 4 and 17 only the one whose slot has tag
// 1. Those cases return before the four other indexes are looked at, each of which blocks dragging
// at one value.
bool CaiView::dragAllowed(Node* slot) {
  XinShouManager* xs = XinShouManager::getInstance();
  const int main = xs->getXinShouIndex();
  const bool firstSlot = slot && slot->getTag() == 1;
  if (main == 3 || main == 4) return main == 4 && firstSlot;
  if (main >= 13 && main <= 17) return main == 17 && firstSlot;
  return xs->getZanTingXinShouIndex() != 49 && xs->getZhuTangXinShouIndex() != 52 &&
         xs->getYinLiaoXinShouIndex() != 55 && xs->getJieMoJiangXinShouIndex() != 58;
}

bool CaiView::onTouchBegan(Touch* touch, Event*) {
  if (!touch || isDropping() || _caiStyle <= 0) return false;
  GuanKaView* level = GuanKaView::getRunning();
  if (level && !level->getIsDropOpen()) return false;
  if (!dragAllowed(getParent())) return false;
  if (!getIsClickNode(this, touch->getLocation())) return false;
  setDropNode(this);
  onDropBegin(touch, "", false, 0, 1.2f, false);
  return true;
}

void CaiView::onTouchMoved(Touch* touch, Event*) {
  if (getDropNode()) onDropMove(touch);
}

void CaiView::onTouchEnded(Touch* touch, Event*) {
  if (!getDropNode() || !touch) return;
  Sprite* image = getDropingView();
  Vec2 point = touch->getLocation();
  if (image) {
    // The tested point is shifted from the finger by a share of the drag image's scaled size;
    // without an image the finger itself counts.
    point += Vec2(-kDropPoint * image->getContentSize().width * image->getScaleX(),
                  kDropPoint * image->getContentSize().height * image->getScaleY());
  }
  // decodeHit reads both styles, so they are cleared after it. onDropEnd runs on a miss as well.
  if (decodeHit(point)) {
    clearCai();
    if (Node* slot = getParent()) slot->setOpacity(GuanKaCaoZuoCaiView::kSlotEmpty);
    if (GuanKaView* level = GuanKaView::getRunning()) level->addZuoCai_DianZhang();
  }
  onDropEnd(touch, false);
}

// Bin, plates and counter are tried in that order. True means the dish is used up and the caller
// must empty this view.
bool CaiView::decodeHit(const Vec2& point) {
  GuanKaView* level = GuanKaView::getRunning();
  if (!level || !level->getIsDropOpen()) return false;
  Sprite* image = getDropingView();
  auto used = [image] {
    if (image) image->setVisible(false);
    return true;
  };
  if (Node* bin = level->getUIChild("lajitong"); bin && getIsClickNode(bin, point)) {
    SoundManager::getInstance()->playClickToolDouDou();
    used();
    level->addLaJiTong(getDropNode() ? getDropNode() : this);
    return true;
  }
  if (Node* plates = level->getUIChild("panzi")) {
    for (Node* plate : plates->getChildren()) {
      if (!getIsClickNode(plate, point)) continue;
      const int seat = plate->getTag();
      // A refused plate ends the search: the counter is not tried and the dish stays.
      if (!level->decodeShiWu(seat, _caiStyle, _jiangStyle)) return false;
      used();
      level->decodePanZi(seat, _caiStyle, _jiangStyle);
      return true;
    }
  }
  Node* counter = level->getUIChild("cai");
  if (!counter) return false;
  for (Node* slot : counter->getChildren()) {
    auto* other = dynamic_cast<CaiView*>(slot->getChildByName("cai"));
    if (!other || other == this || !getIsClickNodeRect(other, point, kMergeSquare)) continue;
    if (other->getCaiStyle() != _caiStyle || _caiStyle <= 0 || other->getJiangStyle() != 0 || _jiangStyle != 0) continue;
    // Two 21s become 22 if the level lists 22. No weight column holds 27, so two 26s, the top of
    // their family, do not merge.
    if (!CaiManager::getInstance()->getIsGuanKaCai(_caiStyle + 1)) continue;
    used();
    other->setCaiStyle(_caiStyle + 1);
    other->addCaiHeCheng();
    ParManager::getInstance()->addWanChengXiaoParticle(slot, true);
    RenWuManager* renWu = RenWuManager::getInstance();
    for (int id : {13, 14, 15}) renWu->changeRenWu(id, 1);
    LocalManager::getInstance()->writeLocal_RenWu();
    XinShouManager* xs = XinShouManager::getInstance();
    if (xs->getXinShouIndex() == 17) {
      SDKManager::getInstance()->addFireBaseEvent("xinshou3_tuoshousi");
      if (Node* ui = level->getUINode()) ui->resume();
      // 18 lies outside the 13 to 17 range in dragAllowed, so drags are no longer limited to the
      // slot with tag 1.
      xs->setXinShouIndex(18);
      xs->removeQuan();
    }
    return true;
  }
  return false;
}

/*
 * Runs one drag as a small state machine around three weak handles: the drop node, its floating
 * image and the streak. A begin creates the image, moves place it, and an end either clears the
 * handles at once or leaves them set until the flight back lands. The move-head and the global
 * buttons are put away at the start and brought back at the end.
 */
#include "shell/DropView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/MotionStreak.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "shell/ButtonLayer.h"
#include "shell/EffectLayer.h"
#include "shell/HeadManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
constexpr const char* kDropSound = "drop_music.mp3";
constexpr const char* kStreakImage = "streak.png";
const Vec2 kHold(0.8f, 0.2f);
constexpr float kStartShrink = 0.8f;
constexpr float kSwing = 30;
constexpr float kStreakFade = 1;
constexpr float kStreakSegment = 1;
constexpr float kStreakWidth = 10;
}  // namespace

void DropView::showAgain(Node* node) {
  if (!node) return;
  node->setVisible(true);
  if (Node* shadow = getYingZi(node)) shadow->setVisible(true);
}

void DropView::removeStreak() {
  if (MotionStreak* s = _streak.get()) s->removeFromParent();
  _streak.reset();
}

// The subclass must call setDropNode first; without a node or a touch nothing changes.
void DropView::onDropBegin(Touch* touch, const std::string& file, bool keepVisible, float angle, float scaleMul,
                           bool streak) {
  Node* node = getDropNode();
  if (!touch || !node) return;
  HeadManager::getInstance()->setMoveHeadVisible(false);
  ButtonLayer::getInstance()->onDropStartAction();
  SoundManager::getInstance()->playEffect(kDropSound);
  Sprite* image = file.empty() ? getAllChildCopy(node) : Sprite::create(file);
  if (!image) return;
  EffectLayer* layer = EffectLayer::getInstance();
  setDropingView(image);
  layer->addChild(image, kDropViewZ);
  image->setAnchorPoint(kHold);
  image->setName(kDropViewName);
  image->setPosition(layer->convertToNodeSpace(touch->getLocation()));
  const float s = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
  image->setScaleX(s * image->getScaleX());
  image->setScaleY(s * image->getScaleY());
  // Read after the fit, and from here on the X scale drives both axes. With s 0.5 and an image at
  // scale 1, m is 0.5: the image starts at 0.4 and a scaleMul of 1.2 pops it to 0.6.
  const float m = image->getScaleX();
  image->setScale(kStartShrink * m);
  image->setRotation(angle + kSwing);
  image->runAction(Spawn::create(EaseBackOut::create(ScaleTo::create(kPopSeconds, m * scaleMul)),
                                 RotateTo::create(kPopSeconds, angle)));
  node->setVisible(keepVisible);
  if (!keepVisible) {
    if (Node* shadow = getYingZi(node)) shadow->setVisible(false);
  }
  // Clears the trail of an earlier drag before its handle is overwritten.
  removeStreak();
  if (streak) {
    MotionStreak* trail = MotionStreak::create(kStreakFade, kStreakSegment, kStreakWidth * s, Color3B::white(),
                                               std::string(kStreakImage));
    if (trail) {
      trail->setPosition(image->getPosition());
      layer->addChild(trail, 0);
      _streak.reset(trail);
    }
  }
}

void DropView::onDropMove(Touch* touch) {
  Sprite* image = getDropingView();
  if (!touch || !image) return;
  // Touches come in world coordinates. The streak can take the same point because it shares the
  // image's parent, EffectLayer.
  const Vec2 at = image->getParent() ? image->getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  image->setPosition(at);
  if (MotionStreak* s = _streak.get()) s->setPosition(at);
}

// While the image flies back its handle stays set, so isDropping stays true and EffectLayer goes
// on swallowing new touches.
void DropView::onDropEnd(Touch*, bool placed) {
  HeadManager::getInstance()->setMoveHeadVisible(true);
  ButtonLayer::getInstance()->onDropEndAction();
  Sprite* image = getDropingView();
  if (placed || !image) {
    if (image) image->removeFromParent();
    setDropingView(nullptr);
    setDropNode(nullptr);
    removeStreak();
    return;
  }
  Node* node = getDropNode();
  Vec2 target;
  if (node && node->getOpacity() != 0) {
    target = node->convertToWorldSpaceAR(Vec2(0, 0));
  } else {
    // Aims one window width left of the image: in a window 680 wide, x 400 becomes -280.
    target = image->convertToWorldSpaceAR(Vec2(0, 0)) - Vec2(Director::getInstance()->getWinSize().width, 0);
  }
  if (image->getParent()) target = image->getParent()->convertToNodeSpace(target);
  // A quick release can come before the 0.5 s pop has finished, and the pop must not run on during
  // the flight.
  image->stopAllActions();
  image->runAction(Spawn::create(MoveTo::create(kBackSeconds, target), FadeTo::create(kBackSeconds, kBackOpacity)));
  // The image lives on EffectLayer and can outlive this view, so the callback must not hold a
  // plain this.
  WeakRef<DropView> self(this);
  image->runAction(Sequence::create(DelayTime::create(kBackSeconds), CallFuncN::create([self](Node* img) {
                                      DropView* view = self.get();
                                      if (view && view->getDropingView() != img) return;  // cancelled meanwhile
                                      // Done even when the view is gone, since an image left
                                      // behind would keep EffectLayer blocking touches.
                                      img->removeFromParent();
                                      if (!view) return;
                                      view->setDropingView(nullptr);
                                      // Must run before the node handle is cleared on the next
                                      // step.
                                      showAgain(view->getDropNode());
                                      view->setDropNode(nullptr);
                                    })));
  removeStreak();
}

void DropView::cancelDrop() {
  Sprite* image = getDropingView();
  if (!image && !getDropNode()) return;
  if (image) {
    // Also cancels the pending arrival callback, which is why the node is shown again below.
    image->stopAllActions();
    image->removeFromParent();
    HeadManager::getInstance()->setMoveHeadVisible(true);
    ButtonLayer::getInstance()->onDropEndAction();
  }
  setDropingView(nullptr);
  showAgain(getDropNode());
  setDropNode(nullptr);
  removeStreak();
}

/*
 * Views that log the ids of the touches they receive and answer onTouchBegan from a preset Claim.
 * A test builds one through create(), sends touches, then reads the log or lets onEnded react. The
 * popup hit-tests its scaled UI node, the screen view itself.
 */
#include "support/game/TestViews.h"

#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace kvt_test {

namespace {
bool claims(Claim claim, Node* box, Touch* t) {
  switch (claim) {
    case Claim::None: return false;
    case Claim::All: return true;
    // A popup without a UI node yet has a null box, which counts as a miss.
    case Claim::OnHit: return box && BaseView::getIsClickNode(box, t->getLocation());
  }
  return false;
}
}  // namespace

RecordingView* RecordingView::create(Claim claim) {
  RecordingView* v = createView<RecordingView>();
  v->claim = claim;
  v->setContentSize(Director::getInstance()->getWinSize());
  return v;
}

bool RecordingView::onTouchBegan(Touch* t, Event*) {
  touches.began.push_back(t->getId());
  return claims(claim, this, t);
}
void RecordingView::onTouchMoved(Touch* t, Event*) { touches.moved.push_back(t->getId()); }
void RecordingView::onTouchEnded(Touch* t, Event*) {
  touches.ended.push_back(t->getId());
  if (onEnded) onEnded();
}

RecordingPopup* RecordingPopup::create(Claim claim, float uiScale) {
  // uiScale is stored before init(), so onRun() reads the caller's value whether it runs inside
  // init() or later.
  auto* p = new (std::nothrow) RecordingPopup();
  p->claim = claim;
  p->uiScale = uiScale;
  if (!p->init()) {
    p->release();
    return nullptr;
  }
  p->autorelease();
  return p;
}

void RecordingPopup::onRun() {
  addGrayLayer();
  Node* ui = Node::create();
  ui->setContentSize(Director::getInstance()->getWinSize());
  ui->setScale(uiScale);
  addChild(ui);
  setUINode(ui);
}

bool RecordingPopup::onTouchBegan(Touch* t, Event*) {
  touches.began.push_back(t->getId());
  return claims(claim, getUINode(), t);
}
void RecordingPopup::onTouchMoved(Touch* t, Event*) { touches.moved.push_back(t->getId()); }
void RecordingPopup::onTouchEnded(Touch* t, Event*) {
  touches.ended.push_back(t->getId());
  if (onEnded) onEnded();
}

// An existing but unregistered listener also gives 0.
int RecordingPopup::priority() const {
  return getTouchListener() && getTouchListener()->isRegistered() ? getTouchListener()->getFixedPriority() : 0;
}

}  // namespace kvt_test

/*
 * Covers the window during a screen switch and keeps touches from everything beneath. create
 * stacks the looping animation over the background; entering the scene registers the touch
 * listener and leaving it unregisters it. onClear starts the fade and the timed removal, and
 * touches stay blocked until that removal.
 */
#include "platform/LoadingView.h"

#include <new>

#include "kvt/action/Actions.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/render/FadeOutTRTiles.h"
#include "kvt/time/Director.h"
#include "shell/ReaderManager.h"

using namespace kvt;

LoadingView* LoadingView::create() {
  auto* view = new (std::nothrow) LoadingView();
  if (!view) return nullptr;
  view->addChild(ReaderManager::getActionNodeFromStudio(kBackground, ALIGN_CENTER, SCALE_BIG, true, 680, 1210));
  Node* animation = ReaderManager::getActionNodeFromStudio(kAnimation, ALIGN_CENTER, SCALE_SMALL, true, 680, 1210);
  // Multiplies the scale already set by the fitting instead of replacing it: a fit of 0.5 becomes
  // 0.3.
  animation->setScale(animation->getScaleX() * 0.6f, animation->getScaleY() * 0.6f);
  view->addChild(animation);
  view->autorelease();
  return view;
}

LoadingView::~LoadingView() { dropListener(); }

// Returning true claims the touch; the empty handlers below then let it come to nothing.
bool LoadingView::onTouchBegan(Touch*, Event*) { return true; }
void LoadingView::onTouchMoved(Touch*, Event*) {}
void LoadingView::onTouchEnded(Touch*, Event*) {}
void LoadingView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void LoadingView::onClear() {
  runAction(FadeOutTRTiles::create(kClearTime, Size(kClearTiles, kClearTiles)));
  // Runs beside the fade and waits the same kClearTime, so the node goes just as the last tiles
  // do.
  runAction(Sequence::create(DelayTime::create(kClearTime), RemoveSelf::create()));
}

void LoadingView::dropListener() {
  if (_listener && _listener->isRegistered())
    Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
  _listener.reset();
}

void LoadingView::onEnter() {
  NodeGrid::onEnter();
  // Drops a listener left from an earlier entry, so that no more than one is registered at a time.
  dropListener();
  _listener = EventListenerTouchOneByOne::createFor(this);
  // A scene-graph listener comes after every fixed priority below 0, so a
  // popup's listener would still be asked first; the curtain must be first.
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_listener.get(), kTouchPriority);
}

void LoadingView::onExit() {
  dropListener();
  NodeGrid::onExit();
}

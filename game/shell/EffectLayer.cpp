/*
 * Blocks new touches for as long as a drag image or a video spinner exists. Both are looked up by
 * name at each touch, so there is no flag to keep in step. The listener lives from onEnter to
 * onExit.
 */
#include "shell/EffectLayer.h"

#include <new>

#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/time/Director.h"
#include "shell/UiLayer.h"

using namespace kvt;

// The static holds the creation reference: the layer is never freed.
EffectLayer* EffectLayer::getInstance() {
  static EffectLayer* instance = new (std::nothrow) EffectLayer();
  return instance;
}

EffectLayer::~EffectLayer() { dropListener(); }

bool EffectLayer::onTouchBegan(Touch*, Event*) {
  return getChildByName("drop_view") != nullptr || UiLayer::getInstance()->getChildByName("video_loading") != nullptr;
}

void EffectLayer::dropListener() {
  if (_listener && _listener->isRegistered()) Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
  _listener.reset();
}

void EffectLayer::onEnter() {
  Layer::onEnter();
  // Keeps a single listener registered if the layer enters again while it still holds one.
  dropListener();
  _listener = EventListenerTouchOneByOne::create();
  _listener->setSwallowTouches(true);
  // The lambda holds a plain this, so the listener must be removed before the layer dies; onExit
  // and the destructor both do it.
  _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
  _listener->onTouchMoved = [](Touch*, Event*) {};
  _listener->onTouchEnded = [](Touch*, Event*) {};
  _listener->onTouchCancelled = [](Touch*, Event*) {};
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_listener.get(), kTouchPriority);
}

void EffectLayer::onExit() {
  dropListener();
  Layer::onExit();
}

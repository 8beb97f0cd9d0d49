/*
 * Runs the layer's back-key handling: entering the scene registers a keyboard listener, whose
 * callbacks forward to the two virtual key methods. The callbacks capture the layer's raw pointer,
 * so the listener must leave the dispatcher before the layer dies.
 */
#include "shell/MainLayer.h"

#include <new>

#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"

using namespace kvt;

// The static holds the creation reference: the layer is never freed.
MainLayer* MainLayer::getInstance() {
  static MainLayer* instance = new (std::nothrow) MainLayer();
  return instance;
}

MainLayer::~MainLayer() { dropKeyListener(); }

void MainLayer::addUINode(Node* node) {
  if (!node) return;
  // Attaching comes first because the weak reference does not keep the node alive.
  addChild(node, 0);
  setUINode(node);
}

void MainLayer::onKeyPressed(KeyCode, Event*) {}

void MainLayer::onKeyReleased(KeyCode code, Event*) {
  if (code == KeyCode::BACK) SDKManager::getInstance()->onZunaExitDialog();
}

void MainLayer::dropKeyListener() {
  // A listener the dispatcher no longer holds is just released, without a removal call.
  if (_keyListener && _keyListener->isRegistered())
    Director::getInstance()->getEventDispatcher()->removeEventListener(_keyListener.get());
  _keyListener.reset();
}

void MainLayer::onEnter() {
  Layer::onEnter();
  // Entering again would otherwise leave the previous listener registered beside the new one.
  dropKeyListener();
  _keyListener = EventListenerKeyboard::create();
  _keyListener->onKeyPressed = [this](KeyCode c, Event* e) { onKeyPressed(c, e); };
  _keyListener->onKeyReleased = [this](KeyCode c, Event* e) { onKeyReleased(c, e); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener.get(), this);
}

#pragma once
// The layer that holds the current screen: its UI node. Screens are swapped by
// clearing the layer and adding the next view with addUINode (ScreenManager).
// The UI node is held weakly, so once the screen is removed getUINode() gives
// null rather than a freed view.
//
// It also carries the back key: releasing the Android back key (code 6) asks
// the Java part for the store's exit dialog, on every screen and under popups.
#include "kvt/base/Ref.h"
#include "kvt/input/EventListener.h"
#include "kvt/scene/Layer.h"

class MainLayer : public kvt::Layer {
 public:
  static MainLayer* getInstance();
  ~MainLayer() override;

  virtual kvt::Node* getUINode() const { return _uiNode.get(); }
  virtual void setUINode(kvt::Node* node) { _uiNode.reset(node); }
  // Adds the node (z 0) and makes it the UI node; null is ignored. Removes
  // nothing: the caller clears the old screen first.
  void addUINode(kvt::Node* node);

  virtual void onKeyPressed(kvt::KeyCode code, kvt::Event* event);
  virtual void onKeyReleased(kvt::KeyCode code, kvt::Event* event);

  void onEnter() override;

 protected:
  MainLayer() = default;

 private:
  void dropKeyListener();
  kvt::WeakRef<kvt::Node> _uiNode;
  kvt::RefPtr<kvt::EventListenerKeyboard> _keyListener;
};

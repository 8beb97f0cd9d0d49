#pragma once
// The base of every screen, popup and interactive piece of the game.
//
// A view builds itself in onRun(), which runs during creation. While it is in
// the running scene it owns one swallowing touch listener bound to its four
// virtual touch handlers, at scene-graph priority (topmost drawn first). It
// remembers a click node (the node under the current touch), a UI node (the
// root of its loaded scene file; popups animate it) and a UI background node.
// Those three are weak: a view never reads a node that is gone.
//
// The hit tests take a touch location in world space (window pixels).
//
// Popups: addSUINode/removeSUINode are called on the layer that holds them
// (UiLayer) and play the open and close animations (0.5 s each).
#include <functional>
#include <new>
#include <string>

#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"
#include "kvt/input/EventListener.h"
#include "kvt/scene/Node.h"

namespace kvt {
class Sprite;
class Touch;
}  // namespace kvt

class BaseView : public kvt::Node {
 public:
  static BaseView* create() { return createView<BaseView>(); }
  ~BaseView() override;

  // --- touch handlers -----------------------------------------------------
  // True claims the touch; the default claims nothing.
  virtual bool onTouchBegan(kvt::Touch* touch, kvt::Event* event);
  virtual void onTouchMoved(kvt::Touch* touch, kvt::Event* event);
  virtual void onTouchEnded(kvt::Touch* touch, kvt::Event* event);
  // A cancelled touch ends like a lifted one.
  virtual void onTouchCancelled(kvt::Touch* touch, kvt::Event* event);

  // Builds the view; runs once, during creation.
  virtual void onRun();

  virtual kvt::Node* getClickNode() const { return _clickNode.get(); }
  virtual void setClickNode(kvt::Node* node) { _clickNode.reset(node); }
  virtual kvt::Node* getUINode() const { return _uiNode.get(); }
  virtual void setUINode(kvt::Node* node) { _uiNode.reset(node); }
  virtual kvt::Node* getUIBgNode() const { return _uiBgNode.get(); }
  virtual void setUIBgNode(kvt::Node* node) { _uiBgNode.reset(node); }

  // The listener made when the view last entered the scene; null before.
  kvt::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener.get(); }
  // Disables (true) or enables (false) the listener, if the view has one.
  void clearEvent(bool off);

  // --- hit tests ----------------------------------------------------------
  // Visible, opacity not 0, parent's opacity not 0, every ancestor visible,
  // and the point (in the parent's space) inside the bounding box.
  static bool getIsClickNode(kvt::Node* node, const kvt::Vec2& point);
  // Visible, opacity not 0, every ancestor visible, and a square of side
  // size x getScreenSmallScale(680, 1210) centred on the point meets the
  // bounding box (touching edges count). The parent's opacity is not tested.
  static bool getIsClickNodeRect(kvt::Node* node, const kvt::Vec2& point, float size);
  // Visible, opacity not 0, every ancestor visible, and the point (parent
  // space) strictly closer to the node's position than half the diameter.
  static bool getIsClickNodeCircle(kvt::Node* node, const kvt::Vec2& point, float diameter);
  // The node's shadow: the first sibling named "yingzi" with the node's tag.
  static kvt::Node* getYingZi(kvt::Node* node);

  // --- popups -------------------------------------------------------------
  // Adds `popup` here and grows its UI node from 0 to its scale (back-out,
  // 0.5 s).
  virtual void addSUINode(BaseView* popup);
  // Disables the popup's listener at once, shrinks its UI node to 0 (back-in,
  // 0.5 s), then calls `callback` and removes the popup with clean-up. Its
  // "grayLayer" fades out meanwhile.
  virtual void removeSUINode(BaseView* popup, std::function<void()> callback = {});
  // The dimming sprite "grayLayer" behind a popup's content: three windows
  // large, fading in over 0.5 s.
  virtual void addGrayLayer();
  virtual void removeGrayLayer();

  // --- node copy (the drag image) -----------------------------------------
  // A sprite with the node's texture (if it is a sprite that has one), content
  // size and X/Y scale, left unplaced; with copies of three levels of its
  // children.
  static kvt::Sprite* getAllChildCopy(kvt::Node* node);
  // One node's copy: kind, texture and anchor, then name, visibility,
  // opacity, X/Y scale and position.
  static kvt::Node* getAllChildCopy_child(kvt::Node* node);

  void onEnter() override;
  void onExit() override;

 protected:
  BaseView() = default;

  // The factory every view uses: construct, run onRun, hand the view to the
  // autorelease pool; null when any step fails.
  template <class T>
  static T* createView() {
    T* view = new (std::nothrow) T();
    if (!view) return nullptr;
    if (!view->init()) {
      view->release();
      return nullptr;
    }
    view->autorelease();
    return view;
  }
  // Runs onRun; false fails the creation.
  virtual bool init();

  // Makes the first child of `parent` under the point the click node and
  // claims the touch; with none hit (or no parent) there is no click node.
  bool clickFirstChildAt(kvt::Node* parent, const kvt::Vec2& point);
  // The touch is lifted on the click node it began on.
  bool isLiftedOnClickNode(const kvt::Vec2& point) const;
  // A popup's button press on lifting the touch: takes the click node (no
  // longer the click node), plays the click and the press effect on it, and
  // holds it for the caller, whose handling may remove it; null when there
  // is no click node.
  kvt::RefPtr<kvt::Node> pressClickNode();

  // A listener bound to this view's four handlers; each call keeps the view
  // alive until the handler returns, since a handler may remove its own view.
  kvt::EventListenerTouchOneByOne* makeTouchListener();
  void dropTouchListener();
  void setTouchListener(kvt::EventListenerTouchOneByOne* listener) { _touchListener.reset(listener); }

 private:
  kvt::RefPtr<kvt::EventListenerTouchOneByOne> _touchListener;
  kvt::WeakRef<kvt::Node> _clickNode;
  kvt::WeakRef<kvt::Node> _uiNode;
  kvt::WeakRef<kvt::Node> _uiBgNode;
};

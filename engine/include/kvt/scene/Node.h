#pragma once
// The scene-graph node.
//
// Geometry: a point p of the node's own space (origin at the bottom left of its
// content box, y up) maps into its parent's space as
//     position + R(rotation) * S(scaleX, scaleY) * (p - anchor * contentSize)
// with the rotation in degrees, clockwise. World space is window pixels.
//
// Children stay in insertion order (getChildren()); drawing and scene-graph
// touch order sort them by local z, ties kept in insertion order, and children
// with a negative z come before their parent.
//
// Running: a node is running while it is in the running scene. onEnter and
// onExit walk the subtree; onExit runs while the node is still in its parent.
// Actions, timers and listeners of a node run only while it is running and not
// paused; pause() and resume() affect this node only, never its children.
// Removal with cleanup stops the subtree's actions, timers and listeners.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {

class Action;
class DrawContext;

// Tags are game data (levels, seats, dish ids, 0 included), so "no tag" is -1.
constexpr int kInvalidTag = -1;

class Node : public Ref {
 public:
  static Node* create();
  ~Node() override;

  // --- geometry -----------------------------------------------------------
  virtual void setPosition(const Vec2& p);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  const Vec2& getPosition() const { return _position; }
  float getPositionX() const { return _position.x; }
  float getPositionY() const { return _position.y; }
  void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
  void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }

  virtual void setAnchorPoint(const Vec2& a);
  const Vec2& getAnchorPoint() const { return _anchor; }
  Vec2 getAnchorPointInPoints() const {
    return {_anchor.x * _contentSize.width, _anchor.y * _contentSize.height};
  }

  virtual void setContentSize(const Size& s);
  const Size& getContentSize() const { return _contentSize; }

  void setScale(float s) { setScaleX(s); setScaleY(s); }
  void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
  virtual void setScaleX(float sx);
  virtual void setScaleY(float sy);
  // The X scale; with a non-uniform scale use getScaleX/getScaleY.
  float getScale() const { return _scaleX; }
  float getScaleX() const { return _scaleX; }
  float getScaleY() const { return _scaleY; }

  virtual void setRotation(float degrees);
  float getRotation() const { return _rotation; }

  // --- appearance ---------------------------------------------------------
  virtual void setVisible(bool v) { _visible = v; }
  bool isVisible() const { return _visible; }

  // The node's own opacity, read back exactly as set.
  virtual void setOpacity(uint8_t o) { _opacity = o; }
  uint8_t getOpacity() const { return _opacity; }
  // Own opacity times every ancestor's, as drawn.
  uint8_t getDisplayedOpacity() const;

  virtual void setColor(const Color3B& c) { _color = c; }
  const Color3B& getColor() const { return _color; }

  // --- identity -----------------------------------------------------------
  void setName(const std::string& n) { _name = n; }
  const std::string& getName() const { return _name; }
  void setTag(int t) { _tag = t; }
  int getTag() const { return _tag; }
  virtual void setLocalZOrder(int z);
  int getLocalZOrder() const { return _localZ; }
  void setUserData(void* d) { _userData = d; }
  void* getUserData() const { return _userData; }

  // --- tree ---------------------------------------------------------------
  // Null adds nothing. A node that already has a parent is refused with a log
  // line (it would otherwise be listed twice).
  virtual void addChild(Node* child, int localZ, int tag, const std::string& name);
  void addChild(Node* child);
  void addChild(Node* child, int localZ);
  void addChild(Node* child, int localZ, int tag);
  void addChild(Node* child, int localZ, const std::string& name);

  // First direct child in insertion order; null when none.
  Node* getChildByName(const std::string& name) const;
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return _children; }
  size_t getChildrenCount() const { return _children.size(); }
  Node* getParent() const { return _parent; }

  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeFromParent() { removeFromParentAndCleanup(true); }

  // Children in drawing order: stable by local z.
  std::vector<Node*> getSortedChildren() const;

  // --- lifecycle ----------------------------------------------------------
  // Overrides call the base first in onEnter and last in onExit.
  virtual void onEnter();
  virtual void onExit();
  // Stops the subtree's actions, timers and listeners.
  virtual void cleanup();
  bool isRunning() const { return _running; }

  // --- actions ------------------------------------------------------------
  // Starts the action (which must not already run). While the node is not
  // running or is paused the action waits. Returns the action.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- timers -------------------------------------------------------------
  // Fires `repeat + 1` times (kRepeatForever: without end), first after
  // `delay` (or `interval` when delay is 0), then every `interval` (0: every
  // frame). Scheduling an existing key replaces it.
  void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                const std::string& key);
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // Pauses this node's actions, timers and event listeners (not its children's).
  virtual void pause();
  // Pauses this node's actions and timers alone, leaving its event listeners
  // on. Like pause(), it holds the actions and timers started on the node
  // while it lasts, even on a node that had none before; resume() lifts it.
  void pauseActionsAndTimers();
  // Lifts either pause: actions, timers and event listeners run again.
  virtual void resume();
  bool isPaused() const { return _paused; }

  // --- coordinates --------------------------------------------------------
  AffineTransform getNodeToParentTransform() const;
  AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
  AffineTransform getNodeToWorldTransform() const;
  AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 convertToWorldSpace(const Vec2& local) const;
  // The same, relative to the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& world) const;
  Vec2 convertToWorldSpaceAR(const Vec2& local) const;
  // The content rectangle, transformed into the parent's space.
  Rect getBoundingBox() const;

  // --- drawing ------------------------------------------------------------
  // Draws this node alone (children are visited by the renderer). A plain
  // node draws nothing.
  virtual void draw(DrawContext& ctx);
  // A node that clips its children (a scroll view) returns true and the clip
  // rectangle in its own space.
  virtual bool getClipRect(Rect& rectInNodeSpace) const { return false; }

 protected:
  Node();

 private:
  void detachChild(size_t index, bool cleanup);
  bool actionsShouldWait() const { return !_running || _paused; }

  Vec2 _position;
  Vec2 _anchor;
  Size _contentSize;
  float _scaleX = 1, _scaleY = 1;
  float _rotation = 0;
  bool _visible = true;
  uint8_t _opacity = 255;
  Color3B _color;
  std::string _name;
  int _tag = kInvalidTag;
  int _localZ = 0;
  void* _userData = nullptr;

  Node* _parent = nullptr;
  std::vector<Node*> _children;  // retained
  bool _running = false;
  bool _paused = false;
  bool _listenersPaused = false;
};

// Repeat count meaning "without end" for timers and Repeat.
constexpr unsigned kRepeatForever = 0xffffffffu;

}  // namespace kvt

/*
 * Keeps a tree of nodes and carries entering, leaving and cleanup down it, while actions, timers
 * and listeners live in the director's managers, keyed by node. A parent holds one reference on
 * each child, and the child has a plain pointer back. Entering resumes a node's work in the
 * managers and leaving pauses it; the two paused flags outlast both and decide what entering may
 * resume. The enter, exit and cleanup walks go over a copy of the child list, since hooks may
 * change the list itself.
 */
#include "kvt/scene/Node.h"

#include <algorithm>

#include "kvt/action/Action.h"
#include "kvt/action/ActionManager.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"

namespace kvt {

namespace {
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

Node* Node::create() {
  auto* n = new Node();
  n->autorelease();
  return n;
}

Node::Node() = default;

Node::~Node() {
  // Normally cleanup already ran; a node released without it must not leave
  // timers or listeners pointing at freed memory. (Actions retain their
  // target, so none can be left.)
  scheduler()->unscheduleAllForTarget(this);
  dispatcher()->removeEventListenersForTarget(this);
  // Other owners may keep a child alive after this node is gone, so its back pointer is cleared
  // before the release.
  for (Node* c : _children) {
    c->_parent = nullptr;
    c->release();
  }
}

void Node::setPosition(const Vec2& p) { _position = p; }
void Node::setAnchorPoint(const Vec2& a) { _anchor = a; }
void Node::setContentSize(const Size& s) { _contentSize = s; }
void Node::setScaleX(float sx) { _scaleX = sx; }
void Node::setScaleY(float sy) { _scaleY = sy; }
void Node::setRotation(float degrees) { _rotation = degrees; }

// Multiplies the opacities up to the root as fractions and rounds once at the end, so rounding
// errors don't add up by level: 128 under a parent of 128 gives 64.25, so 64.
uint8_t Node::getDisplayedOpacity() const {
  float o = _opacity / 255.0f;
  for (const Node* p = _parent; p; p = p->_parent) o *= p->_opacity / 255.0f;
  return static_cast<uint8_t>(o * 255.0f + 0.5f);
}

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZ : 0, child ? child->_tag : kInvalidTag, child ? child->_name : std::string()); }
// The short overloads take what the caller left out from the child itself, because the full one
// overwrites z, tag and name. A null child gets defaults here and is dropped there.
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->_tag : kInvalidTag, child ? child->_name : std::string()); }
void Node::addChild(Node* child, int z, int tag) { addChild(child, z, tag, child ? child->_name : std::string()); }
void Node::addChild(Node* child, int z, const std::string& name) { addChild(child, z, child ? child->_tag : kInvalidTag, name); }

void Node::addChild(Node* child, int localZ, int tag, const std::string& name) {
  if (!child) return;
  if (child == this) {
    log("addChild: a node cannot be its own child");
    return;
  }
  if (child->_parent) {
    log("addChild: node '%s' already has a parent; not added again", child->_name.c_str());
    return;
  }
  // A child without a parent can still be the root above this node. Adding it would close a loop,
  // and the walks up the parents would never end.
  for (const Node* p = this; p; p = p->_parent) {
    if (p == child) {
      log("addChild: node '%s' is an ancestor; not added", child->_name.c_str());
      return;
    }
  }
  // detachChild or the destructor gives this reference back.
  child->retain();
  child->_localZ = localZ;
  child->_tag = tag;
  child->_name = name;
  child->_parent = this;
  _children.push_back(child);
  dispatcher()->sceneGraphChanged();
  // Entering comes last, so onEnter finds parent, tag and name in place. Under a node that is not
  // running, the child waits for this node's own onEnter.
  if (_running) child->onEnter();
}

// Looks at direct children only, in the order they were added; the first match wins when several
// share a name.
Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : _children)
    if (c->_name == name) return c;
  return nullptr;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* c : _children)
    if (c->_tag == tag) return c;
  return nullptr;
}

void Node::detachChild(size_t index, bool cleanup) {
  Node* child = _children[index];
  // Exit runs while the child is still listed here and knows its parent.
  if (child->_running) child->onExit();
  // Without cleanup the child keeps its actions, timers and listeners, and they resume if it is
  // added to a running tree again, unless it was paused.
  if (cleanup) child->cleanup();
  // onExit may have changed the list; find the child again.
  auto it = std::find(_children.begin(), _children.end(), child);
  // If a hook has already removed the child, the parent's reference went with it, and a second
  // release would be one too many.
  if (it == _children.end()) return;
  _children.erase(it);
  child->_parent = nullptr;
  dispatcher()->sceneGraphChanged();
  // The release may delete the child, so nothing may touch it afterwards.
  child->release();
}

// Null and nodes that are not direct children are ignored, which lets the tag and name variants
// pass on a failed lookup.
void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(_children.begin(), _children.end(), child);
  if (it == _children.end()) return;
  RefPtr<Node> keep(this);  // a child's exit may release its parent
  detachChild(static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }
void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

// The guard allows 1024 rounds more than there were children at the start, so exit hooks that keep
// adding siblings cannot hold the loop forever; some children may then remain.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
  RefPtr<Node> keep(this);
  // Exit hooks may add or remove siblings: take the first child until none is left.
  size_t guard = _children.size() + 1024;
  while (!_children.empty() && guard-- > 0) detachChild(0, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (_parent) _parent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
  if (z == _localZ) return;
  _localZ = z;
  // Touch order follows drawing order, which follows z.
  dispatcher()->sceneGraphChanged();
}

// Sorts a copy, so _children stays in the order of adding, and equal z keeps that order: children
// with z 1, 0, 1 come out as second, first, third.
std::vector<Node*> Node::getSortedChildren() const {
  std::vector<Node*> sorted = _children;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Node* a, const Node* b) { return a->_localZ < b->_localZ; });
  return sorted;
}

// --- lifecycle --------------------------------------------------------------

void Node::onEnter() {
  RefPtr<Node> keep(this);
  _running = true;
  // A node paused by hand stays paused when it enters; only resume() clears the flags.
  if (!_paused) {
    actions()->resumeTarget(this);
    scheduler()->resumeTarget(this);
  }
  if (!_listenersPaused) dispatcher()->resumeEventListenersForTarget(this);
  // A child added by a hook during this walk is not in the snapshot, but addChild enters it itself
  // because _running is already true.
  const std::vector<Node*> snapshot = _children;
  for (Node* c : snapshot) {
    RefPtr<Node> hold(c);
    if (c->_parent == this && !c->_running) c->onEnter();
  }
}

void Node::onExit() {
  RefPtr<Node> keep(this);
  actions()->pauseTarget(this);
  scheduler()->pauseTarget(this);
  dispatcher()->pauseEventListenersForTarget(this);
  // Cleared before the children leave, so a child that one of their hooks adds here does not
  // enter. The paused flags stay untouched, which lets the next onEnter resume the right work.
  _running = false;
  const std::vector<Node*> snapshot = _children;
  for (Node* c : snapshot) {
    RefPtr<Node> hold(c);
    if (c->_parent == this && c->_running) c->onExit();
  }
}

// Drops the work of the whole subtree, where onExit only pauses it. Parent and child links are
// left as they are.
void Node::cleanup() {
  RefPtr<Node> keep(this);
  stopAllActions();
  unscheduleAllCallbacks();
  dispatcher()->removeEventListenersForTarget(this);
  const std::vector<Node*> snapshot = _children;
  for (Node* c : snapshot) {
    RefPtr<Node> hold(c);
    c->cleanup();
  }
}

// --- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  actions()->addAction(action, this, actionsShouldWait());
  return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions()->removeAction(action); }
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// --- timers -----------------------------------------------------------------

void Node::schedule(std::function<void(float)> cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  // Must be tested before wrapping: the wrapper is never empty, so the scheduler's own check would
  // let it through.
  if (!cb) return;
  // The callback may remove this node; keep it alive until the call returns.
  auto guarded = [this, cb = std::move(cb)](float dt) {
    RefPtr<Node> keep(this);
    cb(dt);
  };
  scheduler()->schedule(std::move(guarded), this, interval, repeat, delay, actionsShouldWait(), key);
}
void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
  schedule(std::move(cb), interval, kRepeatForever, 0, key);
}
// The scheduler counts repeats after the first call, so repeat 0 means a single one.
void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
  schedule(std::move(cb), 0, 0, delay, key);
}
void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

// Acts on this node alone; its children go on running.
void Node::pause() {
  _paused = true;
  _listenersPaused = true;
  actions()->pauseTarget(this);
  scheduler()->pauseTarget(this);
  dispatcher()->pauseEventListenersForTarget(this);
}

void Node::pauseActionsAndTimers() {
  // The flag, not the managers' entries, is what holds new work: the action
  // manager and the scheduler keep no entry for a node with nothing running.
  _paused = true;
  actions()->pauseTarget(this);
  scheduler()->pauseTarget(this);
}

// Also undoes pauseActionsAndTimers, since it clears both flags.
void Node::resume() {
  _paused = false;
  _listenersPaused = false;
  if (!_running) return;  // entering will start them
  actions()->resumeTarget(this);
  scheduler()->resumeTarget(this);
  dispatcher()->resumeEventListenersForTarget(this);
}

// --- coordinates ------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
  // Read from right to left: the anchor moves to the origin, then come scale, rotation and
  // position, so the node scales and turns about its anchor. With size 100 x 50, anchor (0.5, 0.5)
  // and position (200, 100), the local point (50, 25) lands on (200, 100).
  return AffineTransform::translation(_position.x, _position.y) * AffineTransform::rotation(_rotation) *
         AffineTransform::scale(_scaleX, _scaleY) *
         AffineTransform::translation(-_anchor.x * _contentSize.width, -_anchor.y * _contentSize.height);
}

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  // Parents multiply on the left, so the node's own transform applies first and the root's last.
  for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }
// The AR variants measure from the anchor point instead of the corner of the content box.
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }

// Covers the node's own content size in its parent's space; children reaching outside it are not
// counted.
Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

void Node::draw(DrawContext&) {}

}  // namespace kvt

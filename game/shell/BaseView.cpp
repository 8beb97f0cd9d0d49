/*
 * Gives views their touch listener, their hit tests, popup animations and node copies. onEnter
 * makes the listener that feeds the virtual touch handlers. A handler can pick a node with
 * clickFirstChildAt, confirm it with isLiftedOnClickNode and then take it with pressClickNode, in
 * that order, because the last call clears the click node. The hit tests and copy functions are
 * static and leave the nodes they are given unchanged.
 */
#include "shell/BaseView.h"

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/render/Image.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"
#include "kvt/time/Director.h"
#include "shell/EffectManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// Copies three levels below the root: children, grandchildren and
// great-grandchildren; `level` counts the level being copied.
void copyChildren(Node* from, Node* to, int level) {
  if (level > 3) return;
  for (Node* child : from->getChildren()) {
    Node* copy = BaseView::getAllChildCopy_child(child);
    to->addChild(copy);
    copyChildren(child, copy, level + 1);
  }
}
}  // namespace

BaseView::~BaseView() { dropTouchListener(); }

// createView calls this after the constructor has finished, so the virtual onRun reaches the
// derived view's override; a call from the BaseView constructor would not.
bool BaseView::init() {
  onRun();
  return true;
}

bool BaseView::onTouchBegan(Touch*, Event*) { return false; }
void BaseView::onTouchMoved(Touch*, Event*) {}
void BaseView::onTouchEnded(Touch*, Event*) {}
void BaseView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }
void BaseView::onRun() {}

EventListenerTouchOneByOne* BaseView::makeTouchListener() {
  return EventListenerTouchOneByOne::createFor(this);
}

// The handlers point at this view: a listener must never outlive it in the
// dispatcher.
void BaseView::dropTouchListener() {
  if (_touchListener && _touchListener->isRegistered()) dispatcher()->removeEventListener(_touchListener.get());
}

void BaseView::onEnter() {
  // A view that enters again gets a fresh listener; the one from its last
  // visit would otherwise wake up with it and see every touch twice.
  dropTouchListener();
  _touchListener = makeTouchListener();
  dispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
  Node::onEnter();
}

// The listener is left alone here: the next onEnter replaces it, or the destructor drops it.
void BaseView::onExit() { Node::onExit(); }

void BaseView::clearEvent(bool off) {
  // The setting belongs to the current listener. Before the first onEnter there is none and the
  // call does nothing, and the listener made on a later entry does not inherit it.
  if (_touchListener) _touchListener->setEnabled(!off);
}

// --- hit tests --------------------------------------------------------------

namespace {
// The tests shared by every hit test: the node itself visible and not fully
// transparent, and nothing above it hidden.
bool shownOnScreen(Node* node) {
  return node->isVisible() && node->getOpacity() != 0 && ScreenManager::getInstance()->getScreenNodeVisible(node);
}
// Bounding boxes and positions are expressed in the parent's space, so the world point has to be
// converted before it is compared with them. A node without a parent takes the point as it is.
Vec2 inParentSpace(Node* node, const Vec2& world) {
  return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}
}  // namespace

bool BaseView::clickFirstChildAt(Node* parent, const Vec2& point) {
  // Clearing first means a touch that hits nothing cannot leave the node of an earlier touch
  // behind. When children overlap, the first in child order wins.
  setClickNode(nullptr);
  if (!parent) return false;
  for (Node* c : parent->getChildren()) {
    if (getIsClickNode(c, point)) {
      setClickNode(c);
      return true;
    }
  }
  return false;
}

bool BaseView::isLiftedOnClickNode(const Vec2& point) const {
  Node* clicked = getClickNode();
  // The full test runs again, so a node hidden since the touch began no longer counts. A node
  // freed meanwhile reads as null through the weak reference.
  return clicked && getIsClickNode(clicked, point);
}

RefPtr<Node> BaseView::pressClickNode() {
  Node* node = getClickNode();
  if (!node) return {};
  // With the click node cleared, a second lift finds nothing and the same press is not handled
  // twice.
  setClickNode(nullptr);
  RefPtr<Node> keep(node);
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  return keep;
}

bool BaseView::getIsClickNode(Node* node, const Vec2& point) {
  if (!node || !shownOnScreen(node)) return false;
  if (node->getParent() && node->getParent()->getOpacity() == 0) return false;
  return node->getBoundingBox().containsPoint(inParentSpace(node, point));
}

bool BaseView::getIsClickNodeRect(Node* node, const Vec2& point, float size) {
  if (!node || !shownOnScreen(node)) return false;
  const float side = size * ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
  const Vec2 p = inParentSpace(node, point);
  // With size 40 and a screen scale of 1.5 the side is 60, so a touch at (100, 100) tests 70 to
  // 130 on both axes. A node whose box starts at x = 125 can be hit although the point itself lies
  // outside it.
  const Rect square(p.x - side / 2, p.y - side / 2, side, side);
  return node->getBoundingBox().intersectsRect(square);
}

bool BaseView::getIsClickNodeCircle(Node* node, const Vec2& point, float diameter) {
  if (!node || !shownOnScreen(node)) return false;
  const Vec2 d = inParentSpace(node, point) - node->getPosition();
  const float r = diameter * 0.5f;
  // Comparing squares avoids a square root. For diameter 100 the limit is 2500: an offset of (30,
  // 40) gives exactly 2500 and misses, while (30, 39) gives 2421 and hits.
  return d.x * d.x + d.y * d.y < r * r;
}

Node* BaseView::getYingZi(Node* node) {
  if (!node || !node->getParent()) return nullptr;
  for (Node* sibling : node->getParent()->getChildren())
    if (sibling->getName() == "yingzi" && sibling->getTag() == node->getTag()) return sibling;
  return nullptr;
}

// --- popups -----------------------------------------------------------------

void BaseView::addSUINode(BaseView* popup) {
  if (!popup) return;
  SoundManager::getInstance()->playEffect("caidanchu.mp3");
  addChild(popup, 0);
  Node* ui = popup->getUINode();
  if (!ui) {
    log("addSUINode: the popup has no UI node; it opens without its animation");
    return;
  }
  // Read the scale before it is set to 0, because it is the animation's target: a UI node at 0.8
  // by 0.6 grows back to those two values.
  const float sx = ui->getScaleX(), sy = ui->getScaleY();
  ui->setScale(0);
  ui->runAction(EaseBackOut::create(ScaleTo::create(0.5, sx, sy)));
}

void BaseView::removeSUINode(BaseView* popup, std::function<void()> callback) {
  if (!popup) return;
  SoundManager::getInstance()->playEffect("caidantui.mp3");
  popup->clearEvent(true);
  // The closure runs half a second later and the popup may be gone by then, so it is held weakly
  // and looked up again after the callback, which may itself have removed it. The callback runs
  // before removeFromParent, while the popup is normally still attached.
  WeakRef<BaseView> weak(popup);
  auto finish = CallFunc::create([weak, callback = std::move(callback)] {
    if (callback) callback();
    if (BaseView* p = weak.get()) p->removeFromParent();
  });
  Node* ui = popup->getUINode();
  if (ui) {
    ui->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5, 0.0f)), finish));
  } else {
    log("removeSUINode: the popup has no UI node; it closes without its animation");
    // Without a UI node the popup itself runs the wait, so the callback comes after the same 0.5 s
    // in both branches.
    popup->runAction(Sequence::create(DelayTime::create(0.5), finish));
  }
  if (Node* gray = popup->getChildByName("grayLayer")) gray->runAction(FadeTo::create(0.5, 0));
}

void BaseView::addGrayLayer() {
  Sprite* gray = Sprite::create("common/hui.png");
  if (!gray) return;  // the sprite logged the missing image
  const Size win = Director::getInstance()->getWinSize();
  const Size img = gray->getContentSize();
  gray->setName("grayLayer");
  gray->setPosition(win.width / 2, win.height / 2);
  // A window 1280 wide and an image 64 wide give a scale of 1280 / 64 * 3 = 60, so the sprite is
  // 3840 wide and reaches one window width past each side. An image without size skips the
  // division.
  if (img.width > 0 && img.height > 0) gray->setScale(win.width / img.width * 3, win.height / img.height * 3);
  gray->setOpacity(0);
  addChild(gray);
  gray->runAction(FadeTo::create(0.5, 255));
}

void BaseView::removeGrayLayer() { removeChildByName("grayLayer"); }

// --- node copy --------------------------------------------------------------

Sprite* BaseView::getAllChildCopy(Node* node) {
  if (!node) return nullptr;
  auto* sprite = dynamic_cast<Sprite*>(node);
  // A node that is not a sprite, or a sprite without a texture, becomes an empty sprite that still
  // carries the size and scale for the copied children.
  Sprite* copy = sprite && sprite->getTexture() ? Sprite::createWithTexture(sprite->getTexture()) : Sprite::create();
  copy->setContentSize(node->getContentSize());
  copy->setScale(node->getScaleX(), node->getScaleY());
  copyChildren(node, copy, 1);
  return copy;
}

Node* BaseView::getAllChildCopy_child(Node* node) {
  if (!node) return nullptr;
  Node* copy = nullptr;
  if (auto* sprite = dynamic_cast<Sprite*>(node)) {
    copy = Sprite::createWithTexture(sprite->getTexture());
    copy->setAnchorPoint(node->getAnchorPoint());
  } else if (auto* target = dynamic_cast<RenderTexture*>(node)) {
    // A snapshot of what the canvas holds now: later drawing on it must not
    // change the drag image.
    copy = Sprite::createWithTexture(Texture::createWithImage(target->newImage()));
    // The canvas is shown through its inner sprite, so the anchor is taken from there and not from
    // the RenderTexture node.
    if (target->getSprite()) copy->setAnchorPoint(target->getSprite()->getAnchorPoint());
  } else {
    copy = Node::create();
    copy->setAnchorPoint(node->getAnchorPoint());
    copy->setContentSize(node->getContentSize());
  }
  // These properties apply to all three kinds of copy. Children are not handled here; copyChildren
  // walks the levels and calls this function once per node.
  copy->setName(node->getName());
  copy->setVisible(node->isVisible());
  copy->setOpacity(node->getOpacity());
  copy->setScale(node->getScaleX(), node->getScaleY());
  copy->setPosition(node->getPosition());
  return copy;
}

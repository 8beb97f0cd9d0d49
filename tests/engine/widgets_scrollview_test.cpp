/*
 * Checks how a scroll view bounds, animates and clips its content offset and which touches it
 * accepts. The offset is the place of the content relative to the view: it runs from view size
 * minus scaled content size up to zero, so scrolling means negative values. The drag tests call
 * the view's touch methods directly with its own listener switched off, and the last test goes
 * through the dispatcher instead. Animations move only when a test advances the Director.
 */
#include <gtest/gtest.h>

#include <functional>

#include "kvt/base/Ref.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/input/Touch.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/ScrollView.h"

using namespace kvt;

namespace {

struct Counter : ScrollViewDelegate {
  int scrolled = 0, zoomed = 0;
  void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
  void scrollViewDidZoom(ScrollView*) override { ++zoomed; }
};

// Keeps one touch alive from begin to end, as the view works out a drag from how that touch moved.
struct Finger {
  RefPtr<Touch> touch;
  Event event;
  Finger(int id, Vec2 p) : touch(Touch::create(id, p)) {}
  bool began(ScrollView* v) { return v->onTouchBegan(touch.get(), &event); }
  void moveBy(ScrollView* v, Vec2 d) {
    // The touch must have its new location before the view is told, or the view would see no
    // movement.
    touch->moveTo(touch->getLocation() + d);
    v->onTouchMoved(touch.get(), &event);
  }
  void ended(ScrollView* v) { v->onTouchEnded(touch.get(), &event); }
};

// A 300 x 200 view at world (100, 100) onto 1000 x 800 of content.
class ScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->setWindowSize(Size(720, 1280));
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    parent = Node::create();
    scene->addChild(parent);
    view = ScrollView::create(Size(300, 200));
    view->setPosition(100, 100);
    view->setContentSize(Size(1000, 800));
    view->setTouchEnabled(false);
    // The view is given the address of a fixture member, which is still there when TearDown ends
    // the Director.
    view->setDelegate(&counter);
    parent->addChild(view);
  }
  void TearDown() override { Director::getInstance()->end(); }

  Scene* scene = nullptr;
  Node* parent = nullptr;
  ScrollView* view = nullptr;
  Counter counter;
};

TEST_F(ScrollViewTest, OffsetBoundsFollowContentSizeAndScale) {
  struct Case {
    Size content;
    float scale;
    Vec2 min;
  };
  // The minimum is view minus scaled content: 300 - 1000 = -700 and 200 - 800 = -600; at half
  // scale 300 - 500 = -200 and 200 - 400 = -200. Content smaller than the view gives a positive
  // minimum, 300 - 100 = 200, which then lies above the maximum of zero.
  const Case cases[] = {
      {{1000, 800}, 1.0f, {-700, -600}},
      {{1000, 800}, 0.5f, {-200, -200}},
      {{100, 100}, 1.0f, {200, 100}},  // smaller than the view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.content.width << "x" << c.content.height << " at " << c.scale);
    view->setContentSize(c.content);
    view->setZoomScale(c.scale);
    // Through a ScrollView pointer this reports the content; the same call through a Node pointer
    // further down reports the view's box.
    EXPECT_EQ(view->getContentSize(), c.content);
    EXPECT_EQ(view->getMinContainerOffset(), c.min);
    EXPECT_EQ(view->getMaxContainerOffset(), Vec2(0, 0));
  }
  // One notice for each setZoomScale call; changing the content size sends none.
  EXPECT_EQ(counter.zoomed, 3);
  // As a node the view's box stays the view.
  EXPECT_EQ(static_cast<Node*>(view)->getContentSize(), Size(300, 200));
  EXPECT_EQ(view->getViewRect(), Rect(100, 100, 300, 200));
  Rect clip;
  // The clip box is in the view's own space and so starts at zero, unlike the view rectangle
  // above, which includes the position.
  ASSERT_TRUE(static_cast<Node*>(view)->getClipRect(clip));
  EXPECT_EQ(clip, Rect(0, 0, 300, 200));
  view->setClippingToBounds(false);
  EXPECT_FALSE(static_cast<Node*>(view)->getClipRect(clip));
}

TEST_F(ScrollViewTest, WithoutBounceTheOffsetIsAlwaysClamped) {
  view->setBounceable(false);
  // Each axis is held on its own: 50 is above the maximum and becomes 0, -900 is below the minimum
  // and becomes -600.
  view->setContentOffset(Vec2(50, -900));
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
  view->setContentOffset(Vec2(-10, -20));
  Finger f(1, {200, 200});
  ASSERT_TRUE(f.began(view));
  // From (-10, -20) this would reach (-2010, 480), which is cut to (-700, 0).
  f.moveBy(view, {-2000, 500});
  EXPECT_EQ(view->getContentOffset(), Vec2(-700, 0));
  f.ended(view);
  // The target of an animation is clamped too, so it ends at zero and not at 400.
  view->setContentOffsetInDuration(Vec2(400, 400), 0.3f);
  Director::getInstance()->advance(0.3);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  // A content that shrinks pulls the offset back in at once.
  view->setContentOffset(Vec2(-700, -600));
  view->setContentSize(Size(500, 300));
  EXPECT_EQ(view->getContentOffset(), Vec2(-200, -100));
}

TEST_F(ScrollViewTest, WithBounceADragOvershootsAndRelaxesBackAfterRelease) {
  view->setBounceable(true);
  view->setContentOffset(Vec2(0, -100));
  Finger f(1, {200, 200});
  ASSERT_TRUE(f.began(view));
  // -100 + 150 = 50, which is 50 past the maximum of zero.
  f.moveBy(view, {0, 150});
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 50)) << "overshoot while the finger is down";
  Director::getInstance()->advance(0.5);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 50)) << "no relaxing while dragging";
  f.ended(view);
  // The release starts the way back but moves nothing yet; that takes a frame.
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 50));

  // Read after the release, so the notices sent during the drag do not count.
  const int before = counter.scrolled;
  Director::getInstance()->advance(ScrollView::kRelaxDuration / 2);
  const float mid = view->getContentOffset().y;
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 50);
  Director::getInstance()->advance(ScrollView::kRelaxDuration / 2);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  EXPECT_FALSE(view->isAnimatingContentOffset());
  // One notice per frame of the relaxing.
  EXPECT_EQ(counter.scrolled - before, 12);

  // A release inside the bounds leaves the offset where it is.
  Finger g(2, {200, 200});
  ASSERT_TRUE(g.began(view));
  // Starts from zero and ends at -30, well within -600 to 0, so there is nothing to relax.
  g.moveBy(view, {0, -30});
  g.ended(view);
  Director::getInstance()->advance(0.5);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -30));
}

TEST_F(ScrollViewTest, TouchBeganNeedsEveryAncestorVisibleAndAPointInTheView) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    Vec2 at;
    bool accepted;
  };
  // The view reaches from (100, 100) to (400, 300) and its edges belong to it, so x 400 is
  // accepted and 401 is not.
  const Case cases[] = {
      {"visible, inside", [] {}, {250, 150}, true},
      {"on the edge", [] {}, {400, 300}, true},
      {"outside", [] {}, {401, 150}, false},
      {"view hidden", [this] { view->setVisible(false); }, {250, 150}, false},
      {"parent hidden", [this] { parent->setVisible(false); }, {250, 150}, false},
      {"scene hidden", [this] { scene->setVisible(false); }, {250, 150}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case, as the three nodes are shared by them all.
    view->setVisible(true);
    parent->setVisible(true);
    scene->setVisible(true);
    c.setup();
    Finger f(1, c.at);
    EXPECT_EQ(f.began(view), c.accepted);
    EXPECT_EQ(view->isDragging(), c.accepted);
    // Sent after a refused begin as well, which the view has to bear; after an accepted one it
    // ends the drag before the next case.
    f.ended(view);
  }
}

TEST_F(ScrollViewTest, DirectionLimitsTheScrollAxis) {
  struct Case {
    ScrollView::Direction dir;
    Vec2 expected;
  };
  // Each drag starts at (-100, -100) and moves by (-40, 40); a locked axis keeps its -100. With
  // NONE the touch is still accepted but moves nothing.
  const Case cases[] = {
      {ScrollView::Direction::VERTICAL, {-100, -60}},
      {ScrollView::Direction::HORIZONTAL, {-140, -100}},
      {ScrollView::Direction::BOTH, {-140, -60}},
      {ScrollView::Direction::NONE, {-100, -100}},
  };
  for (const Case& c : cases) {
    view->setDirection(c.dir);
    view->setContentOffset(Vec2(-100, -100));
    Finger f(1, {200, 200});
    ASSERT_TRUE(f.began(view));
    f.moveBy(view, {-40, 40});
    f.ended(view);
    EXPECT_EQ(view->getContentOffset(), c.expected) << static_cast<int>(c.dir);
  }
}

TEST_F(ScrollViewTest, OwnListenerFollowsTouchEnabledAndSwallowing) {
  auto* dispatcher = Director::getInstance()->getEventDispatcher();
  int lowerBegan = 0;
  auto* lower = EventListenerTouchOneByOne::create();
  lower->onTouchBegan = [&](Touch*, Event*) { ++lowerBegan; return true; };
  // Comes after listeners tied to nodes, so it hears a touch only if the view left it or did not
  // swallow it.
  dispatcher->addEventListenerWithFixedPriority(lower, 1);
  auto drag = [&](int id) {
    dispatcher->touchBegan(id, {200, 200});
    dispatcher->touchMoved(id, {200, 230});
    dispatcher->touchEnded(id, {200, 230});
  };

  // Far from both bounds, so every drag of 30 shows in full and none is cut short.
  view->setContentOffset(Vec2(0, -300));
  drag(1);  // touch disabled: no listener of the view
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
  EXPECT_EQ(lowerBegan, 1);

  view->setTouchEnabled(true);
  drag(2);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -270));
  EXPECT_EQ(lowerBegan, 1) << "swallowed";

  // Applies to the listener already in place: the view still scrolls, and the lower listener now
  // hears the touch too.
  view->setSwallowTouches(false);
  drag(3);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -240));
  EXPECT_EQ(lowerBegan, 2);

  // Leaving the scene drops the listener; coming back brings it again.
  RefPtr<ScrollView> keep(view);
  view->removeFromParent();
  drag(4);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -240));
  parent->addChild(view);
  // Moves by 30 and not 60, so coming back added a single listener.
  drag(5);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -210));
}

}  // namespace

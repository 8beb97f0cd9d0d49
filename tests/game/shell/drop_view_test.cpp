// The drag view: the floating image on EffectLayer ("drop_view"), what stays
// visible while it is dragged, its pop and its flight back, the touch block
// while it exists, the streak, and a drag cancelled at once.
#include <gtest/gtest.h>

#include <string>

#include "kvt/input/Touch.h"
#include "kvt/render/MotionStreak.h"
#include "kvt/render/Sprite.h"
#include "shell/DropView.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// A screen with one draggable sprite (tag 1) and its shadow, dragging it as
// the options say.
class Dragger : public DropView {
 public:
  static Dragger* create() { return createView<Dragger>(); }
  // These options are read when a touch begins, so a test can set them after SetUp but must do so
  // before its touchDown.
  std::string file;
  bool keepVisible = false, streak = false;
  // Counts every touch that reaches this view, even one that misses the sprite, so an unchanged
  // count means the touch was taken elsewhere.
  int began = 0;
  Sprite* thing = nullptr;
  Sprite* shadow = nullptr;

  void onRun() override {
    thing = Sprite::create("PNG/guanqia/lajitong.png");
    thing->setTag(1);
    thing->setPosition(Vec2(360, 640));
    addChild(thing);
    shadow = Sprite::create("PNG/guanqia/zhangjie_1/panzi.png");
    // The shadow is never handed to the drag calls; it carries this name and the same tag as the
    // sprite, and the tests expect it to hide and return with it.
    shadow->setName("yingzi");
    shadow->setTag(1);
    shadow->setPosition(Vec2(360, 600));
    addChild(shadow);
  }
  bool onTouchBegan(Touch* t, Event*) override {
    ++began;
    if (!getIsClickNode(thing, t->getLocation())) return false;
    // The node has to be set first, because onDropBegin is not told which node is dragged.
    setDropNode(thing);
    onDropBegin(t, file, keepVisible, 0, 1.2f, streak);
    return true;
  }
  void onTouchMoved(Touch* t, Event*) override {
    // After a cancelled drag the drop node is null, so later moves and the lifted finger do
    // nothing.
    if (getDropNode()) onDropMove(t);
  }
  void onTouchEnded(Touch* t, Event*) override {
    if (getDropNode()) onDropEnd(t, false);
  }

 protected:
  Dragger() = default;
  // The constructor is protected; this lets BaseView's code build a Dragger.
  friend class BaseView;
};

class Drop : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    ASSERT_TRUE(h.boot());
    view = Dragger::create();
    MainLayer::getInstance()->addUINode(view);
  }
  // Looks the image up afresh on each call and gives null when there is none, so tests can ask
  // after it has been deleted.
  static Sprite* image() { return dynamic_cast<Sprite*>(EffectLayer::getInstance()->getChildByName("drop_view")); }
  static int streaks() {
    int n = 0;
    for (Node* c : EffectLayer::getInstance()->getChildren()) n += dynamic_cast<MotionStreak*>(c) ? 1 : 0;
    return n;
  }
  const Vec2 home{360, 640};
  GameHarness h;
  Dragger* view = nullptr;
};

TEST_F(Drop, ADraggedNodeHidesWithItsShadowAndBothReturnWithTheImage) {
  h.touchDown(1, home);
  Sprite* img = image();
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->getAnchorPoint(), Vec2(0.8f, 0.2f));
  EXPECT_EQ(img->getLocalZOrder(), 100);
  EXPECT_FLOAT_EQ(img->getRotation(), 30);
  // The fitted scale for the 680 x 1210 design size. The image starts at 0.8 of it and pops to 1.2
  // of it, the factor Dragger passes to onDropBegin.
  const float m = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
  EXPECT_NEAR(img->getScale(), 0.8f * m, 0.001f);
  EXPECT_FALSE(view->thing->isVisible());
  EXPECT_FALSE(view->shadow->isVisible());
  h.touchMove(1, Vec2(200, 300));
  h.advance(0.6);
  EXPECT_EQ(img->getPosition(), EffectLayer::getInstance()->convertToNodeSpace(Vec2(200, 300)));
  EXPECT_NEAR(img->getScale(), 1.2f * m, 0.001f) << "popped to 120 % of the fitted size";
  EXPECT_NEAR(img->getRotation(), 0, 0.01f);
  h.touchUp(1, Vec2(200, 300));
  // The flight home is still under way at 0.25 s and over by 0.35 s. The node stays hidden until
  // then, so the image and the original are never seen together.
  h.advance(0.25);
  EXPECT_FALSE(view->thing->isVisible());
  EXPECT_NE(image(), nullptr) << "still flying back";
  h.advance(0.1);
  EXPECT_EQ(image(), nullptr);
  EXPECT_TRUE(view->thing->isVisible());
  EXPECT_TRUE(view->shadow->isVisible());
  EXPECT_EQ(view->getDropNode(), nullptr);
}

TEST_F(Drop, ABottleWithItsOwnImageStaysOnItsStand) {
  view->file = "PNG/guanqia/zhangjie_4/jiemojiang.png";
  view->keepVisible = true;
  h.touchDown(1, home);
  ASSERT_NE(image(), nullptr);
  EXPECT_EQ(image()->getResourceName(), view->file);
  EXPECT_TRUE(view->thing->isVisible());
  EXPECT_TRUE(view->shadow->isVisible());
  h.touchUp(1, home);
}

TEST_F(Drop, ATransparentNodesImageLeavesToTheLeftFadingAndTheTouchesStayBlocked) {
  h.touchDown(1, home);
  h.touchMove(1, Vec2(500, 500));
  h.frames(1);
  // Opacity is changed during the drag, before the finger lifts, because a transparent node sends
  // its image off to the left instead of home.
  view->thing->setOpacity(0);  // used meanwhile
  Sprite* img = image();
  const float startX = img->getPositionX();
  h.touchUp(1, Vec2(500, 500));
  const int began = view->began;
  h.advance(0.15);
  h.tap(home, 2);  // swallowed by EffectLayer while the image exists
  EXPECT_EQ(view->began, began);
  // Holds a reference, so the image can still be asked for its parent after it has left the layer.
  RefPtr<Sprite> keep(img);
  float lastX = img->getPositionX();
  int lastOpacity = img->getOpacity();
  // Values are stored before each frame, so they end up as the last ones seen while the image was
  // still on the layer. That may be a frame short of the end, hence the wide tolerances; the limit
  // of 30 stops the loop if the image never leaves.
  for (int i = 0; i < 30 && img->getParent(); ++i) {
    lastX = img->getPositionX();
    lastOpacity = img->getOpacity();
    h.frames(1);
  }
  EXPECT_EQ(img->getParent(), nullptr);
  EXPECT_NEAR(lastX, startX - 720, 50) << "one window width to the left";
  EXPECT_NEAR(lastOpacity, 100, 15);
  h.tap(home, 2);
  EXPECT_EQ(view->began, began + 1) << "touches come through again";
}

TEST_F(Drop, ANewStreakReplacesTheOldOne) {
  view->streak = true;
  h.touchDown(1, home);
  EXPECT_EQ(streaks(), 1);
  // The call without a touch must also leave the running streak alone, so the count stays at one.
  view->onDropBegin(nullptr, "", false, 0, 1.2f, true);  // no touch: nothing starts
  EXPECT_EQ(streaks(), 1);
  RefPtr<Touch> t(Touch::create(3, home));
  view->setDropNode(view->thing);
  view->onDropBegin(t.get(), "", false, 0, 1.2f, true);
  EXPECT_EQ(streaks(), 1) << "the previous streak went";
  h.touchUp(1, home);
  // The streak goes as the finger lifts, without waiting for the image to fly back.
  EXPECT_EQ(streaks(), 0);
}

TEST_F(Drop, ACancelledDragRemovesTheImageAndShowsTheNodeAtOnce) {
  h.touchDown(1, home);
  ASSERT_NE(image(), nullptr);
  // Unlike a lifted finger, cancelling needs no time on the clock: image, node, shadow and drop
  // node are checked straight after the call.
  view->cancelDrop();
  EXPECT_EQ(image(), nullptr);
  EXPECT_TRUE(view->thing->isVisible());
  EXPECT_TRUE(view->shadow->isVisible());
  EXPECT_EQ(view->getDropNode(), nullptr);
  h.touchUp(1, home);  // the lifted finger ends nothing
  // Longer than a flight home takes, so a leftover animation that still touched the node would
  // show here.
  h.advance(0.5);
  EXPECT_TRUE(view->thing->isVisible());
}

}  // namespace

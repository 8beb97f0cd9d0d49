// Loading bars, draw nodes and motion streaks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render_support.h"
#include "kvt/base/Log.h"
#include "kvt/render/DrawNode.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/MotionStreak.h"
#include "kvt/render/Renderer.h"
#include "kvt/scene/Scene.h"

using namespace kvt;
using namespace kvt::test;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

// Lit pixels on row y between x0 and x1.
int litColumns(const Image* frame, int y, int x0, int x1) {
  // Only the red channel is read, so this suits white bars on black. x1 is exclusive, and `at`
  // counts y upwards from the bottom row.
  int lit = 0;
  for (int x = x0; x < x1; ++x) lit += at(frame, x, y).r > 128 ? 1 : 0;
  return lit;
}

}  // namespace

using LoadingBarTest = RenderTest;

// The stored percent must come back unclamped, such as 150 or -5, while the drawn width stays
// within 0 to 100 columns. The bar is 100 wide, so one percent is one column.
TEST_F(LoadingBarTest, KeepsTheRawPercentAndClampsOnlyToDraw) {
  struct Case {
    float percent;
    LoadingBar::Direction direction;
    int lit;          // of the bar's 100 columns
    bool fromLeft;    // the lit part touches the left end
  } cases[] = {
      {50, LoadingBar::Direction::LEFT, 50, true},
      {150, LoadingBar::Direction::LEFT, 100, true},
      {102.5f, LoadingBar::Direction::LEFT, 100, true},
      {-5, LoadingBar::Direction::LEFT, 0, true},
      {0, LoadingBar::Direction::LEFT, 0, true},
      {25, LoadingBar::Direction::RIGHT, 25, false},
      {100, LoadingBar::Direction::RIGHT, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    LoadingBar* bar = LoadingBar::create();
    bar->setTexture(solidTexture(100, 10, kWhite));
    bar->setDirection(c.direction);
    bar->setPercent(c.percent);
    EXPECT_EQ(bar->getPercent(), c.percent);
    EXPECT_EQ(bar->getContentSize(), Size(100, 10));
    bar->setPosition(70, 10);  // centred: covers x 20..120
    Image* frame = Renderer::render(bar, Size(140, 20));
    // Counting across the whole 140 pixel window, not just the bar's span, also catches pixels
    // drawn outside x 20..120.
    EXPECT_EQ(litColumns(frame, 10, 0, 140), c.lit);
    // A full or empty bar looks the same at both ends, so direction is tested only in between. At
    // 25 percent from the right, x 95..120 is lit: column 20 is dark and 119 is lit.
    if (c.lit > 0 && c.lit < 100) {
      EXPECT_EQ(at(frame, 20, 10).r > 128, c.fromLeft);
      EXPECT_EQ(at(frame, 119, 10).r > 128, !c.fromLeft);
    }
  }
}

TEST_F(LoadingBarTest, FromFileTakesTheImageSizeAndAMissingFileStillGivesABar) {
  LoadingBar* bar = LoadingBar::create("test/wide.png", 40);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getContentSize(), Size(200, 80));
  EXPECT_EQ(bar->getPercent(), 40);
  EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
  LogCapture logs;
  // Unlike Sprite::create, which returns null for a missing file, the bar is still made and keeps
  // its percent, but has no texture.
  LoadingBar* lost = LoadingBar::create("test/lost_bar.png", 10);
  ASSERT_NE(lost, nullptr);
  EXPECT_TRUE(logs.contains("test/lost_bar.png"));
  EXPECT_EQ(lost->getTexture(), nullptr);
  EXPECT_EQ(lost->getPercent(), 10);
}

using DrawNodeTest = RenderTest;

TEST_F(DrawNodeTest, DrawsItsShapesAndForgetsThemOnClear) {
  DrawNode* node = DrawNode::create();
  // The offset separates local from world coordinates: every shape below lands 10 further right
  // and up than its own numbers say.
  node->setPosition(10, 10);
  node->setLineWidth(4);
  node->drawLine(Vec2(0, 10), Vec2(60, 10), Color4F{1, 0, 0, 1});
  node->drawSolidRect(Vec2(0, 30), Vec2(20, 40), Color4F{0, 1, 0, 1});
  node->drawDot(Vec2(50, 50), 5, Color4F{0, 0, 1, 0.5f});
  node->drawSegment(Vec2(0, 60), Vec2(40, 60), 3, Color4F{1, 1, 1, 1});

  Image* frame = Renderer::render(node, Size(80, 80));
  // The line's centre is at local y 10, world y 20, so a width of 4 covers 18..22. Rows 19 and 20
  // lie on either side of the centre, and row 23 is just past the edge.
  EXPECT_TRUE(near(at(frame, 40, 19), Color4B{255, 0, 0, 255})) << "a 4-wide line around world y 20";
  EXPECT_TRUE(near(at(frame, 40, 20), Color4B{255, 0, 0, 255}));
  EXPECT_TRUE(near(at(frame, 40, 23), Color4B{0, 0, 0, 255}));
  EXPECT_TRUE(near(at(frame, 15, 45), Color4B{0, 255, 0, 255}));
  // Half of 255 over black gives about 128, while the frame's own alpha stays 255.
  EXPECT_TRUE(near(at(frame, 60, 60), Color4B{0, 0, 128, 255})) << "half-transparent blue dot";
  // The segment starts at world x 10 with radius 3, so its cap reaches back to x 7 and fully
  // covers pixel 8.
  EXPECT_TRUE(near(at(frame, 8, 70), Color4B{255, 255, 255, 255})) << "round end reaches past the start";

  node->clear();
  EXPECT_EQ(node->getShapeCount(), 0u);
  EXPECT_TRUE(inkBox(Renderer::render(node, Size(80, 80))).empty());
}

TEST_F(DrawNodeTest, ShapesFollowTheNodeTransformAndOpacity) {
  DrawNode* node = DrawNode::create();
  node->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F{1, 1, 1, 1});
  // Scaled by 2 from (20, 20), the 10 x 10 square covers 20..40, so pixel 38 is inside and 41
  // outside. Opacity 51 is a fifth of 255, which turns white into 51 over black.
  node->setPosition(20, 20);
  node->setScale(2);
  node->setOpacity(51);
  Image* frame = Renderer::render(node, Size(50, 50));
  EXPECT_TRUE(near(at(frame, 38, 38), Color4B{51, 51, 51, 255}));
  EXPECT_TRUE(near(at(frame, 41, 41), Color4B{0, 0, 0, 255}));
}

// Streaks record points only while they are in a running scene, so SetUp starts one and `sweep`
// then drives the director frame by frame.
class MotionStreakTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Director::getInstance()->setWindowSize(Size(200, 100));
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
  }
  // Moves the streak from x0 to x1 along y = 50 over `frames` frames.
  void sweep(MotionStreak* streak, float x0, float x1, int frames) {
    // The bound is inclusive, so the streak ends exactly on x1 and the director steps frames + 1
    // times. `frames` must not be 0, since it divides.
    for (int i = 0; i <= frames; ++i) {
      // The position is set before the step so that the frame samples it. The product is a float,
      // so dividing by `frames` keeps fractions.
      streak->setPosition(x0 + (x1 - x0) * i / frames, 50);
      Director::getInstance()->step(1.0 / 60);
    }
  }
  Scene* scene_ = nullptr;
};

TEST_F(MotionStreakTest, RecordsItsPathAndFadesItOut) {
  MotionStreak* streak = MotionStreak::create(1.0f, 1.0f, 10, Color3B{255, 255, 255}, "");
  scene_->addChild(streak);
  sweep(streak, 20, 180, 40);  // 4 px a frame over 2/3 s
  // The 41 steps take about 0.68 s, less than the 1 s fade, and each 4 px move exceeds the 1 px
  // minimum, so no point should have expired or been skipped. 30 leaves slack.
  ASSERT_GE(streak->getPoints().size(), 30u);
  EXPECT_NEAR(streak->getPoints().back().world.x, 180, 0.01);

  Image* frame = Renderer::render(scene_, Size(200, 100));
  const Box ink = inkBox(frame);
  ASSERT_FALSE(ink.empty());
  EXPECT_LE(ink.height(), 12) << "a strip 10 wide";
  // The streak passed x 170 about 2.5 frames before the end, but x 40 some 35 frames before, so
  // the tail has faded much longer.
  EXPECT_GT(at(frame, 170, 50).r, at(frame, 40, 50).r) << "the head is brighter than the tail";
  EXPECT_GT(at(frame, 170, 50).r, 200);

  // Standing still: the trail is gone after the fade time.
  Director::getInstance()->advance(1.1);
  // One point may remain for the resting position, but a strip needs two, so nothing is drawn.
  EXPECT_LE(streak->getPoints().size(), 1u);
  EXPECT_TRUE(inkBox(Renderer::render(scene_, Size(200, 100))).empty());
}

TEST_F(MotionStreakTest, PointsCloserThanTheMinimumSegmentAreSkipped) {
  // The 2 s fade outlasts the sweep's 0.68 s, so only the 10 px minimum segment can keep the count
  // down.
  MotionStreak* streak = MotionStreak::create(2.0f, 10.0f, 4, Color3B{255, 0, 0}, "");
  scene_->addChild(streak);
  sweep(streak, 0, 40, 40);  // 1 px a frame
  EXPECT_EQ(streak->getPoints().size(), 5u);  // 0, 10, 20, 30, 40
}

TEST_F(MotionStreakTest, ATexturedStreakShowsTheTextureTinted) {
  Texture* stripes = makeTexture(8, 8, [](int x, int) {
    return x >= 2 && x < 6 ? Color4B{255, 255, 255, 255} : Color4B{255, 255, 255, 0};
  });
  MotionStreak* streak = MotionStreak::create(1.0f, 1.0f, 16, Color3B{0, 0, 255}, stripes);
  scene_->addChild(streak);
  sweep(streak, 20, 180, 20);
  Image* frame = Renderer::render(scene_, Size(200, 100));
  const Color4B middle = at(frame, 160, 50);
  EXPECT_GT(middle.b, 150);
  EXPECT_EQ(middle.r, 0);
  // The texture's width spans the 16 px strip, y 42..58, at 2 px a column. Opaque columns 2 to 5
  // cover y 46..54, so y 50 shows blue and y 56 falls in the clear margin.
  EXPECT_LT(at(frame, 160, 56).b, 40) << "the texture's transparent edge";
}

TEST_F(MotionStreakTest, RecordsNothingWhileNotRunning) {
  MotionStreak* streak = MotionStreak::create(1.0f, 1.0f, 10, Color3B{255, 255, 255}, "");
  RefPtr<Node> offstage(Node::create());  // outlives the frames' pool drains
  offstage->addChild(streak);
  // The director does step the running scene here, but the streak hangs under a node outside it,
  // so moving it must leave no points.
  sweep(streak, 20, 180, 10);
  EXPECT_TRUE(streak->getPoints().empty());
  LogCapture logs;
  MotionStreak::create(1.0f, 1.0f, 10, Color3B{255, 255, 255}, "test/no_streak.png");
  EXPECT_TRUE(logs.contains("test/no_streak.png"));
}

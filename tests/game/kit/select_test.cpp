// The select-and-transform frame through real touches: placement, clockwise
// turning from the rotation a gesture began with, scaling with its limits and
// degenerate axes, the tap that closes, moving and deleting with the full
// frame, and one frame at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/SelectOperateManager.h"
#include "kit/SelectOperateView.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// A 100 x 60 sticker centred at (360, 640) on a holder at the world origin,
// drawn above the game's layers so the frame gets the touches first.
class Select : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    ASSERT_TRUE(h.boot());
    h.advance(0.5);
    holder = Node::create();
    GameHarness::scene()->addChild(holder, 100);
    node = makeSticker();
    m = SelectOperateManager::getInstance();
  }
  Node* makeSticker() {
    Node* n = Node::create();
    n->setContentSize(Size(100, 60));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(kCentre);
    holder->addChild(n);
    return n;
  }
  // One gesture: down, the moves, up.
  void gesture(std::initializer_list<Vec2> points) {
    auto it = points.begin();
    h.touchDown(1, *it);
    Vec2 last = *it;
    for (++it; it != points.end(); ++it) {
      h.touchMove(1, *it);
      last = *it;
      h.frames(1);
    }
    h.touchUp(1, last);
    h.frames(1);
  }
  static Vec2 around(float dx, float dy) { return kCentre + Vec2(dx, dy); }

  static constexpr Vec2 kCentre{360, 640};
  GameHarness h;
  Node* holder = nullptr;
  Node* node = nullptr;
  SelectOperateManager* m = nullptr;
};

TEST_F(Select, FramesTheNodeWithTenUnitsToSpare) {
  m->addSelectOperateNoMove(node);
  SelectOperateNoMoveView* frame = m->getSelectOperateNoMove();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getParent(), node);
  EXPECT_EQ(frame->getPosition(), Vec2(50, 30));
  EXPECT_EQ(frame->getContentSize(), Size(120, 120));  // the handle picture's
  EXPECT_FLOAT_EQ(frame->getScale(), 110.f / 120.f);
  EXPECT_EQ(frame->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(Select, TurnsClockwiseFromTheRotationTheGestureBeganWith) {
  m->addSelectOperateNoMove(node);
  // Right of the node, then straight above it: 270 degrees clockwise.
  gesture({around(100, 0), around(50, 80), around(0, 100)});
  EXPECT_NEAR(node->getRotation(), 270, 1e-3);
  ASSERT_NE(m->getSelectOperateNoMove(), nullptr) << "not a tap: the frame stays";

  node->setRotation(0);
  // Right, then straight below: 90; a second gesture the same way adds 90
  // more rather than starting again from 0.
  gesture({around(100, 0), around(0, -100)});
  EXPECT_NEAR(node->getRotation(), 90, 1e-3);
  gesture({around(100, 0), around(0, -100)});
  EXPECT_NEAR(node->getRotation(), 180, 1e-3);
}

TEST_F(Select, ScalesByTheFingersDistanceWithinItsLimits) {
  struct Case {
    const char* label;
    Vec2 from, to;
    float start, scale;
  };
  const Case cases[] = {
      {"twice as far: double", around(50, 0), around(100, 0), 1, 2},
      {"four times as far: held at 2", around(50, 0), around(200, 0), 1, 2},
      {"half as far from 1.5", around(0, 40), around(0, 20), 1.5f, 0.75f},
      {"nearly onto the node: held at 0.5", around(50, 0), around(5, 0), 1, 0.5f},
      {"the larger axis ratio wins", around(40, 40), around(60, 120), 1, 2},
      // The start lies on the node's vertical line: x is left out, y alone.
      {"x began on the node's line", around(0, 60), around(35, 90), 1, 1.5f},
      {"y began less than one unit off", around(50, 0.5f), around(75, 30), 1, 1.5f},
      {"both axes began on the node: the scale stays", around(0.3f, -0.4f), around(80, 90), 1.25f, 1.25f},
  };
  for (const Case& c : cases) {
    node->setScale(c.start);
    node->setRotation(0);
    const float s = SelectOperateNoMoveView::getGestureScale(node, c.from, c.to, c.start);
    EXPECT_TRUE(std::isfinite(s)) << c.label;
    EXPECT_NEAR(s, c.scale, 1e-4) << c.label;
  }
  // Through touches, with the frame on the node.
  m->addSelectOperateNoMove(node);
  node->setScale(1);
  gesture({around(50, 0), around(75, 0), around(100, 0)});
  EXPECT_FLOAT_EQ(node->getScale(), 2);
  gesture({around(0.2f, 0.2f), around(80, 80)});
  EXPECT_FLOAT_EQ(node->getScale(), 2);
  EXPECT_FALSE(std::isnan(node->getRotation()));
}

TEST_F(Select, ATapWithinThirtyUnitsCloses) {
  m->addSelectOperateNoMove(node);
  gesture({around(100, 0), around(131, 0)});
  EXPECT_NE(m->getSelectOperateNoMove(), nullptr) << "31 units is not a tap";
  gesture({around(100, 0), around(130, -30)});
  EXPECT_EQ(m->getSelectOperateNoMove(), nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);

  m->addSelectOperate(node, Vec2(0, 0), Vec2(720, 1280));
  h.tap(kCentre);
  h.frames(1);
  EXPECT_EQ(m->getSelectOperate(), nullptr);
  EXPECT_EQ(node->getParent(), holder) << "a tap on the node closes the frame and keeps the node";
}

TEST_F(Select, TheFullFrameMovesTheNodeAndDeletesItOutsideItsBox) {
  m->addSelectOperate(node, Vec2(100, 100), Vec2(600, 1100));
  gesture({kCentre, kCentre + Vec2(50, 0), Vec2(500, 300)});
  EXPECT_EQ(node->getPosition(), Vec2(500, 300));
  EXPECT_TRUE(node->isVisible());
  ASSERT_NE(m->getSelectOperate(), nullptr);

  // Across rightTop.x and back: hidden on the way, deleted on release.
  RefPtr<Node> keep(node);
  gesture({Vec2(500, 300), Vec2(600, 300), Vec2(450, 300)});
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(m->getSelectOperate(), nullptr);

  // A point on the box's edge counts as out.
  RefPtr<Node> other(makeSticker());
  m->addSelectOperate(other.get(), Vec2(100, 100), Vec2(600, 1100));
  gesture({kCentre, Vec2(360, 100)});
  EXPECT_EQ(other->getParent(), nullptr);
}

TEST_F(Select, TheFullFrameTurnsWhenTheTouchBeginsOffTheNode) {
  m->addSelectOperate(node, Vec2(0, 0), Vec2(720, 1280));
  gesture({around(200, 0), around(0, 200)});
  EXPECT_NEAR(node->getRotation(), 270, 1e-3);
  EXPECT_EQ(node->getPosition(), kCentre);
}

TEST_F(Select, OneFrameAtATime) {
  Node* other = makeSticker();
  m->addSelectOperate(node, Vec2(0, 0), Vec2(720, 1280));
  m->addSelectOperateNoMove(other);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_EQ(m->getSelectOperate(), nullptr);
  ASSERT_NE(m->getSelectOperateNoMove(), nullptr);
  EXPECT_EQ(m->getSelectOperateNoMove()->getParent(), other);
  m->addSelectOperate(node, Vec2(0, 0), Vec2(720, 1280));
  EXPECT_EQ(other->getChildrenCount(), 0u);
  EXPECT_EQ(m->getSelectOperateNoMove(), nullptr);
  m->removeSelectOperate();
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_EQ(m->getSelectOperate(), nullptr);
  m->removeSelectOperate();  // none: nothing
  // A frame whose node is freed leaves no handle behind.
  m->addSelectOperateNoMove(other);
  other->removeFromParent();
  EXPECT_EQ(m->getSelectOperateNoMove(), nullptr);
}

TEST_F(Select, AScreenSwitchRemovesTheFrame) {
  m->addSelectOperate(node, Vec2(0, 0), Vec2(720, 1280));
  ASSERT_EQ(node->getChildrenCount(), 1u);
  ScreenManager::getInstance()->changeScene(HOME_SCENE, false);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_EQ(m->getSelectOperate(), nullptr);
}

}  // namespace

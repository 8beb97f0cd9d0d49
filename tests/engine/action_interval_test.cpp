// Interval and instant actions on the simulated clock: values at start, middle
// and end, exact landings, the short-way rotation rule, jumps, the spline and
// frame animation.
#include <gtest/gtest.h>

#include "support/SceneTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

// Runs interval and instant actions on nodes and compares what the nodes show with values worked
// out by hand. Table rows pair a setup, an action factory and a reader, and a shared loop takes
// them through start, middle and end. Separate tests cover what one pass cannot show, such as
// chained rotations, loops, actions that add up and frame changes. An action has to be attached
// before the clock moves, and a zero-length step makes its starting state visible. Middles are
// compared with a tolerance, landings mostly for exact equality.
class ActionTest : public kvt_test::SceneTest {
 protected:
  // Steps the director by no time at all, so a newly attached action starts and applies its state
  // for time 0 without any progress.
  static void stepZero() { Director::getInstance()->step(0); }

};

using Values = std::vector<float>;

// The readers return a list of floats whatever the property, so one loop can compare one, two or
// three values.
Values position(Node* n) { return {n->getPositionX(), n->getPositionY()}; }
Values scale(Node* n) { return {n->getScaleX(), n->getScaleY()}; }
Values rotation(Node* n) { return {n->getRotation()}; }
// Converted to float so that a middle such as 177.5 can be written in the table and compared with
// a tolerance.
Values opacity(Node* n) { return {static_cast<float>(n->getOpacity())}; }
Values color(Node* n) {
  const Color3B c = n->getColor();
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

// One action checked at 0, 0.5 and 1 s. The setup runs before the factory, and the action is
// attached to the same node that the reader is given later.
struct ValueCase {
  const char* what;
  std::function<void(Node*)> setup;
  std::function<FiniteTimeAction*()> make;  // each runs for 1 s
  std::function<Values(Node*)> read;
  Values start, middle, end;
  // Opacity and colour rows raise this to 0.51 where the exact middle lies between two whole
  // numbers, so either neighbour passes.
  float middleTolerance = 1e-3f;
};

// An open path, not a closed loop: four points give three segments, and the spline ends at (0,
// 100) without returning to the first corner.
const std::vector<Vec2> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

}  // namespace

// The rotation rows pin down the turning rule: the difference to the target is brought into the
// range above -180 up to and including 180. From 350 to 10 that turns -340 into +20, so the middle
// is 360. From 180 to 0 it turns -180 into +180, so the middle is 270. The end is still the target
// as written, 10 or 0, not the wound-up 370 or 360.
TEST_F(ActionTest, ValuesAtStartMiddleAndEnd) {
  // Jump rows add the hop to the straight path: JumpBy from (5, 5) by (40, 10) with height 50 is
  // at (25, 10) plus 50 up, so (25, 60), at half time. ScaleBy multiplies the starting scale, so 2
  // times -1 ends at -2 and passes 0 in the middle. Ends of relative moves are written as float
  // sums because they are compared exactly.
  const ValueCase cases[] = {
      {"MoveTo", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveTo::create(1, Vec2(110, -40)); },
       position, {10, 20}, {60, -10}, {110, -40}},
      {"MoveBy", [](Node* n) { n->setPosition(10.1f, 20.2f); }, [] { return MoveBy::create(1, Vec2(30.3f, -7.7f)); },
       position, {10.1f, 20.2f}, {25.25f, 16.35f}, {10.1f + 30.3f, 20.2f + -7.7f}},
      {"ScaleTo uniform", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(1, 3); },
       scale, {1, 1}, {2, 2}, {3, 3}},
      {"ScaleTo x/y", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(1, 2, 0.5f); },
       scale, {1, 1}, {1.5f, 0.75f}, {2, 0.5f}},
      {"ScaleBy uniform", [](Node* n) { n->setScale(0.5f); }, [] { return ScaleBy::create(1, 3); },
       scale, {0.5f, 0.5f}, {1, 1}, {1.5f, 1.5f}},
      {"ScaleBy x/y", [](Node* n) { n->setScale(1.5f, 2); }, [] { return ScaleBy::create(1, 2, -1); },
       scale, {1.5f, 2}, {2.25f, 0}, {3, -2}},
      {"RotateTo", [](Node* n) { n->setRotation(0); }, [] { return RotateTo::create(1, 90); },
       rotation, {0}, {45}, {90}},
      {"RotateTo half turn stays clockwise", [](Node* n) { n->setRotation(0); }, [] { return RotateTo::create(1, 180); },
       rotation, {0}, {90}, {180}},
      {"RotateTo -180 turns clockwise too", [](Node* n) { n->setRotation(180); }, [] { return RotateTo::create(1, 0); },
       rotation, {180}, {270}, {0}},
      {"RotateTo 350 -> 10 turns +20", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1, 10); },
       rotation, {350}, {360}, {10}},
      {"RotateTo from a wound-up angle", [](Node* n) { n->setRotation(725); }, [] { return RotateTo::create(1, 0); },
       rotation, {725}, {722.5f}, {0}},
      {"RotateTo negative", [](Node* n) { n->setRotation(0); }, [] { return RotateTo::create(1, -15); },
       rotation, {0}, {-7.5f}, {-15}},
      {"RotateBy does not reduce", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1, 720); },
       rotation, {10}, {370}, {730}},
      {"FadeTo", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(1, 100); },
       opacity, {255}, {177.5f}, {100}, 0.51f},
      {"FadeTo 254", [](Node* n) { n->setOpacity(0); }, [] { return FadeTo::create(1, 254); },
       opacity, {0}, {127}, {254}, 0.01f},
      {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
       opacity, {0}, {127.5f}, {255}, 0.51f},
      {"FadeOut", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(1); },
       opacity, {255}, {127.5f}, {0}, 0.51f},
      {"TintTo", [](Node* n) { n->setColor(Color3B::white()); }, [] { return TintTo::create(1, 0, 128, 255); },
       color, {255, 255, 255}, {127.5f, 191.5f, 255}, {0, 128, 255}, 0.51f},
      {"JumpTo", [](Node* n) { n->setPosition(0, 0); }, [] { return JumpTo::create(1, Vec2(100, 0), 50, 1); },
       position, {0, 0}, {50, 50}, {100, 0}},
      {"JumpBy", [](Node* n) { n->setPosition(5, 5); }, [] { return JumpBy::create(1, Vec2(40, 10), 50, 1); },
       position, {5, 5}, {25, 60}, {45, 15}},
      {"CardinalSplineTo Catmull-Rom", [](Node* n) { n->setPosition(500, 500); },
       [] { return CardinalSplineTo::create(1, kSquare, 0); },
       // Middle of the middle segment: (-P0 + 9 P1 + 9 P2 - P3) / 16.
       position, {0, 0}, {112.5f, 50}, {0, 100}},
      {"CardinalSplineTo tension 1", [](Node* n) { n->setPosition(500, 500); },
       [] { return CardinalSplineTo::create(1, kSquare, 1); },
       position, {0, 0}, {100, 50}, {0, 100}},
      {"DelayTime changes nothing", [](Node* n) { n->setPosition(7, 8); }, [] { return DelayTime::create(1); },
       position, {7, 8}, {7, 8}, {7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new node per row keeps leftovers of one property from reaching the next row.
    Node* n = Node::create();
    scene->addChild(n);
    c.setup(n);
    n->runAction(c.make());
    // Needed before reading the start values: the spline rows set the node to (500, 500) and
    // expect it at the first control point, (0, 0), after this step.
    stepZero();
    EXPECT_EQ(c.read(n), c.start);
    advance(0.5);
    const Values mid = c.read(n);
    // Stops the test on a size mismatch, since the loop below indexes both lists by the same
    // counter.
    ASSERT_EQ(mid.size(), c.middle.size());
    for (size_t i = 0; i < mid.size(); ++i) EXPECT_NEAR(mid[i], c.middle[i], c.middleTolerance) << "value " << i;
    // Rules out an action that reaches its middle value and then ends early.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "still running at the middle";
    advance(0.5);
    EXPECT_EQ(c.read(n), c.end) << "the last step lands exactly";
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->removeFromParent();
  }
}

TEST_F(ActionTest, DurationsOffTheFrameGridStillLandExactly) {
  // In floats 1000.3 + (0.1 - 1000.3) * 1 is 0.0999755, not 0.1; the end
  // must be the target all the same.
  node->setPosition(1000.3f, 0.7f);
  // Starts close to one end of the range so that the fade covers almost all of it in a duration
  // that is no whole number of frames.
  node->setOpacity(3);
  node->runAction(MoveTo::create(0.1234, Vec2(0.1f, 1.1f)));
  node->runAction(FadeTo::create(0.33, 254));
  advance(0.1);
  // Shows that the move is still under way after 0.1 of its 0.1234 s, so the later match comes
  // from the final step.
  EXPECT_NE(node->getPosition(), Vec2(0.1f, 1.1f));
  // Brings the total to 0.4 s, past both durations. The surplus time must not carry either value
  // beyond its target.
  advance(0.3);
  EXPECT_EQ(node->getPosition(), Vec2(0.1f, 1.1f));
  EXPECT_EQ(node->getOpacity(), 254);
}

TEST_F(ActionTest, RotateToHalfTurnsMakeAFullClockwiseCircle) {
  node->setRotation(0);
  // Both turns are exactly half a circle, the case where the direction is ambiguous. If 180 were
  // reduced to -180, the node would swing back instead of completing the circle.
  node->runAction(Sequence::create(RotateTo::create(1, 180), RotateTo::create(1, 360)));
  const float expected[] = {90, 180, 270, 360};
  for (float e : expected) {
    advance(0.5);
    EXPECT_NEAR(node->getRotation(), e, 1e-3);
  }
  // The node keeps 360 as the written target and does not fold it to 0.
  EXPECT_EQ(node->getRotation(), 360);
}

TEST_F(ActionTest, RotateToSwingsAndReadsTheAngleWhenItStarts) {
  node->setRotation(0);
  // The second swing starts at -15 and covers +30, so it passes 0 half-way through.
  node->runAction(Sequence::create(RotateTo::create(0.5, -15), RotateTo::create(0.5, 15)));
  const float swing[] = {-7.5f, -15, 0, 15};
  for (float e : swing) {
    advance(0.25);
    EXPECT_NEAR(node->getRotation(), e, 1e-3);
  }

  // The second RotateTo starts from whatever the node shows when it is reached.
  node->setRotation(0);
  node->runAction(Sequence::create(DelayTime::create(1), RotateTo::create(1, 90)));
  advance(0.5);
  // Changes the angle during the delay. The rotation then covers 90 - 60 = 30 degrees and shows 75
  // at half time; had it read the angle when it was created, it would show 45.
  node->setRotation(60);
  advance(1.0);
  EXPECT_NEAR(node->getRotation(), 75, 1e-3);
}

TEST_F(ActionTest, GlowLoopKeepsTurningClockwise) {
  // With and without the "set 0" step, each frame turns a little clockwise.
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "with set 0" : "without set 0");
    node->stopAllActions();
    node->setRotation(0);
    // Without the reset, the second pass starts at 360 with target 180. It turns on towards 540
    // and lands on 180, which is the same direction on screen.
    std::vector<FiniteTimeAction*> steps = {RotateTo::create(1, 180), RotateTo::create(1, 360)};
    // A zero-length rotation sets the angle at once, so it adds no time to the 2 s loop.
    if (reset) steps.push_back(RotateTo::create(0, 0));
    node->runAction(RepeatForever::create(Sequence::create(steps)));
    float before = node->getRotation(), widest = 0;
    // Six seconds cover three full loops, so the seam between passes is crossed as well.
    for (int frame = 0; frame < 6 * 60; ++frame) {
      advance(1.0 / 60);
      // Adding 720 before the remainder hides the drop at a landing: from 537 to 180 the
      // difference is -357, plus 720 gives 363, and the remainder is 3. Half a circle per second
      // is 3 degrees per frame.
      const float turned = std::fmod(node->getRotation() - before + 720.0f, 360.0f);
      ASSERT_NEAR(turned, 3.0f, 1e-2) << "frame " << frame;
      before = node->getRotation();
      widest = std::max(widest, std::fabs(before));
    }
    // The largest angle shown before a landing is about 537, so reaching 540 would mean that turns
    // pile up from pass to pass.
    EXPECT_LT(widest, 540.0f) << "the angle never winds up";
  }
}

TEST_F(ActionTest, JumpByInPlaceEndsWhereItStarted) {
  node->setPosition(123.4f, 56.7f);
  // Two hops share 0.6 s, so each takes 0.3 s and peaks after 0.15 s.
  node->runAction(JumpBy::create(0.6, Vec2(0, 0), 30, 2));
  advance(0.15);  // top of the first hop
  EXPECT_NEAR(node->getPositionY(), 56.7f + 30, 1e-3);
  advance(0.15);  // down between hops
  EXPECT_NEAR(node->getPositionY(), 56.7f, 1e-3);
  advance(0.3);
  EXPECT_EQ(node->getPosition(), Vec2(123.4f, 56.7f));

  // Forever in place never drifts.
  node->runAction(RepeatForever::create(JumpBy::create(0.5, Vec2(0, 0), 50, 1)));
  // Twenty passes of 0.5 s. The comparison is exact, so even a tiny rounding error left behind by
  // each pass would show.
  advance(10);
  EXPECT_EQ(node->getPosition(), Vec2(123.4f, 56.7f));
}

TEST_F(ActionTest, MoveBysOnOneNodeAddUp) {
  node->setPosition(0, 0);
  node->runAction(MoveBy::create(1, Vec2(100, 0)));
  // This move ends half a second before the others, yet its 30 units must survive their later
  // steps. That works only if relative moves add to the current position instead of writing an
  // absolute one.
  node->runAction(MoveBy::create(0.5, Vec2(0, 30)));
  node->runAction(JumpBy::create(1, Vec2(0, 0), 20, 1));
  advance(1);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

TEST_F(ActionTest, CardinalSplinePassesThroughEveryPoint) {
  // Each of the three segments takes a third of the time; the spline meets
  // the inner control points at 1/3 and 2/3.
  node->runAction(CardinalSplineTo::create(3, kSquare, 0.3f));
  // A third of the 3 s, where the first segment ends. The tension of 0.3 shapes the path between
  // points but not the points themselves.
  advance(1);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
  advance(1);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
  advance(1);
  EXPECT_EQ(node->getPosition(), Vec2(0, 100));

  // Degenerate point lists do not crash: none leaves the node, one holds it.
  Node* other = Node::create();
  scene->addChild(other);
  other->setPosition(5, 5);
  // The empty list still takes its 0.5 s, so the single point is not applied until the second
  // half.
  other->runAction(Sequence::create(CardinalSplineTo::create(0.5, {}, 0), CardinalSplineTo::create(0.5, {{9, 9}}, 0)));
  advance(0.25);
  EXPECT_EQ(other->getPosition(), Vec2(5, 5));
  advance(0.5);
  EXPECT_EQ(other->getPosition(), Vec2(9, 9));
}

TEST_F(ActionTest, InstantsApplyInTheirFirstStep) {
  // Instants have no middle to sample, so a row holds a yes-or-no check in place of value lists.
  struct InstantCase {
    const char* what;
    std::function<void(Node*)> setup;
    std::function<FiniteTimeAction*()> make;
    std::function<bool(Node*)> check;
  };
  // The flip rows show that the flag sets the sign of the scale and does not toggle it: -2 flipped
  // again stays -2, and false brings back 2 with the size kept.
  const InstantCase cases[] = {
      {"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); },
       [](Node* n) { return n->isVisible(); }},
      {"Hide", [](Node* n) { n->setVisible(true); }, [] { return Hide::create(); },
       [](Node* n) { return !n->isVisible(); }},
      {"ToggleVisibility", [](Node* n) { n->setVisible(true); }, [] { return ToggleVisibility::create(); },
       [](Node* n) { return !n->isVisible(); }},
      {"Place", [](Node* n) { n->setPosition(1, 2); }, [] { return Place::create(Vec2(30, -40)); },
       [](Node* n) { return n->getPosition() == Vec2(30, -40); }},
      {"FlipX flips a scaled node", [](Node* n) { n->setScale(2, 3); }, [] { return FlipX::create(true); },
       [](Node* n) { return n->getScaleX() == -2 && n->getScaleY() == 3; }},
      {"FlipX on a flipped node keeps it flipped", [](Node* n) { n->setScale(-2, 3); }, [] { return FlipX::create(true); },
       [](Node* n) { return n->getScaleX() == -2; }},
      {"FlipX false un-flips", [](Node* n) { n->setScale(-2, 3); }, [] { return FlipX::create(false); },
       [](Node* n) { return n->getScaleX() == 2; }},
      {"FlipY", [](Node* n) { n->setScale(2, 3); }, [] { return FlipY::create(true); },
       [](Node* n) { return n->getScaleY() == -3 && n->getScaleX() == 2; }},
      {"RotateTo of 0 s sets the angle", [](Node* n) { n->setRotation(270); }, [] { return RotateTo::create(0, 0); },
       [](Node* n) { return n->getRotation() == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = Node::create();
    scene->addChild(n);
    c.setup(n);
    n->runAction(c.make());
    // One frame has to be enough both to apply the change and to drop the action from the node.
    advance(1.0 / 60);
    EXPECT_TRUE(c.check(n));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }

  Node* seen = nullptr;
  node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
  advance(1.0 / 60);
  EXPECT_EQ(seen, node);
}

namespace {
// A stand-in for sprites: the frame each node shows, and every change.
struct FrameBoard {
  // Keyed by node address, which serves only as an identity; the board does not keep the node
  // alive.
  std::map<const Node*, std::string> shown;
  std::vector<std::string> log;
  // The returned function captures this board by pointer, so the board must outlive any animation
  // that uses it.
  Animate::FrameSetter setter() {
    return [this](Node* n, const std::string& f) {
      shown[n] = f;
      log.push_back(f);
    };
  }
  // Looks up through operator[], which adds an entry for a node not seen before, so tests that
  // restore a frame record one first.
  Animate::FrameGetter getter() {
    return [this](const Node* n) { return shown[n]; };
  }
};
}  // namespace

TEST_F(ActionTest, AnimateShowsFramesAndRestoresTheOriginalAfterEachPass) {
  FrameBoard board;
  // The frame to return to. It must be on the board before the animation starts and asks the
  // getter for it.
  board.shown[node] = "hand.png";
  Animation tap;
  tap.frames = {"hand_1.png", "hand_2.png"};
  tap.delayPerFrame = 0.3;
  tap.restoreOriginalFrame = true;
  auto* animate = Animate::create(tap, board.setter(), board.getter());
  EXPECT_DOUBLE_EQ(animate->getDuration(), 0.6);
  node->runAction(RepeatForever::create(animate));

  // The first frame appears at time 0, not after the first delay.
  stepZero();
  EXPECT_EQ(board.shown[node], "hand_1.png");
  advance(0.3);  // exactly on the frame boundary
  EXPECT_EQ(board.shown[node], "hand_2.png");
  // Reaches 1.2 s, the end of the second pass. The restore and the first frame of the third pass
  // happen in the same step, which is why the log has seven entries.
  advance(0.9);
  const std::vector<std::string> expected = {"hand_1.png", "hand_2.png", "hand.png", "hand_1.png",
                                             "hand_2.png", "hand.png",   "hand_1.png"};
  EXPECT_EQ(board.log, expected);

  // Stops during the third pass, while "hand_1.png" is showing.
  node->stopAllActions();
  EXPECT_EQ(board.shown[node], "hand.png") << "a stopped animation restores too";
}

TEST_F(ActionTest, AnimateUsesTheProcessWideFrameAccessAndKeepsTheLastFrame) {
  FrameBoard board;
  // Installs the access for animations created without their own, as the one below is.
  Animate::setFrameAccess(board.setter(), board.getter());
  Animation walk;
  walk.frames = {"w1", "w2", "w3"};
  walk.delayPerFrame = 0.1;
  walk.loops = 2;
  node->runAction(Animate::create(walk));
  // Two loops of three frames at 0.1 s each; a single action plays both.
  advance(0.6);
  const std::vector<std::string> expected = {"w1", "w2", "w3", "w1", "w2", "w3"};
  EXPECT_EQ(board.log, expected);
  EXPECT_EQ(board.shown[node], "w3") << "without restore the last frame stays";
  // Clears the shared access because it points at the local board, which is gone when this test
  // returns.
  Animate::setFrameAccess({}, {});

  // No frames, no access: nothing happens, nothing crashes.
  node->runAction(Animate::create(Animation{}));
  advance(0.1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

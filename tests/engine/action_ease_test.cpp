// Easing curves and eased actions.
#include <gtest/gtest.h>

#include "support/SceneTest.h"

#include <algorithm>
#include <functional>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

// Checks easing in two ways: by asking a wrapper for its curve value at fixed progress, and by
// running eased actions on nodes while advance() moves the clock. The curve table needs no node,
// since ease() is called straight on the wrapper. The other tests attach an action to a node in
// the scene, advance in steps and read back what the node shows. Values in mid-flight are compared
// with a tolerance or a bound, while landings are mostly compared exactly.
class EaseTest : public kvt_test::SceneTest {};

// One row of the curve table. The factories sit behind a common signature because some take a rate
// besides the inner action.
struct CurveCase {
  const char* what;
  std::function<ActionEase*(ActionInterval*)> wrap;
  float quarter, half;  // f(0.25), f(0.5)
};

}  // namespace

// Two samples tell a curve from its mirror: with rate 2, ease-in gives 0.25^2 = 0.0625 at a
// quarter, while ease-out gives 1 - 0.75^2 = 0.4375.
TEST_F(EaseTest, CurvesAtKnownPoints) {
  // Values worked out from each curve's definition (s = 1.70158 for back,
  // period 0.3 for elastic; the bounce parabolas have k = 2.75^2).
  const CurveCase cases[] = {
      {"in, rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f, 0.25f},
      {"in, rate 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 0.015625f, 0.125f},
      {"out, rate 2 (mirror of in)", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.4375f, 0.75f},
      {"in-out, rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.125f, 0.5f},
      {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.0761205f, 0.2928932f},
      {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.3826834f, 0.7071068f},
      {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.1464466f, 0.5f},
      {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.0055243f, 0.03125f},
      {"exponential out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.8232233f, 0.96875f},
      {"exponential in-out", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.015625f, 0.5f},
      {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0641366f, -0.0876975f},
      {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.8174097f, 1.0876975f},
      {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }, -0.0996818f, 0.5f},
      {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a); }, -0.0055243f, -0.015625f},
      {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.9116117f, 1.015625f},
      {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.0273438f, 0.234375f},
      {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.4726563f, 0.765625f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The inner delay changes no property and is not run here, so only the curve and the reported
    // duration are under test.
    ActionEase* e = c.wrap(DelayTime::create(1));
    // Both ends are compared without tolerance because a bare formula can miss them: 2^(10 * (0 -
    // 1)) is about 0.001, not 0, for the exponential curve.
    EXPECT_EQ(e->ease(0.0f), 0.0f) << "exactly 0 at the start";
    EXPECT_EQ(e->ease(1.0f), 1.0f) << "exactly 1 at the end";
    EXPECT_NEAR(e->ease(0.25f), c.quarter, 1e-5);
    EXPECT_NEAR(e->ease(0.5f), c.half, 1e-5);
    EXPECT_DOUBLE_EQ(e->getDuration(), 1.0);
  }
}

TEST_F(EaseTest, PopupOpenOvershootsAndCloseLandsExactlyBeforeItsCall) {
  // Open: back-out grow from 0 overshoots the target, then settles on it.
  node->setScale(0);
  // At half time the back-out curve is at 1.0877, so a scale going from 0 to 2 shows about 2.175,
  // which clears the 2.1 bound checked below.
  node->runAction(EaseBackOut::create(ScaleTo::create(0.5, 2)));
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    advance(1.0 / 60);
    widest = std::max(widest, node->getScale());
  }
  EXPECT_GT(widest, 2.1f);
  EXPECT_EQ(node->getScaleX(), 2);
  EXPECT_EQ(node->getScaleY(), 2);

  // Close: back-in first swells, then shrinks to exactly 0; the call after it
  // runs in the same frame and sees 0.
  float seen = -1, first = 0;
  node->setScale(1);
  // The call records the scale into a variable that starts at -1, so reading 0 later proves both
  // that the call ran and that the shrink had landed.
  node->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5, 0)),
                                   CallFunc::create([&] { seen = node->getScale(); })));
  advance(1.0 / 60);
  // After one frame the progress is 1/30, where back-in is about -0.0018, so the scale going from
  // 1 to 0 reads about 1.0018.
  first = node->getScale();
  EXPECT_GT(first, 1.0f) << "back-in pulls back first";
  advance(0.5 - 1.0 / 60);
  EXPECT_EQ(seen, 0.0f);
}

TEST_F(EaseTest, EasedCompositesSeekThroughTheirParts) {
  int calls = 0;
  node->setPosition(0, 0);
  // At progress p the sequence stands at 2 * p^2 seconds. The call at 1 s is therefore reached at
  // p of about 0.707, later than half time.
  node->runAction(EaseIn::create(Sequence::create(MoveTo::create(1, Vec2(100, 0)), CallFunc::create([&] { ++calls; }),
                                                  MoveTo::create(1, Vec2(100, 100))),
                                 2));
  advance(1);  // progress 0.5 -> 0.25 of 2 s: half-way through the first move
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  EXPECT_EQ(calls, 0);
  advance(0.5);  // 0.75 -> 0.5625 of 2 s: the call is passed, the second move at 1/8
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(node->getPositionY(), 12.5, 1e-3);
  advance(0.5);
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
  EXPECT_EQ(calls, 1) << "an instant runs once however often progress is set";

  // Repeat and Spawn under easing.
  Node* bar = Node::create();
  scene->addChild(bar);
  // Four moves of 0.5 s make 2 s and 40 units. The curve gives 0.5 at half time, hence 20 units
  // after 1 s.
  bar->runAction(EaseSineInOut::create(Repeat::create(MoveBy::create(0.5, Vec2(10, 0)), 4)));
  Node* fader = Node::create();
  scene->addChild(fader);
  fader->runAction(EaseOut::create(Spawn::create(MoveTo::create(1, Vec2(100, 0)), FadeTo::create(0.5, 0)), 2));
  advance(0.5);  // fader: 0.5 -> 0.75 s of its spawn, so the fade is over
  EXPECT_EQ(fader->getOpacity(), 0);
  EXPECT_NEAR(fader->getPositionX(), 75, 1e-3);
  advance(0.5);
  EXPECT_NEAR(bar->getPositionX(), 20, 1e-3);
  EXPECT_EQ(fader->getPosition(), Vec2(100, 0));
  advance(1);
  EXPECT_EQ(bar->getPositionX(), 40);

  // An overshoot carries the last part past its end and back.
  Node* pop = Node::create();
  scene->addChild(pop);
  pop->setScale(0);
  // At half time the curve asks for about 0.544 s of a 0.5 s sequence. The second scale must
  // accept progress above 1, or the widest value would stop at 2.
  pop->runAction(EaseBackOut::create(Sequence::create(ScaleTo::create(0.25, 1), ScaleTo::create(0.25, 2))));
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    advance(1.0 / 60);
    widest = std::max(widest, pop->getScale());
  }
  EXPECT_GT(widest, 2.0f);
  EXPECT_EQ(pop->getScale(), 2.0f);
}

TEST_F(EaseTest, CloneAndBadParameters) {
  // Set up before the factories run, because the bad-parameter messages are expected from create()
  // itself.
  LogCapture logs;
  auto* original = EaseExponentialOut::create(MoveTo::create(1, Vec2(100, 0)));
  original->setTag(1101);
  auto* copy = original->clone();
  EXPECT_NE(copy->getInnerAction(), original->getInnerAction()) << "the inner action is cloned too";
  EXPECT_EQ(copy->getTag(), kInvalidTag);
  Node* other = Node::create();
  scene->addChild(other);
  // Running both at once on different nodes shows that the copy works on its own target.
  node->runAction(original);
  other->runAction(copy);
  advance(1);
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
  EXPECT_EQ(other->getPosition(), Vec2(100, 0));

  // A negative period is logged and replaced by 0.3.
  auto* elastic = EaseElasticOut::create(DelayTime::create(1), -1);
  EXPECT_TRUE(logs.contains("period"));
  EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f);
  // A null inner action still yields an action that can be run, and it finishes without holding
  // the node.
  auto* empty = EaseBackOut::create(nullptr);
  EXPECT_TRUE(logs.contains("no action to ease"));
  node->runAction(empty);
  advance(0.1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

/*
 * Counts how often timers on nodes fire as the Director's simulated clock moves. Tests schedule
 * callbacks, then drive time with advance, which runs a span as frames of 1/60 s, or with step,
 * which passes it as one frame. Further tests cover replaced, cancelled and frozen timers.
 */
#include <gtest/gtest.h>

#include "support/SceneTest.h"

#include <vector>

#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "kvt/time/Scheduler.h"

using namespace kvt;

namespace {
class SchedulerTest : public kvt_test::SceneTest {
 protected:
};

struct TimerCase {
  const char* what;
  float interval;
  unsigned repeat;
  float delay;
  double run;
  int expected;
};
}  // namespace

TEST_F(SchedulerTest, FiringTable) {
  // A delay sets the time of the first firing and the interval spaces the rest: delay 2 and
  // interval 1 over 4 seconds fire at 2, 3 and 4.
  const TimerCase cases[] = {
      {"every 0.1 s for 30 s", 0.1f, kRepeatForever, 0, 30.0, 300},
      {"every frame", 0, kRepeatForever, 0, 1.0, 60},
      {"once after a delay, not yet", 0, 0, 0.5f, 0.49, 0},
      {"once after a delay", 0, 0, 0.5f, 2.0, 1},
      {"repeat 2 means three firings", 0.2f, 2, 0, 5.0, 3},
      {"delay then interval", 1.0f, kRepeatForever, 2.0f, 4.0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int fired = 0;
    node->schedule([&](float) { ++fired; }, c.interval, c.repeat, c.delay, "t");
    Director::getInstance()->advance(c.run);
    EXPECT_EQ(fired, c.expected);
    node->unschedule("t");
  }
}

TEST_F(SchedulerTest, LongFramesCatchUpAndSameKeyReplaces) {
  int fired = 0;
  node->schedule([&](float) { ++fired; }, 0.1f, "t");
  // One long frame owes the firings at 0.1, 0.2 and 0.3.
  Director::getInstance()->step(0.35);
  EXPECT_EQ(fired, 3);
  node->schedule([&](float) { fired += 100; }, 1.0f, "t");
  Director::getInstance()->step(1.0);
  // The old timer would have added about ten more to 3 + 100 had it survived.
  EXPECT_EQ(fired, 103);
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleItselfOrRemoveItsNode) {
  int fired = 0;
  node->schedule([&](float) {
    ++fired;
    node->unschedule("self");
  }, 0.1f, "self");
  Node* doomed = Node::create();
  scene->addChild(doomed);
  doomed->schedule([doomed](float) { doomed->removeFromParent(); }, 0.1f, "bye");
  Director::getInstance()->advance(1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, StoppedFrameLoopFreezesTime) {
  int fired = 0;
  node->schedule([&](float) { ++fired; }, 0.5f, "t");
  Director::getInstance()->stopAnimation();
  Director::getInstance()->advance(5.0);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Director::getInstance()->getTotalTime(), 0.0);
  Director::getInstance()->startAnimation();
  Director::getInstance()->advance(1.0);
  // Only the second after the restart counts, with firings at 0.5 and 1.0; the stopped five
  // seconds are not made up.
  EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, RemovalWithCleanupCancelsTimers) {
  int fired = 0;
  Node* n = Node::create();
  scene->addChild(n);
  n->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
  n->removeFromParent();
  Director::getInstance()->advance(1.0);
  EXPECT_EQ(fired, 0);
}

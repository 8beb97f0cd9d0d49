// Sequences, spawns, repeats, forever and speed: ordering, time handed on,
// exact counts on the simulated clock.
#include <gtest/gtest.h>

#include "support/SceneTest.h"

#include <string>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

constexpr double kFrame = 1.0 / 60;

class CompositeTest : public kvt_test::SceneTest {
 protected:
  CallFunc* note(const std::string& what) {
    return CallFunc::create([this, what] { events.push_back(what); });
  }
  CallFunc* count(int& n) {
    return CallFunc::create([&n] { ++n; });
  }

  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(CompositeTest, SequenceRunsInOrderAndInstantsInARowShareAFrame) {
  node->runAction(Sequence::create(note("a"), note("b"), DelayTime::create(0.1), note("c"), note("d"),
                                   DelayTime::create(0.1), note("e")));
  advance(kFrame);
  EXPECT_EQ(events, (Events{"a", "b"}));
  advance(5 * kFrame);  // 0.1 s: the delay ends on this frame, both calls follow at once
  EXPECT_EQ(events, (Events{"a", "b", "c", "d"}));
  advance(5 * kFrame);
  EXPECT_EQ(events.size(), 4u);
  advance(kFrame);
  EXPECT_EQ(events, (Events{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, SequenceHandsLeftoverTimeToTheNextAction) {
  node->setPosition(0, 0);
  auto* seq = Sequence::create(MoveTo::create(0.025, Vec2(10, 0)), MoveTo::create(1, Vec2(110, 0)));
  EXPECT_DOUBLE_EQ(seq->getDuration(), 1.025);
  node->runAction(seq);
  advance(2 * kFrame);
  // The first move ended 0.025 s in; the second already had the rest of the frame.
  EXPECT_NEAR(node->getPositionX(), 10 + 100 * (2 * kFrame - 0.025), 1e-3);

  // Each action reads the node as the previous one left it.
  Node* walker = Node::create();
  scene->addChild(walker);
  walker->runAction(Sequence::create(MoveBy::create(0.5, Vec2(10, 0)), MoveBy::create(0.5, Vec2(10, 0)),
                                     Place::create(Vec2(0, 50)), MoveBy::create(0.5, Vec2(10, 0))));
  advance(1.5);
  EXPECT_EQ(walker->getPosition(), Vec2(10, 50));
}

TEST_F(CompositeTest, SpawnRunsTogetherForTheLongestDuration) {
  node->setPosition(0, 0);
  node->setOpacity(255);
  auto* spawn = Spawn::create(MoveTo::create(1, Vec2(100, 0)), FadeTo::create(0.5, 0), DelayTime::create(0.25));
  EXPECT_DOUBLE_EQ(spawn->getDuration(), 1.0);
  node->runAction(Sequence::create(spawn, note("after")));
  advance(0.5);
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  advance(0.5 - kFrame);
  EXPECT_TRUE(events.empty());
  advance(kFrame);
  EXPECT_EQ(events, (Events{"after"}));
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}

TEST_F(CompositeTest, RepeatCountsPassesExactly) {
  // The bar gains 1 % a hundred times in one second.
  int ticks = 0;
  auto* rep = Repeat::create(Sequence::create(DelayTime::create(0.01), count(ticks)), 100);
  EXPECT_DOUBLE_EQ(rep->getDuration(), 1.0);
  node->runAction(rep);
  advance(0.5);
  EXPECT_EQ(ticks, 50);
  advance(0.5);
  EXPECT_EQ(ticks, 100);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  advance(1);
  EXPECT_EQ(ticks, 100);

  // Each pass starts afresh from where the last one left the node.
  node->setPosition(0, 0);
  node->runAction(Repeat::create(MoveBy::create(0.5, Vec2(10, 0)), 3));
  advance(1.5);
  EXPECT_EQ(node->getPosition(), Vec2(30, 0));

  // Instant passes all run at once; zero passes do nothing.
  int instant = 0, never = 0;
  node->runAction(Repeat::create(count(instant), 3));
  node->runAction(Repeat::create(count(never), 0));
  advance(kFrame);
  EXPECT_EQ(instant, 3);
  EXPECT_EQ(never, 0);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeTest, RepeatForeverTicksExactlyOverLongRuns) {
  // Patience tick: 300 calls in 30 s, no drift.
  int ticks = 0;
  node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1), count(ticks))));
  advance(29.99);
  EXPECT_EQ(ticks, 299);
  advance(0.01);
  EXPECT_EQ(ticks, 300);

  // A delay that does not divide the frame still carries its leftover: 0.07 s
  // ticks, 1000 of them in 70 s.
  int odd = 0;
  Node* other = Node::create();
  scene->addChild(other);
  other->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.07), count(odd))));
  advance(70);
  EXPECT_EQ(odd, 1000);
}

TEST_F(CompositeTest, RepeatForeverOfNoTimeRunsOncePerFrame) {
  int single = 0, pair = 0, last = 0;
  node->runAction(RepeatForever::create(count(single)));
  node->runAction(RepeatForever::create(Sequence::create(count(pair), count(pair))));
  // An instant at the end of a repeating sequence runs once per pass.
  node->runAction(RepeatForever::create(
      Sequence::create(RotateTo::create(0.5, 180), RotateTo::create(0.5, 360), RotateTo::create(0, 0), count(last))));
  advance(1);
  EXPECT_EQ(single, 60);
  EXPECT_EQ(pair, 120);
  EXPECT_EQ(last, 1);
  advance(2);
  EXPECT_EQ(last, 3);
}

TEST_F(CompositeTest, SpawnerSequenceEndsByStartingAForeverAction) {
  // "Delay 2, call, then forever (delay D, call)": the last call starts the loop.
  int arrivals = 0;
  node->runAction(Sequence::create(DelayTime::create(2), CallFunc::create([&] {
                                     ++arrivals;
                                     node->runAction(RepeatForever::create(
                                         Sequence::create(DelayTime::create(6), count(arrivals))));
                                   })));
  advance(2);
  EXPECT_EQ(arrivals, 1);
  // Added during the frame, the loop takes its first step on the next one,
  // yet no time is lost: its first call comes exactly 6 s after the first.
  advance(6 - kFrame);
  EXPECT_EQ(arrivals, 1);
  advance(kFrame);
  EXPECT_EQ(arrivals, 2);
  advance(12);
  EXPECT_EQ(arrivals, 4);
}

TEST_F(CompositeTest, SpeedScalesTime) {
  node->setPosition(0, 0);
  node->runAction(Speed::create(MoveTo::create(1, Vec2(100, 0)), 2));
  advance(0.25);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  advance(0.25);
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

  int ticks = 0;
  auto* slow = Speed::create(RepeatForever::create(Sequence::create(DelayTime::create(0.1), count(ticks))), 0.5);
  node->runAction(slow);
  advance(1);
  EXPECT_EQ(ticks, 5);
  slow->setSpeed(0);
  advance(1);
  EXPECT_EQ(ticks, 5) << "speed 0 holds";
  LogCapture logs;
  slow->setSpeed(-3);
  EXPECT_TRUE(logs.contains("negative speed"));
  EXPECT_EQ(slow->getSpeed(), 0);
}

TEST_F(CompositeTest, CloneIsADeepUnstartedCopy) {
  int calls = 0;
  auto* original = Sequence::create(MoveBy::create(0.5, Vec2(10, 0)), count(calls));
  original->setTag(1200);
  RefPtr<Sequence> copy(original->clone());  // held across frames: the pool drains each one
  EXPECT_EQ(copy->getTag(), kInvalidTag);
  EXPECT_DOUBLE_EQ(copy->getDuration(), original->getDuration());
  Node* other = Node::create();
  scene->addChild(other);
  node->setPosition(0, 0);
  other->setPosition(100, 0);
  node->runAction(original);
  advance(0.25);
  other->runAction(copy.get());  // starts later, from its own node
  advance(0.25);
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
  EXPECT_NEAR(other->getPositionX(), 105, 1e-3);
  advance(0.25);
  EXPECT_EQ(other->getPosition(), Vec2(110, 0));
  EXPECT_EQ(calls, 2);

  // Forever, repeat and speed clone their inner action.
  auto* forever = RepeatForever::create(MoveBy::create(1, Vec2(1, 0)));
  EXPECT_NE(forever->clone()->getInnerAction(), forever->getInnerAction());
  auto* fast = Speed::create(forever, 3);
  EXPECT_NE(fast->clone()->getInnerAction(), forever);
  EXPECT_DOUBLE_EQ(Repeat::create(DelayTime::create(0.5), 4)->clone()->getDuration(), 2.0);
}

TEST_F(CompositeTest, NullPartsAreSkippedWithALogLine) {
  LogCapture logs;
  int calls = 0;
  node->runAction(Sequence::create({count(calls), nullptr, count(calls)}));
  node->runAction(Spawn::create(std::vector<FiniteTimeAction*>{nullptr}));
  node->runAction(Repeat::create(nullptr, 3));
  node->runAction(RepeatForever::create(nullptr));
  node->runAction(Speed::create(nullptr, 1));
  advance(kFrame);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(logs.contains("Sequence: action 1 is null"));
  EXPECT_TRUE(logs.contains("Spawn: action 0 is null"));
  EXPECT_TRUE(logs.contains("RepeatForever: no action"));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

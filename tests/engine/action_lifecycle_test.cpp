// Actions and their node's life: waiting off-scene and while paused, tags,
// stopping, and callbacks that stop actions or remove nodes mid-step.
#include <gtest/gtest.h>

#include "support/SceneTest.h"

#include <vector>

#include "kvt/action/ActionManager.h"
#include "kvt/action/Actions.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

// Exercises how actions live and end together with their nodes, with the clock moved by hand and
// kFrame standing for one 60 Hz frame. Actions wait while their node is off the scene or paused,
// and end when they finish, are stopped or are cleaned up with the node. The later tests make
// these changes from callbacks, while the update that called them is still running. Counters show
// whether a cancelled action ran again, and weak references show whether a node or action was
// released.
constexpr double kFrame = 1.0 / 60;

class ActionLifeTest : public kvt_test::SceneTest {
 protected:
  // Builds a call that adds one to the given counter. It captures a reference, so the counter must
  // outlive the action that holds the call.
  static CallFunc* count(int& n) {
    return CallFunc::create([&n] { ++n; });
  }

};

}  // namespace

TEST_F(ActionLifeTest, ActionOnANodeOffTheSceneWaitsAndStartsFromItsStart) {
  // Holds a strong reference because the node has no parent for part of the test and must survive
  // its removal from the scene.
  RefPtr<Node> later(Node::create());
  later->setPosition(0, 0);
  int calls = 0;
  later->runAction(Sequence::create(MoveTo::create(1, Vec2(100, 0)), count(calls)));
  advance(1);
  EXPECT_EQ(later->getPosition(), Vec2(0, 0));
  // Waiting is not the same as being dropped: the action is still listed although it has not moved
  // the node.
  EXPECT_EQ(later->getNumberOfRunningActions(), 1u);

  scene->addChild(later.get());
  // The second spent off the scene does not count, so half of the move is done here rather than
  // the whole.
  advance(0.5);
  EXPECT_NEAR(later->getPositionX(), 50, 1e-3);
  advance(0.5);
  EXPECT_EQ(later->getPosition(), Vec2(100, 0));
  EXPECT_EQ(calls, 1);

  // Off the scene again without cleanup: it waits; back on: it carries on.
  later->runAction(MoveBy::create(1, Vec2(0, 10)));
  advance(0.5);
  // Passing false keeps the actions; a removal with cleanup would end the move half-way.
  later->removeFromParentAndCleanup(false);
  advance(3);
  EXPECT_NEAR(later->getPositionY(), 5, 1e-3);
  scene->addChild(later.get());
  // The remaining half second completes the 10 units, so the three seconds off the scene added
  // nothing.
  advance(0.5);
  EXPECT_EQ(later->getPosition(), Vec2(100, 10));

  // The running scene runs actions too.
  int sceneCalls = 0;
  scene->runAction(Sequence::create(DelayTime::create(0.3), count(sceneCalls)));
  advance(0.3);
  EXPECT_EQ(sceneCalls, 1);
}

TEST_F(ActionLifeTest, PausedNodeHoldsItsActionsAndThoseAddedLater) {
  Node* child = Node::create();
  node->addChild(child);
  node->setPosition(0, 0);
  child->setPosition(0, 0);
  node->runAction(MoveTo::create(1, Vec2(100, 0)));
  child->runAction(MoveTo::create(1, Vec2(100, 0)));
  advance(0.5);
  // Pauses only this node. Its child shares the same move and finishes during the long wait below.
  node->pause();
  int calls = 0;
  node->runAction(Sequence::create(DelayTime::create(0.1), count(calls)));
  advance(2);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  EXPECT_EQ(calls, 0) << "added while paused: waits";
  EXPECT_EQ(child->getPosition(), Vec2(100, 0)) << "pause is not inherited";

  node->resume();
  // Enough for the held half of the move and for the 0.1 s delay, which only starts counting now.
  advance(0.5);
  EXPECT_EQ(node->getPosition(), Vec2(100, 0));
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionLifeTest, TagsFindAndStopActionsOfThisNodeOnly) {
  Node* child = Node::create();
  node->addChild(child);
  // runAction hands back the action it was given, so the tag can be set after it has been
  // attached.
  Action* a = node->runAction(MoveBy::create(1, Vec2(100, 0)));
  a->setTag(1200);
  Action* b = node->runAction(RotateBy::create(1, 90));
  b->setTag(1201);
  // Uses the same tag on the child on purpose, so that a search reaching beyond the node would be
  // noticed.
  child->runAction(MoveBy::create(1, Vec2(100, 0)))->setTag(1200);

  EXPECT_EQ(node->getActionByTag(1200), a);
  EXPECT_EQ(node->getActionByTag(1201), b);
  EXPECT_EQ(node->getActionByTag(1202), nullptr);
  // Stopped before the clock moves, so x stays at 0 while the rotation runs on.
  node->stopActionByTag(1200);
  EXPECT_EQ(node->getActionByTag(1200), nullptr);
  EXPECT_NE(child->getActionByTag(1200), nullptr) << "tags are per node";
  advance(0.5);
  EXPECT_EQ(node->getPositionX(), 0);
  EXPECT_NEAR(node->getRotation(), 45, 1e-3);

  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(child->getNumberOfRunningActions(), 1u) << "stopAllActions leaves the children alone";
  advance(0.5);
  EXPECT_NEAR(node->getRotation(), 45, 1e-3);
  EXPECT_EQ(child->getPositionX(), 100);

  // Removal with cleanup stops the whole subtree.
  int ticks = 0;
  child->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1), count(ticks))));
  // Two delays of 0.1 s give two ticks. The count must stay at two after the child's parent is
  // removed.
  advance(0.2);
  node->removeFromParent();
  advance(1);
  EXPECT_EQ(ticks, 2);
}

TEST_F(ActionLifeTest, CallbackRemovingItsOwnTargetEndsTheSequence) {
  // Both ways a node removes itself: a call, and RemoveSelf.
  for (bool useRemoveSelf : {false, true}) {
    SCOPED_TRACE(useRemoveSelf ? "RemoveSelf" : "CallFunc");
    Node* n = Node::create();
    scene->addChild(n);
    WeakRef<Node> weak(n);
    int tagAfter = 0, later = 0;
    // The cast gives both branches of the conditional a common type, since the two factories
    // return different action classes.
    FiniteTimeAction* removal = useRemoveSelf ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                              : CallFunc::create([n, &tagAfter] {
                                                  n->removeFromParent();
                                                  // Reads the node after its removal, inside the
                                                  // running callback. The added 100 makes the result
                                                  // differ from the initial 0 and from a bare tag.
                                                  tagAfter = n->getTag() + 100;  // still alive here
                                                });
    n->runAction(Sequence::create(DelayTime::create(0.1), removal, count(later), DelayTime::create(1), count(later)));
    // A second, longer action on the same node: cleanup has to release this one too before the
    // weak reference can expire.
    n->runAction(MoveBy::create(2, Vec2(10, 0)));
    // Stops one frame short of the removal, when the scene still holds the fixture's node and this
    // one.
    advance(0.1 - kFrame);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    advance(kFrame);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    if (!useRemoveSelf) {
      EXPECT_EQ(tagAfter, kInvalidTag + 100);
    }
    // No strong reference is kept by the test, so expiry means that the scene and the actions have
    // both let go.
    EXPECT_TRUE(weak.expired()) << "freed once its actions let go of it";
    advance(2);
    EXPECT_EQ(later, 0) << "cleanup cancels the rest of the sequence";
  }
}

TEST_F(ActionLifeTest, CallbackRemovingItsTargetsParent) {
  // The fly-out: the action runs on the UI node and removes that node's parent.
  Node* view = Node::create();
  scene->addChild(view);
  Node* ui = Node::create();
  view->addChild(ui);
  // Weak references to both levels show that the parent and the child running the action are
  // released.
  WeakRef<Node> weakView(view), weakUi(ui);
  int after = 0;
  ui->runAction(Sequence::create(
      DelayTime::create(0.2),
      Spawn::create(ScaleTo::create(0.5, 0), MoveTo::create(0.5, Vec2(10, 10))),
      CallFunc::create([view] { view->removeFromParent(); }), count(after)));
  // Gives the parent an endless action of its own, so removing it must end that as well as the
  // sequence on the child.
  view->runAction(RepeatForever::create(RotateBy::create(1, 30)));
  advance(0.7);
  // The sequence reaches its call after 0.2 + 0.5 = 0.7 s. One further frame is run before the
  // release is checked.
  advance(kFrame);
  EXPECT_TRUE(weakView.expired());
  EXPECT_TRUE(weakUi.expired());
  EXPECT_EQ(after, 0);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionLifeTest, CallbackStoppingAllActionsOfItsTarget) {
  int after = 0;
  node->setPosition(0, 0);
  node->runAction(MoveBy::create(1, Vec2(100, 0)));
  // The stopping action is itself among those stopped, so the count that follows in its own
  // sequence must not run.
  node->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([this] { node->stopAllActions(); }),
                                   count(after)));
  node->runAction(RepeatForever::create(count(after)));
  advance(0.5);
  // The endless counter adds to the same variable before the stop, so the test remembers the
  // number reached and checks only that it no longer grows.
  const int atStop = after;
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  advance(1);
  EXPECT_EQ(after, atStop);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);

  // Stop, then start again from the same callback: only the new one runs.
  node->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([this] {
                                     // The order matters: the stop clears what is running,
                                     // including this sequence, and the move started afterwards is
                                     // kept.
                                     node->stopAllActions();
                                     node->runAction(MoveBy::create(0.5, Vec2(0, 20)));
                                   }),
                                   MoveBy::create(1, Vec2(1000, 0))));
  // Time for the delay and the new 0.5 s move. Had the old sequence continued, its 1000-unit move
  // would show in x.
  advance(1);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
  EXPECT_EQ(node->getPositionY(), 20);
}

TEST_F(ActionLifeTest, CallInsideASpawnStartsAnotherActionOnTheSameNode) {
  node->setPosition(0, 0);
  node->runAction(Spawn::create(MoveBy::create(0.5, Vec2(100, 0)), CallFunc::create([this] {
                                  node->runAction(EaseExponentialOut::create(MoveBy::create(0.5, Vec2(0, 40))));
                                })));
  // The call inside the spawn waits for the first step, so only the spawn itself is listed at this
  // point.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  advance(kFrame);
  // The spawn is still moving the node when its call adds the second action, so both are listed
  // after one frame.
  EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
  advance(1);
  EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionLifeTest, ForeverPollStopsItselfByTag) {
  int polls = 0;
  auto* poll = RepeatForever::create(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] {
                                                        // The fifth poll stops the loop from inside its own
                                                        // sequence, at 0.5 s.
                                                        if (++polls == 5) node->stopActionByTag(1203);
                                                      })));
  poll->setTag(1203);
  WeakRef<Node> weak(node);
  node->runAction(poll);
  node->runAction(Sequence::create(DelayTime::create(2), RemoveSelf::create()));
  // Long enough for ten polls, so a count of five shows that the stop took effect.
  advance(1);
  EXPECT_EQ(polls, 5);
  EXPECT_EQ(node->getActionByTag(1203), nullptr);
  // Takes the total past 2 s, when the untouched second action removes the node.
  advance(2);
  EXPECT_TRUE(weak.expired()) << "the other action ran on and removed it";
}

TEST_F(ActionLifeTest, StoppingFromOutsideRestoresNothingAndLeaksNothing) {
  // A busy node torn down mid-step: the director's end removes everything.
  for (int i = 0; i < 10; ++i) {
    Node* n = Node::create();
    scene->addChild(n);
    // Nests spawn, repeat and sequence so that several levels are active at teardown. One pass
    // lasts 0.1 + 3 * 0.01 = 0.13 s.
    n->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(MoveBy::create(0.1, Vec2(1, 0)), FadeTo::create(0.1, 0)),
        Repeat::create(Sequence::create(DelayTime::create(0.01), CallFunc::create([] {})), 3))));
  }
  // Two passes end at 0.26 s, so the nodes are removed 0.09 s into the third, with the move and
  // the fade unfinished.
  advance(0.35);
  scene->removeAllChildren();
  // Runs one more update after the removal, in which the manager meets actions whose nodes have
  // left the scene.
  advance(kFrame);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionLifeTest, StopActionStopsThatActionOnly) {
  node->setPosition(0, 0);
  auto* right = MoveBy::create(1, Vec2(100, 0));
  auto* up = MoveBy::create(1, Vec2(0, 100));
  // Watches the action rather than the node, to show that stopping also releases it.
  WeakRef<Action> weakRight(right);
  node->runAction(right);
  node->runAction(up);
  advance(0.5);
  node->stopAction(right);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  advance(0.5);
  EXPECT_NEAR(node->getPositionX(), 50, 1e-3) << "stopped half way";
  EXPECT_NEAR(node->getPositionY(), 100, 1e-3) << "the other ran on";
  // Gives the manager one more frame before the release is checked.
  advance(kFrame);
  EXPECT_TRUE(weakRight.expired()) << "the manager let it go";

  // From a callback of another action, mid-update: the stopped one makes no
  // further step, and stopping it twice or stopping null changes nothing.
  auto* pulse = RepeatForever::create(Sequence::create(DelayTime::create(0.1), CallFunc::create([] {})));
  int steps = 0;
  // Completes passes at 0.1, 0.2 and 0.3 s before the stop at 0.35 s, which gives the three steps
  // expected below.
  auto* counting = RepeatForever::create(Sequence::create(DelayTime::create(0.1), count(steps)));
  node->runAction(pulse);
  node->runAction(counting);
  // The lambda keeps only a plain pointer to the counting action; the manager is what holds it
  // until the stop.
  node->runAction(Sequence::create(DelayTime::create(0.35), CallFunc::create([this, counting] {
                                     node->stopAction(counting);
                                     node->stopAction(counting);
                                     node->stopAction(nullptr);
                                   })));
  advance(1);
  EXPECT_EQ(steps, 3);
  // The sequence that did the stopping has finished by now, and the counting loop is gone.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "only the pulse is left";
}

// removeAllActions from inside a callback while the manager walks its
// targets: every target stops at once, the walk ends cleanly, nothing is held
// any more, and later actions run as usual.
TEST_F(ActionLifeTest, RemovingEveryActionDuringAnUpdate) {
  ActionManager* manager = Director::getInstance()->getActionManager();
  Node* other = Node::create();
  scene->addChild(other);
  Node* gone = Node::create();
  scene->addChild(gone);
  // Used at the end to show that this node, which had an endless action, is held by nothing but
  // the scene.
  WeakRef<Node> weakGone(gone);
  node->setPosition(0, 0);
  other->setPosition(0, 0);
  int after = 0;
  other->runAction(MoveBy::create(1, Vec2(100, 0)));  // before the caller in the walk
  // The manager clears its actions while it is still updating the one that made the call, so the
  // count next in line must not run.
  node->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([manager] { manager->removeAllActions(); }),
                                   count(after)));
  node->runAction(MoveBy::create(1, Vec2(0, 100)));
  gone->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05), count(after))));
  advance(0.5);
  const int atRemoval = after;
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(gone->getNumberOfRunningActions(), 0u);
  // Taken right after the removal, so any later movement would show as a difference.
  const Vec2 nodeAt = node->getPosition(), otherAt = other->getPosition();
  advance(1);
  EXPECT_EQ(after, atRemoval);
  EXPECT_EQ(node->getPosition(), nodeAt);
  EXPECT_EQ(other->getPosition(), otherAt);
  // The tolerance covers one frame of movement, 100 / 60 or about 1.7 units, since the exact step
  // in which the move was cut off is not important here.
  EXPECT_NEAR(otherAt.x, 50, 2);

  // With its actions already gone, leaving the scene should drop the last reference.
  gone->removeFromParent();
  advance(kFrame);
  EXPECT_TRUE(weakGone.expired()) << "no action holds the node";

  // Shows that the manager still accepts and runs actions after being emptied during its own
  // update.
  node->runAction(MoveBy::create(0.5, Vec2(10, 0)));
  advance(0.5 + kFrame);
  EXPECT_NEAR(node->getPositionX(), nodeAt.x + 10, 1e-3);
}

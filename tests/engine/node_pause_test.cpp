// Holding a node's work while keeping its touches: pauseActionsAndTimers()
// holds what is started on the node during the pause, even on a node that
// had nothing running, and resume() lifts it together with any paused
// listener.
#include <gtest/gtest.h>

#include "kvt/action/Actions.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "support/SceneTest.h"

using namespace kvt;

namespace {

class NodePause : public kvt_test::SceneTest {
 protected:
  EventDispatcher* d() { return Director::getInstance()->getEventDispatcher(); }
  // Returning true from onTouchBegan claims the touch, so its end is delivered to this listener as
  // well.
  void listen(Node* n) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
      ++touches;
      return true;
    };
    l->onTouchEnded = [](Touch*, Event*) {};
    d()->addEventListenerWithSceneGraphPriority(l, n);
  }
  // Begin and end use the same touch id, so no touch stays open for the next tap.
  void tap() {
    d()->touchBegan(1, Vec2(10, 10));
    d()->touchEnded(1, Vec2(10, 10));
  }
  int touches = 0;
};

// One second is longer than both the 0.5 s move and the 0.2 s timer, so only the pause can hold
// them back.
TEST_F(NodePause, WorkStartedDuringThePauseWaitsEvenOnANodeThatHadNone) {
  listen(node);
  node->pauseActionsAndTimers();
  int fired = 0;
  node->runAction(MoveTo::create(0.5, Vec2(100, 0)));
  node->scheduleOnce([&](float) { ++fired; }, 0.2f, "t");
  advance(1.0);
  EXPECT_EQ(node->getPosition().x, 0) << "the move waits for the resume";
  EXPECT_EQ(fired, 0) << "the timer waits for the resume";
  tap();
  EXPECT_EQ(touches, 1) << "the listener stays on";

  node->resume();
  advance(1.0);
  EXPECT_FLOAT_EQ(node->getPosition().x, 100);
  EXPECT_EQ(fired, 1);
}

TEST_F(NodePause, ActionsAlreadyRunningStopWhereTheyAre) {
  node->runAction(MoveTo::create(1.0, Vec2(100, 0)));
  advance(0.5);
  // Read halfway through the move. The later comparison is exact because nothing may move the node
  // at all.
  const float at = node->getPosition().x;
  node->pauseActionsAndTimers();
  advance(1.0);
  EXPECT_EQ(node->getPosition().x, at);
  node->resume();
  advance(1.0);
  EXPECT_FLOAT_EQ(node->getPosition().x, 100);
}

TEST_F(NodePause, LeavingAndReenteringTheSceneKeepsTheHoldAndTheListener) {
  listen(node);
  // Removal drops the parent's reference, so this one keeps the node alive until it is added
  // again.
  RefPtr<Node> keep(node);
  node->pauseActionsAndTimers();
  // False skips the cleanup, so the node is only detached and keeps its state.
  node->removeFromParentAndCleanup(false);
  scene->addChild(node);
  int fired = 0;
  node->scheduleOnce([&](float) { ++fired; }, 0.1f, "t");
  advance(0.5);
  EXPECT_EQ(fired, 0);
  tap();
  EXPECT_EQ(touches, 1);
  node->resume();
  advance(0.5);
  EXPECT_EQ(fired, 1);
}

TEST_F(NodePause, ResumeAlsoResumesListenersAFullPauseStopped) {
  listen(node);
  // Unlike pauseActionsAndTimers(), the full pause silences the listener too.
  node->pause();
  tap();
  EXPECT_EQ(touches, 0);
  node->resume();
  tap();
  EXPECT_EQ(touches, 1);
}

}  // namespace

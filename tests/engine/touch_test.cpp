/*
 * Feeds made-up touches and key events to the event dispatcher and checks which listeners hear
 * them, in what order and for how long. Listeners from the fixture's factory append one line per
 * phase to a shared journal, so a test states the expected routing as a list of strings. A scene
 * is already running on the Director before a test adds nodes and listeners, and the dispatcher is
 * fetched from that singleton at each use. Listeners tied to a node follow its drawing order and
 * its life, while those with a fixed priority do not depend on the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/base/AutoreleasePool.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/Touch.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
  }
  // The Director is a singleton shared by the tests, so ending it here keeps one test's scene and
  // listeners out of the next; the exact listener counts below rely on that.
  void TearDown() override { Director::getInstance()->end(); }
  EventDispatcher* d() { return Director::getInstance()->getEventDispatcher(); }

  // A listener that logs "<name> <phase>" and claims began when `claim`.
  EventListenerTouchOneByOne* make(const std::string& name, bool claim, bool swallow = true) {
    // The caller gets a plain pointer and no ownership: register the listener before the
    // autorelease pool drains. The lambdas copy the name, as the argument may be a temporary, but
    // keep `this`, so they must not run once the fixture is gone.
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [this, name, claim](Touch*, Event*) {
      journal.push_back(name + " began");
      return claim;
    };
    l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
    l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
    l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + " cancelled"); };
    return l;
  }
  Node* child(Node* parent, int z = 0) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
  }

  Scene* scene = nullptr;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST_F(TouchTest, RoutingOrder) {
  // Drawing order: back, front (with its children: behind at z -1, top at 0).
  Node* back = child(scene);
  // Same z as its elder sibling, so the later child is drawn above it.
  Node* front = child(scene);
  Node* behind = child(front, -1);
  Node* top = child(front, 0);
  // Registration is shuffled on purpose of the check: the expected order can then come only from
  // priority and drawing order. All listeners decline, so the touch travels through the whole
  // chain.
  d()->addEventListenerWithFixedPriority(make("fixed+5", false), 5);
  d()->addEventListenerWithSceneGraphPriority(make("back", false), back);
  d()->addEventListenerWithFixedPriority(make("fixed-2", false), -2);
  d()->addEventListenerWithSceneGraphPriority(make("behind", false), behind);
  d()->addEventListenerWithFixedPriority(make("fixed-99", false), -99);
  d()->addEventListenerWithSceneGraphPriority(make("front", false), front);
  d()->addEventListenerWithFixedPriority(make("fixed-2b", false), -2);
  d()->addEventListenerWithSceneGraphPriority(make("top", false), top);
  d()->addEventListenerWithFixedPriority(make("fixed+1", false), 1);

  d()->touchBegan(0, Vec2(10, 10));
  // Negative priorities come first in rising order, then node listeners from the topmost down,
  // then positive priorities. The two at -2 keep the order in which they were added, and front is
  // asked between its child at z 0 and its child at z -1.
  const Journal expected = {"fixed-99 began", "fixed-2 began", "fixed-2b began", "top began", "front began",
                            "behind began",   "back began",    "fixed+1 began",  "fixed+5 began"};
  EXPECT_EQ(journal, expected);
}

TEST_F(TouchTest, SwallowingClaimerStopsLowerListenersAndKeepsItsTouch) {
  Node* node = child(scene);
  // Claims without swallowing: it goes on hearing this touch, but the listeners after it are still
  // asked.
  d()->addEventListenerWithFixedPriority(make("peek", true, false), -50);
  // Claims and swallows, so the view listener, which comes later, is never asked.
  d()->addEventListenerWithFixedPriority(make("owner", true), -10);
  d()->addEventListenerWithSceneGraphPriority(make("view", true), node);

  d()->touchBegan(0, Vec2(1, 1));
  // A blocker that appears mid-touch does not steal the claimed touch.
  d()->addEventListenerWithFixedPriority(make("blocker", true), -99);
  d()->touchMoved(0, Vec2(2, 2));
  d()->touchEnded(0, Vec2(3, 3));
  const Journal expected = {"peek began", "owner began", "peek moved", "owner moved", "peek ended", "owner ended"};
  EXPECT_EQ(journal, expected);

  journal.clear();
  // A new finger asks everyone afresh. The blocker at -99 comes first and swallows, so neither
  // peek nor owner appears.
  d()->touchBegan(1, Vec2(1, 1));
  EXPECT_EQ(journal, Journal{"blocker began"});
}

TEST_F(TouchTest, FingersAreToldApartById) {
  Node* a = child(scene);
  Node* b = child(scene);
  auto* la = make("a", true);
  d()->addEventListenerWithSceneGraphPriority(la, a);
  auto* lb = make("b", false);
  d()->addEventListenerWithSceneGraphPriority(lb, b);  // topmost, declines

  d()->touchBegan(0, Vec2(0, 0));
  // Swapping the callback on a registered listener takes effect with the next touch. Finger 0
  // already belongs to a, so only finger 1 is offered to the new handler.
  lb->onTouchBegan = [this](Touch* t, Event*) {
    journal.push_back("b began " + std::to_string(t->getId()));
    return true;
  };
  d()->touchBegan(1, Vec2(5, 5));
  // Claims are kept per finger id: this move goes to a although b lies on top and now claims
  // touches of its own.
  d()->touchMoved(0, Vec2(1, 0));
  d()->touchMoved(1, Vec2(6, 5));
  d()->touchEnded(1, Vec2(6, 5));
  d()->touchEnded(0, Vec2(1, 0));
  const Journal expected = {"b began", "a began", "b began 1", "a moved", "b moved", "b ended", "a ended"};
  EXPECT_EQ(journal, expected);
}

TEST_F(TouchTest, DisabledAndPausedListenersArePassedOver) {
  Node* n = child(scene);
  auto* l = make("view", true);
  d()->addEventListenerWithSceneGraphPriority(l, n);
  l->setEnabled(false);
  d()->touchBegan(0, Vec2());
  d()->touchEnded(0, Vec2());
  EXPECT_TRUE(journal.empty());
  l->setEnabled(true);
  // Pausing the node silences its listener although the listener itself is enabled again.
  n->pause();
  d()->touchBegan(0, Vec2());
  d()->touchEnded(0, Vec2());
  EXPECT_TRUE(journal.empty());
  n->resume();
  RefPtr<Node> keep(n);
  n->removeFromParentAndCleanup(false);  // exit pauses the listener
  d()->touchBegan(0, Vec2());
  EXPECT_TRUE(journal.empty());
  scene->addChild(n);  // enter brings it back
  // Finger 0 was never lifted after the previous begin, so another id is used to start a fresh
  // touch.
  d()->touchBegan(1, Vec2());
  EXPECT_EQ(journal, Journal{"view began"});
}

TEST_F(TouchTest, ListenersAddedOrRemovedDuringADispatch) {
  Node* n = child(scene);
  auto* late = make("late", false);
  auto* victim = make("victim", false);
  auto* first = make("first", false);
  first->onTouchBegan = [&](Touch*, Event*) {
    journal.push_back("first began");
    // At -5 the new listener sorts after the running one and would be next in line if the addition
    // took effect at once; it has to wait for the next touch.
    d()->addEventListenerWithFixedPriority(late, -5);
    d()->removeEventListener(victim);
    return false;
  };
  d()->addEventListenerWithFixedPriority(first, -10);
  d()->addEventListenerWithSceneGraphPriority(victim, n);
  d()->touchBegan(0, Vec2());
  // The victim is missing too: a removal counts at once, even for a listener this same pass had
  // yet to reach.
  EXPECT_EQ(journal, Journal{"first began"});
  journal.clear();
  d()->touchBegan(1, Vec2());
  const Journal second = {"first began", "late began"};
  EXPECT_EQ(journal, second);
}

TEST_F(TouchTest, AHandlerMayRemoveItsOwnNodeOrItsParent) {
  Node* parent = child(scene);
  Node* view = child(parent);
  WeakRef<Node> weakParent(parent), weakView(view);
  auto* l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [&](Touch*, Event*) { return true; };
  l->onTouchEnded = [&](Touch*, Event*) {
    // Takes away the subtree that contains the node whose listener is running.
    parent->removeFromParent();
    // Still alive until the handler returns.
    journal.push_back(view->getParent() == nullptr ? "detached" : "attached");
  };
  d()->addEventListenerWithSceneGraphPriority(l, view);
  // Drops the references the pool holds from creation. Without this the nodes would outlive the
  // removal and the weak references below could not expire.
  AutoreleasePool::getInstance().drain();
  d()->touchBegan(0, Vec2());
  d()->touchEnded(0, Vec2());
  EXPECT_EQ(journal, Journal{"detached"});
  EXPECT_TRUE(weakView.expired());
  EXPECT_TRUE(weakParent.expired());
  // The listener went with its node; nobody removed it by hand.
  EXPECT_EQ(d()->listenerCount(), 0u);
}

TEST_F(TouchTest, TheBackKeyReachesEveryKeyboardListenerAsCodeSix) {
  std::vector<int> codes;
  Node* n = child(scene);
  auto* k1 = EventListenerKeyboard::create();
  k1->onKeyReleased = [&](KeyCode c, Event*) { codes.push_back(static_cast<int>(c)); };
  auto* k2 = EventListenerKeyboard::create();
  // The added 100 tells the two listeners apart: 106 is this one at priority -1, heard first, and
  // 6 is the node's listener. Neither sets a pressed handler, so the press records nothing.
  k2->onKeyReleased = [&](KeyCode c, Event*) { codes.push_back(100 + static_cast<int>(c)); };
  d()->addEventListenerWithSceneGraphPriority(k1, n);
  d()->addEventListenerWithFixedPriority(k2, -1);
  d()->keyPressed(KeyCode::BACK);
  d()->keyReleased(KeyCode::BACK);
  EXPECT_EQ(codes, (std::vector<int>{106, 6}));
}

TEST_F(TouchTest, AFingerThatBeginsAgainCancelsItsLostTouchFirst) {
  Node* n = child(scene);
  d()->addEventListenerWithSceneGraphPriority(make("view", true), n);
  d()->touchBegan(0, Vec2(1, 1));
  d()->touchBegan(0, Vec2(2, 2));  // the end of the first went missing
  d()->touchEnded(0, Vec2(2, 2));
  // The cancel comes before the second begin, so a handler never holds two touches of one finger.
  const Journal expected = {"view began", "view cancelled", "view began", "view ended"};
  EXPECT_EQ(journal, expected);
}

TEST_F(TouchTest, RemovingEveryListenerSilencesTouchesAndKeys) {
  Node* n = child(scene);
  auto* view = make("view", true);
  WeakRef<EventListener> weakView(view);
  d()->addEventListenerWithSceneGraphPriority(view, n);
  d()->addEventListenerWithFixedPriority(make("popup", false), -2);
  int keys = 0;
  auto* k = EventListenerKeyboard::create();
  k->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
  d()->addEventListenerWithFixedPriority(k, -1);
  ASSERT_EQ(d()->listenerCount(), 3u);

  d()->removeAllEventListeners();
  EXPECT_EQ(d()->listenerCount(), 0u);
  d()->touchBegan(0, Vec2(1, 1));
  d()->touchEnded(0, Vec2(1, 1));
  d()->keyPressed(KeyCode::BACK);
  d()->keyReleased(KeyCode::BACK);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(keys, 0);
  // The pool still holds the creation reference, so the weak reference can expire only after this.
  AutoreleasePool::getInstance().drain();
  EXPECT_TRUE(weakView.expired()) << "the dispatcher let its listeners go";

  // From inside a handler: the dispatch ends without a crash, the next touch
  // reaches nobody, and new listeners work as before.
  auto* first = make("first", false);
  first->onTouchBegan = [this](Touch*, Event*) {
    journal.push_back("first began");
    // Runs in the middle of a dispatch: the second listener, next in line at -4, must not be
    // called any more.
    d()->removeAllEventListeners();
    return false;
  };
  d()->addEventListenerWithFixedPriority(first, -5);
  d()->addEventListenerWithFixedPriority(make("second", true), -4);
  d()->touchBegan(1, Vec2(1, 1));
  d()->touchEnded(1, Vec2(1, 1));
  d()->touchBegan(2, Vec2(1, 1));
  EXPECT_EQ(journal, Journal{"first began"});
  d()->addEventListenerWithSceneGraphPriority(make("again", true), n);
  d()->touchBegan(3, Vec2(1, 1));
  EXPECT_EQ(journal, (Journal{"first began", "again began"}));
}

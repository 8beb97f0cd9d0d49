// The dispatch order kept between events follows every change that can move
// a listener: z orders, nodes added, removed or moved, listeners added and
// removed, the running scene replaced, and changes made by handlers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kvt/input/EventDispatcher.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

using Journal = std::vector<std::string>;

class TouchOrderTest : public ::testing::Test {
 public:
  void SetUp() override {
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Drawing order: a, b (with b1 behind it at z -1 and b2 on top).
    a = node("a", scene);
    b = node("b", scene);
    b1 = node("b1", b, -1);
    b2 = node("b2", b);
    d()->addEventListenerWithFixedPriority(listener("fixed-1"), -1);
    d()->addEventListenerWithFixedPriority(listener("fixed+1"), 1);
  }
  void TearDown() override { Director::getInstance()->end(); }
  EventDispatcher* d() { return Director::getInstance()->getEventDispatcher(); }

  // A declining listener that logs its name.
  EventListenerTouchOneByOne* listener(const std::string& name) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, name](Touch*, Event*) {
      journal.push_back(name);
      if (onAsked) onAsked(name);
      return false;
    };
    return l;
  }
  // A node with a listener of the same name.
  Node* node(const std::string& name, Node* parent, int z = 0) {
    Node* n = Node::create();
    if (parent) parent->addChild(n, z);
    d()->addEventListenerWithSceneGraphPriority(listener(name), n);
    return n;
  }
  Journal tap() {
    journal.clear();
    d()->touchBegan(0, Vec2(1, 1));
    d()->touchEnded(0, Vec2(1, 1));
    return journal;
  }

  Scene* scene = nullptr;
  Node *a = nullptr, *b = nullptr, *b1 = nullptr, *b2 = nullptr;
  Journal journal;
  std::function<void(const std::string&)> onAsked;
};

}  // namespace

TEST_F(TouchOrderTest, KeptOrderFollowsEveryChange) {
  struct Step {
    const char* what;
    std::function<void(TouchOrderTest&)> change;
    Journal expected;
  };
  const Step steps[] = {
      {"as built", [](TouchOrderTest&) {}, {"fixed-1", "b2", "b", "b1", "a", "fixed+1"}},
      {"a raised above b", [](TouchOrderTest& t) { t.a->setLocalZOrder(1); },
       {"fixed-1", "a", "b2", "b", "b1", "fixed+1"}},
      {"b2 sent behind b", [](TouchOrderTest& t) { t.b2->setLocalZOrder(-2); },
       {"fixed-1", "a", "b", "b1", "b2", "fixed+1"}},
      {"c added on top", [](TouchOrderTest& t) { t.node("c", t.scene, 5); },
       {"fixed-1", "c", "a", "b", "b1", "b2", "fixed+1"}},
      {"a taken out, kept alive",
       [](TouchOrderTest& t) {
         t.a->retain();
         t.a->removeFromParentAndCleanup(false);
       },
       {"fixed-1", "c", "b", "b1", "b2", "fixed+1"}},
      {"a put back under b1",
       [](TouchOrderTest& t) {
         t.b1->addChild(t.a);
         t.a->release();
       },
       {"fixed-1", "c", "b", "a", "b1", "b2", "fixed+1"}},
      {"a listener of node built off-scene, then attached",
       [](TouchOrderTest& t) {
         Node* e = t.node("e", nullptr);
         t.b2->addChild(e);
       },
       {"fixed-1", "c", "b", "a", "b1", "e", "b2", "fixed+1"}},
      {"b's subtree removed with cleanup", [](TouchOrderTest& t) { t.b->removeFromParentAndCleanup(true); },
       {"fixed-1", "c", "fixed+1"}},
      {"a second listener on c and a fixed one",
       [](TouchOrderTest& t) {
         Node* c = t.scene->getChildren().back();
         t.d()->addEventListenerWithSceneGraphPriority(t.listener("c again"), c);
         t.d()->addEventListenerWithFixedPriority(t.listener("fixed-5"), -5);
       },
       {"fixed-5", "fixed-1", "c", "c again", "fixed+1"}},
      {"the scene replaced",
       [](TouchOrderTest& t) {
         Scene* next = Scene::create();
         t.node("x", next);
         t.node("y", next, -1);
         Director::getInstance()->runWithScene(next);
         t.scene = next;
       },
       {"fixed-5", "fixed-1", "x", "y", "fixed+1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(*this);
    EXPECT_EQ(tap(), step.expected);
    EXPECT_EQ(tap(), step.expected) << "and again, from the kept order";
  }
}

// A handler that raises a node during the dispatch: the running dispatch keeps
// the order it started with, the next one sees the change.
TEST_F(TouchOrderTest, ChangesMadeByHandlersApplyFromTheNextEvent) {
  onAsked = [this](const std::string& name) {
    if (name == "b2") a->setLocalZOrder(3);
    if (name == "b") node("late", scene, 9);
  };
  EXPECT_EQ(tap(), (Journal{"fixed-1", "b2", "b", "b1", "a", "fixed+1"}));
  onAsked = nullptr;
  EXPECT_EQ(tap(), (Journal{"fixed-1", "late", "a", "b2", "b", "b1", "fixed+1"}));
}

/*
 * Tests Node on its own and in a running scene: transforms, child lookup and draw order, opacity,
 * entering and leaving, lifetime, and timers. Nodes come from create() with no owner but the
 * autorelease pool, so plain pointers serve until the pool is drained; from then on a parent or a
 * RefPtr must hold them. Tests that need running nodes start a scene through the fixture, which
 * ends the shared Director after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Log.h"
#include "kvt/scene/Layer.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"

using namespace kvt;

namespace {

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::getInstance()->setWindowSize(Size(720, 1280)); }
  void TearDown() override { Director::getInstance()->end(); }
  // Nodes receive enter calls and their timers run only under a scene the Director is running.
  Scene* runScene() {
    Scene* s = Scene::create();
    Director::getInstance()->runWithScene(s);
    return s;
  }
};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// local is a point in the node's own space, and expectedParent is where the transform puts it in
// the parent's space. The box is the upright rectangle around the transformed node.
struct TransformCase {
  const char* what;
  Vec2 position, anchor;
  Size size;
  float sx, sy, rotation;
  Vec2 local, expectedParent;
  Rect expectedBox;
};

}  // namespace

TEST_F(NodeTest, NodeToParentTable) {
  // In "scaled" the anchor lies at (50, 25), so the corner (100, 50) is (50, 25) away from it;
  // times 2 and 3 that gives (100, 75). In "scale then rotate" the point (10, 0) is first
  // stretched to (20, 0) and then turned to (0, 20); the other order would give (0, 10).
  const TransformCase cases[] = {
      {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {0, 0}, {10, 20}, {10, 20, 100, 50}},
      {"centre anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {50, 25}, {10, 20}, {-40, -5, 100, 50}},
      {"scaled", {0, 0}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, {100, 50}, {100, 75}, {-100, -75, 200, 150}},
      {"negative x scale mirrors", {0, 0}, {0, 0}, {100, 50}, -1, 1, 0, {100, 0}, {-100, 0}, {-100, 0, 100, 50}},
      {"rotated 90 clockwise", {0, 0}, {0, 0}, {100, 50}, 1, 1, 90, {100, 0}, {0, -100}, {0, -100, 50, 100}},
      {"rotated 180 about centre", {50, 25}, {0.5f, 0.5f}, {100, 50}, 1, 1, 180, {0, 0}, {100, 50}, {0, 0, 100, 50}},
      {"scale then rotate", {0, 0}, {0, 0}, {10, 10}, 2, 1, -90, {10, 0}, {0, 20}, {-10, 0, 10, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = Node::create();
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScale(c.sx, c.sy);
    n->setRotation(c.rotation);
    expectNear(n->getNodeToParentTransform().apply(c.local), c.expectedParent);
    const Rect box = n->getBoundingBox();
    expectNear(box.origin, c.expectedBox.origin);
    EXPECT_NEAR(box.size.width, c.expectedBox.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.expectedBox.size.height, 1e-3);
  }
}

TEST_F(NodeTest, WorldConversionRunsThroughTheWholeChain) {
  Scene* scene = runScene();
  Node* lifted = Node::create();  // a layer lifted by a banner
  lifted->setPosition(0, 65);
  Node* parent = Node::create();
  parent->setPosition(300, 400);
  parent->setScale(2);
  parent->setRotation(90);
  Node* child = Node::create();
  child->setContentSize(Size(40, 20));
  child->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->setPosition(10, 0);
  scene->addChild(lifted);
  lifted->addChild(parent);
  parent->addChild(child);

  // The child's centre: (10,0) in parent space, scaled by 2 and turned 90
  // clockwise -> (0,-20), then moved to (300, 400 + 65).
  expectNear(parent->convertToWorldSpace(child->getPosition()), Vec2(300, 445));
  // The AR form measures from the anchor point, here the child's centre, so (0, 0) must land where
  // the child's position did.
  expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(300, 445));
  // Going there and back must return the same point, also for points far outside the child.
  for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(500, 900)}) {
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(p)), p);
    expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpaceAR(p)), p);
  }
}

TEST_F(NodeTest, ChildLookupIsDirectAndFirstInInsertionOrder) {
  Node* root = Node::create();
  Node* cai = Node::create();
  Node* first = Node::create();
  Node* second = Node::create();
  Node* inner = Node::create();
  root->addChild(cai, 0, 1, "cai");
  // Added before "first" despite the names: second and first share tag and name, and only
  // insertion order separates them.
  root->addChild(second, 5, 7, "slot");
  root->addChild(first, -1, 7, "slot");
  cai->addChild(inner, 0, 9, "deep");
  EXPECT_EQ(root->getChildByName("cai"), cai);
  EXPECT_EQ(root->getChildByName("slot"), second) << "the first added wins, whatever its z";
  EXPECT_EQ(root->getChildByTag(7), second);
  EXPECT_EQ(root->getChildByName("deep"), nullptr) << "lookups never descend";
  EXPECT_EQ(root->getChildByTag(0), nullptr) << "the default tag is not 0";
  EXPECT_EQ(Node::create()->getTag(), kInvalidTag);
  EXPECT_NE(kInvalidTag, 0);

  const std::vector<Node*> inserted = {cai, second, first};
  EXPECT_EQ(root->getChildren(), inserted);
  const std::vector<Node*> drawn = {first, cai, second};
  // Sorted by z: first has -1, cai 0 and second 5.
  EXPECT_EQ(root->getSortedChildren(), drawn);
  second->setLocalZOrder(0);  // same z as cai: insertion order breaks the tie
  const std::vector<Node*> redrawn = {first, cai, second};
  EXPECT_EQ(root->getSortedChildren(), redrawn);
  EXPECT_EQ(root->getChildren(), inserted) << "z changes never reorder the child list";
}

TEST_F(NodeTest, OpacityIsExactAndCascadesForDisplayOnly) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  child->setOpacity(254);
  EXPECT_EQ(child->getOpacity(), 254);
  parent->setOpacity(128);
  EXPECT_EQ(child->getOpacity(), 254);
  // 254 * 128 / 255 is about 127.5, just below the half, and gives 127.
  EXPECT_EQ(child->getDisplayedOpacity(), 127);
  parent->setOpacity(0);
  EXPECT_EQ(child->getDisplayedOpacity(), 0);
  // The parent's opacity is applied only to the displayed value, so the child can come back at
  // full strength.
  EXPECT_EQ(child->getOpacity(), 254);
}

TEST_F(NodeTest, AddingNullOrAParentedNodeAddsNothing) {
  LogCapture logs;
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  a->addChild(nullptr);
  EXPECT_EQ(a->getChildrenCount(), 0u);
  a->addChild(c);
  // The node stays with its first parent; it is not moved.
  b->addChild(c);
  EXPECT_EQ(c->getParent(), a);
  EXPECT_EQ(b->getChildrenCount(), 0u);
  // a has no parent, so the check that refused the previous call cannot catch this one; the
  // ancestors have to be looked at.
  c->addChild(a);  // a cycle
  EXPECT_EQ(c->getChildrenCount(), 0u);
  EXPECT_TRUE(logs.contains("already has a parent"));
}

namespace {
// Records lifecycle hooks and what the node could see of its parent then.
class Probe : public Node {
 public:
  // The journal is borrowed and must outlive the probe, which writes to it from every hook.
  static Probe* create(std::vector<std::string>* journal, const std::string& name) {
    auto* p = new Probe();
    p->_journal = journal;
    p->setName(name);
    p->autorelease();
    return p;
  }
  void onEnter() override {
    // Written before the base call, so a parent's line precedes any line that call brings about in
    // its children.
    _journal->push_back("enter " + getName());
    Node::onEnter();
  }
  void onExit() override {
    // Asks the parent by name, so a probe's name must be unique among its siblings for this to
    // find it.
    const bool listed = getParent() && getParent()->getChildByName(getName()) == this;
    _journal->push_back("exit " + getName() + (listed ? " (listed)" : " (gone)"));
    Node::onExit();
  }
  void cleanup() override {
    _journal->push_back("cleanup " + getName());
    Node::cleanup();
  }

 private:
  std::vector<std::string>* _journal = nullptr;
};
}  // namespace

TEST_F(NodeTest, EnterAndExitWalkTheSubtreeWhileStillListed) {
  Scene* scene = runScene();
  std::vector<std::string> journal;
  Probe* a = Probe::create(&journal, "a");
  Probe* b = Probe::create(&journal, "b");
  a->addChild(b);
  EXPECT_TRUE(journal.empty()) << "no enter off-scene";
  scene->addChild(a);
  EXPECT_TRUE(a->isRunning());
  EXPECT_TRUE(b->isRunning());
  a->removeFromParent();
  // The whole subtree exits before any of it is cleaned up, parents first, and each node can still
  // be found through its parent while it exits.
  const std::vector<std::string> expected = {"enter a", "enter b", "exit a (listed)", "exit b (listed)",
                                             "cleanup a", "cleanup b"};
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(b->isRunning());
}

TEST_F(NodeTest, RemovedNodesAreFreedOnceNothingHoldsThem) {
  Scene* scene = runScene();
  Node* n = Node::create();
  // Observes the node without keeping it alive.
  WeakRef<Node> weak(n);
  scene->addChild(n);
  // Draining drops the reference left from create(), so the scene is now the only owner.
  AutoreleasePool::getInstance().drain();
  EXPECT_FALSE(weak.expired());
  n->removeFromParent();
  // Removal released that last reference, and the node is freed at once, with no further drain.
  EXPECT_TRUE(weak.expired());
}

TEST_F(NodeTest, PauseIsPerNodeAndTimersWaitOffScene) {
  Scene* scene = runScene();
  // Nothing else owns the parent before it joins the scene, and the child lives through it.
  RefPtr<Node> parent(Node::create());  // kept alive across frames while off-scene
  Node* child = Node::create();
  parent->addChild(child);
  int parentTicks = 0, childTicks = 0;
  parent->schedule([&](float) { ++parentTicks; }, 0.5f, "p");
  child->schedule([&](float) { ++childTicks; }, 0.5f, "c");
  Director::getInstance()->advance(1.0);
  EXPECT_EQ(parentTicks, 0) << "timers wait while the node is off-scene";
  scene->addChild(parent.get());
  parent->pause();
  Director::getInstance()->advance(1.0);
  EXPECT_EQ(parentTicks, 0);
  // One second at an interval of 0.5 s gives two ticks.
  EXPECT_EQ(childTicks, 2) << "pausing the parent leaves the child running";
  parent->resume();
  Director::getInstance()->advance(1.0);
  // Again just two: the second spent off-scene and the second spent paused are not made up for.
  EXPECT_EQ(parentTicks, 2);
}

// BaseView: hit tests, the shadow lookup, the three-level node copy, and the
// popup open and close animations on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "shell/BaseView.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"
#include "support/game/TestViews.h"

using namespace kvt;
using kvt_test::Claim;
using kvt_test::GameHarness;
using kvt_test::RecordingPopup;

namespace {

// A window of the design size, so the rect test's square is not rescaled.
class HitTests : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set again before each test here, because RectSquareGrowsWithTheWindow leaves the shared
    // Director with a window twice this size.
    Director::getInstance()->setWindowSize(Size(680, 1210));
    root = RefPtr<Node>(Node::create());
    parent = Node::create();
    parent->setPosition(100, 100);
    parent->setContentSize(Size(300, 300));
    root->addChild(parent);
    node = Node::create();
    node->setContentSize(Size(50, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(150, 150);  // world box: 225..275 on both axes
    parent->addChild(node);
  }
  // root holds the tree; parent and node are plain pointers into it and are valid only as long as
  // root keeps them attached.
  RefPtr<Node> root;
  Node* parent = nullptr;
  Node* node = nullptr;
};

// One row of the hit table. setup changes the fresh tree before the touch at point; click is the
// answer expected of getIsClickNode, rect the one expected of getIsClickNodeRect with a side of
// 70.
struct HitCase {
  const char* label;
  std::function<void(Node* root, Node* parent, Node* node)> setup;
  Vec2 point;
  bool click, rect;
};

// GoogleTest finds this overload by argument lookup and prints the label for a parameter, where it
// would otherwise dump the struct's bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.label; }

// Joins the fixture to the table: SetUp builds a new tree for each row, so what one setup moves or
// hides cannot reach the next.
class HitTable : public HitTests, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, ClickAndRect) {
  const HitCase& c = GetParam();
  if (c.setup) c.setup(root.get(), parent, node);
  EXPECT_EQ(BaseView::getIsClickNode(node, c.point), c.click) << c.label;
  EXPECT_EQ(BaseView::getIsClickNodeRect(node, c.point, 70), c.rect) << c.label;
}

const auto noop = [](Node*, Node*, Node*) {};

// The two tests part over a transparent parent, which stops the point test but not the rect test;
// the node's own zero opacity stops both. The misses lie far enough out for the square as well:
// mirrored about its corner at world x 250, the box covers 200..250, while the square round 290
// starts at 255. Tests are named by index, since labels hold spaces and commas that GoogleTest
// does not allow in names; a row put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTable,
    ::testing::Values(
        HitCase{"inside", noop, {250, 250}, true, true},
        HitCase{"on the box's edge", noop, {275, 250}, true, true},
        // The square (side 70) only touches the box: x 275 + 35 = 310.
        HitCase{"square touching the edge", noop, {310, 250}, false, true},
        HitCase{"square just clear", noop, {310.5f, 250}, false, false},
        HitCase{"parent transparent", [](Node*, Node* p, Node*) { p->setOpacity(0); }, {250, 250}, false, true},
        HitCase{"node transparent", [](Node*, Node*, Node* n) { n->setOpacity(0); }, {250, 250}, false, false},
        HitCase{"node hidden", [](Node*, Node*, Node* n) { n->setVisible(false); }, {250, 250}, false, false},
        HitCase{"grandparent hidden", [](Node* r, Node*, Node*) { r->setVisible(false); }, {250, 250}, false, false},
        HitCase{"faint but not transparent", [](Node*, Node* p, Node* n) { p->setOpacity(1); n->setOpacity(1); },
                {250, 250}, true, true},
        // Turned a quarter and doubled: the box stands 100 wide, 100 high,
        // then a 20 x 100 box doubled to 40 x 200 lies on its side.
        HitCase{"rotated and scaled, along the long side",
                [](Node*, Node*, Node* n) { n->setContentSize(Size(100, 20)); n->setScale(2); n->setRotation(90); },
                {250, 340}, true, true},
        HitCase{"rotated and scaled, where the unrotated box would be",
                [](Node*, Node*, Node* n) { n->setContentSize(Size(100, 20)); n->setScale(2); n->setRotation(90); },
                {340, 250}, false, false},
        HitCase{"mirrored", [](Node*, Node*, Node* n) { n->setAnchorPoint(Vec2(0, 0)); n->setScaleX(-1); },
                {230, 260}, true, true},
        HitCase{"mirrored, on the side it no longer covers",
                [](Node*, Node*, Node* n) { n->setAnchorPoint(Vec2(0, 0)); n->setScaleX(-1); },
                {290, 260}, false, false},
        HitCase{"parent moved", [](Node*, Node* p, Node*) { p->setPosition(0, 0); }, {250, 250}, false, false}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return "Case" + std::to_string(i.index); });

// A null node is a miss, or a null shadow, in each helper, so a caller may hand on the result of a
// lookup that found nothing.
TEST_F(HitTests, NullNodesNeverHit) {
  EXPECT_FALSE(BaseView::getIsClickNode(nullptr, {0, 0}));
  EXPECT_FALSE(BaseView::getIsClickNodeRect(nullptr, {0, 0}, 70));
  EXPECT_FALSE(BaseView::getIsClickNodeCircle(nullptr, {0, 0}, 70));
  EXPECT_EQ(BaseView::getYingZi(nullptr), nullptr);
}

TEST_F(HitTests, CircleIsStrictlyInsideHalfTheUnscaledDiameter) {
  // Centre at world (250, 250); diameter 60 -> radius 30, not rescaled.
  EXPECT_TRUE(BaseView::getIsClickNodeCircle(node, {279, 250}, 60));
  // Exactly 30 units from the centre is already outside, whereas the rect test counts a mere touch
  // as a hit.
  EXPECT_FALSE(BaseView::getIsClickNodeCircle(node, {280, 250}, 60));
  parent->setOpacity(0);  // the circle test ignores the parent's opacity
  EXPECT_TRUE(BaseView::getIsClickNodeCircle(node, {250, 250}, 60));
}

TEST_F(HitTests, RectSquareGrowsWithTheWindow) {
  Director::getInstance()->setWindowSize(Size(1360, 2420));  // small scale 2: side 140
  // The parent's scale shows which space the square is measured in. If its 140 were window units,
  // the half side would shrink to 35 in the parent's space and the last hit would be at x 210, so
  // the touch at 245 would miss.
  parent->setScale(2);
  // In the parent's space the box spans x 125..175 and the square's half
  // side is 70: from x 245 it just touches, from 246 it misses.
  EXPECT_TRUE(BaseView::getIsClickNodeRect(node, {100 + 2 * 245, 100 + 2 * 150}, 70));
  EXPECT_FALSE(BaseView::getIsClickNodeRect(node, {100 + 2 * 246, 100 + 2 * 150}, 70));
}

// Visibility and scale treat the node itself differently: its own hidden flag is left out of the
// first, but its own scale is a factor in the second.
TEST_F(HitTests, ScreenNodeVisibleLooksOnlyAtAncestors) {
  ScreenManager* s = ScreenManager::getInstance();
  node->setVisible(false);
  EXPECT_TRUE(s->getScreenNodeVisible(node));
  root->setVisible(false);
  EXPECT_FALSE(s->getScreenNodeVisible(node));
  root->setVisible(true);
  // The scales multiply from the root down to the node: x is 2 * 0.5 * 3 = 3 and y is 3 * 2 * 0.25
  // = 1.5. The axes differ so that a mix-up of the two would show.
  root->setScale(2, 3);
  parent->setScale(0.5f, 2);
  node->setScale(3, 0.25f);
  EXPECT_FLOAT_EQ(s->getScreenNodeScaleX(node), 3);
  EXPECT_FLOAT_EQ(s->getScreenNodeScaleY(node), 1.5f);
}

// The shadow is a sibling, found under the node's own parent by the name "yingzi" and an equal
// tag. A wrong tag is passed over, and a node without a parent has no shadow.
TEST_F(HitTests, YingZiIsTheFirstShadowWithTheSameTag) {
  node->setTag(2);
  auto addShadow = [&](int tag) {
    Node* s = Node::create();
    s->setName("yingzi");
    s->setTag(tag);
    parent->addChild(s);
    return s;
  };
  EXPECT_EQ(BaseView::getYingZi(node), nullptr);
  addShadow(1);
  EXPECT_EQ(BaseView::getYingZi(node), nullptr);
  Node* mine = addShadow(2);
  // A second match, added later, must not win over the first.
  addShadow(2);
  EXPECT_EQ(BaseView::getYingZi(node), mine);
  Node* orphan = Node::create();
  EXPECT_EQ(BaseView::getYingZi(orphan), nullptr);
}

class NodeCopy : public ::testing::Test {
 protected:
  // Sprites need only the resource root to find their pictures, so these tests run without booting
  // the game.
  void SetUp() override { FileUtils::getInstance().setResourceRoot(KVT_ASSET_DIR); }
};

// The source is a chain, src > a > b > c > d, with e as a second child of src. The copy goes three
// levels below the root, so c is kept and d is dropped. The values set here differ from a new
// node's defaults, otherwise a property that was not copied could pass unnoticed.
TEST_F(NodeCopy, CopiesThreeLevelsWithTheirLooksButNotTheirPlaceOfTheRoot) {
  Sprite* src = Sprite::create("test/red.png");
  ASSERT_NE(src, nullptr);
  RefPtr<Node> keep(src);
  src->setScale(2, 3);
  src->setPosition(40, 50);
  src->setRotation(15);
  src->setName("cai");
  Sprite* child = Sprite::create("test/green.png");
  child->setName("a");
  child->setAnchorPoint(Vec2(0.2f, 0.8f));
  child->setVisible(false);
  child->setOpacity(100);
  child->setScale(0.5f, 0.75f);
  child->setPosition(3, 4);
  child->setRotation(30);
  child->setTag(9);
  src->addChild(child, 5);
  Node* grand = Node::create();
  grand->setName("b");
  grand->setContentSize(Size(7, 8));
  grand->setAnchorPoint(Vec2(0.5f, 0.5f));
  child->addChild(grand);
  Node* great = Node::create();
  great->setName("c");
  grand->addChild(great);
  Node* fourth = Node::create();
  fourth->setName("d");
  great->addChild(fourth);
  Node* second = Node::create();
  second->setName("e");
  src->addChild(second);

  Sprite* copy = BaseView::getAllChildCopy(src);
  ASSERT_NE(copy, nullptr);
  // The copy has no parent in this test to own it, so a reference is held while its children are
  // examined.
  RefPtr<Node> keepCopy(copy);
  // The same texture object is shared, not duplicated; only a render target gets a texture of its
  // own.
  EXPECT_EQ(copy->getTexture(), src->getTexture());
  EXPECT_EQ(copy->getContentSize(), src->getContentSize());
  EXPECT_EQ(copy->getScaleX(), 2);
  EXPECT_EQ(copy->getScaleY(), 3);
  // The caller places the root.
  EXPECT_EQ(copy->getPosition(), Vec2(0, 0));
  EXPECT_EQ(copy->getRotation(), 0);
  EXPECT_EQ(copy->getName(), "");

  ASSERT_EQ(copy->getChildrenCount(), 2u);
  auto* a = dynamic_cast<Sprite*>(copy->getChildren()[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getName(), "a");
  EXPECT_EQ(a->getTexture(), child->getTexture());
  EXPECT_EQ(a->getAnchorPoint(), Vec2(0.2f, 0.8f));
  EXPECT_FALSE(a->isVisible());
  EXPECT_EQ(a->getOpacity(), 100);
  EXPECT_EQ(a->getScaleX(), 0.5f);
  EXPECT_EQ(a->getScaleY(), 0.75f);
  EXPECT_EQ(a->getPosition(), Vec2(3, 4));
  // Rotation, tag and z-order are lost on the way: the source child had 30 degrees, tag 9 and
  // order 5. A lookup by tag, such as getYingZi, therefore cannot tell copied siblings apart.
  EXPECT_EQ(a->getRotation(), 0);
  EXPECT_EQ(a->getTag(), kInvalidTag);
  EXPECT_EQ(a->getLocalZOrder(), 0);
  EXPECT_EQ(copy->getChildren()[1]->getName(), "e");

  ASSERT_EQ(a->getChildrenCount(), 1u);
  Node* b = a->getChildren()[0];
  EXPECT_EQ(b->getName(), "b");
  // Below the root a plain node stays a plain node. Only the root is turned into a sprite whatever
  // it was, because the return type demands one.
  EXPECT_EQ(dynamic_cast<Sprite*>(b), nullptr);
  EXPECT_EQ(b->getContentSize(), Size(7, 8));
  EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
  ASSERT_EQ(b->getChildrenCount(), 1u);
  Node* c = b->getChildren()[0];
  EXPECT_EQ(c->getName(), "c");
  EXPECT_EQ(c->getChildrenCount(), 0u);  // the fourth level is left out
}

TEST_F(NodeCopy, ANodeThatIsNoSpriteCopiesAsAnEmptySprite) {
  RefPtr<Node> src(Node::create());
  src->setContentSize(Size(30, 40));
  Sprite* copy = BaseView::getAllChildCopy(src.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getTexture(), nullptr);
  EXPECT_EQ(copy->getContentSize(), Size(30, 40));
}

TEST_F(NodeCopy, ARenderTargetCopiesAsASnapshotOfItsCanvas) {
  RefPtr<Node> src(Node::create());
  RenderTexture* rt = RenderTexture::create(8, 4);
  ASSERT_NE(rt, nullptr);
  // The anchor is set on the render target's inner sprite and the name on the target itself; the
  // copy has to gather both into one sprite.
  rt->getSprite()->setAnchorPoint(Vec2(0.1f, 0.9f));
  rt->setName("canvas");
  rt->clear(1, 0, 0, 1);
  src->addChild(rt);
  Sprite* copy = BaseView::getAllChildCopy(src.get());
  RefPtr<Node> keep(copy);
  ASSERT_GE(copy->getChildrenCount(), 1u);
  auto* shot = dynamic_cast<Sprite*>(copy->getChildren()[0]);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getName(), "canvas");
  EXPECT_EQ(shot->getAnchorPoint(), Vec2(0.1f, 0.9f));
  ASSERT_NE(shot->getTexture(), nullptr);
  EXPECT_NE(shot->getTexture(), rt->getTexture());
  EXPECT_EQ(shot->getContentSize(), Size(8, 4));
  rt->clear(0, 0, 1, 1);  // drawing on after the copy leaves the copy as it was
  // Still the red of the first clear. Had the copy shared the canvas texture, this pixel would now
  // read blue.
  EXPECT_EQ(shot->getTexture()->getPixel(0, 0).r, 255);
  EXPECT_EQ(shot->getTexture()->getPixel(0, 0).b, 0);
}

class Popups : public ::testing::Test {
 protected:
  // The flag is stored before boot so that it is already there when the game starts. The window
  // has the design size, which puts its centre, where these tests tap, at (340, 605).
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    ASSERT_TRUE(h.boot({Size(680, 1210)}));
  }
  GameHarness h;
};

TEST_F(Popups, OpeningGrowsTheUINodeFromZeroOverHalfASecond) {
  RecordingPopup* p = RecordingPopup::create(Claim::All, 0.8f);
  UiLayer::getInstance()->addSUINode(p);
  EXPECT_EQ(p->getParent(), UiLayer::getInstance());
  // Zero at once, before any frame has run, so the popup never flashes up at full size.
  EXPECT_EQ(p->getUINode()->getScaleX(), 0);
  h.frames(15);
  EXPECT_GT(p->getUINode()->getScaleX(), 0);
  h.frames(15);
  EXPECT_FLOAT_EQ(p->getUINode()->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(p->getUINode()->getScaleY(), 0.8f);
  // The dimming layer fades in behind it meanwhile, three windows large.
  Node* gray = p->getChildByName("grayLayer");
  ASSERT_NE(gray, nullptr);
  EXPECT_EQ(gray->getOpacity(), 255);
  EXPECT_EQ(gray->getPosition(), Vec2(340, 605));
  EXPECT_FLOAT_EQ(gray->getBoundingBox().size.width, 680 * 3);
  EXPECT_FLOAT_EQ(gray->getBoundingBox().size.height, 1210 * 3);
  // First among the children, so it is drawn beneath the popup's own content.
  EXPECT_EQ(p->getChildren()[0], gray);
}

TEST_F(Popups, ClosingIgnoresTouchesAtOnceAndCallsBackBeforeItGoes) {
  RecordingPopup* p = RecordingPopup::create(Claim::All);
  UiLayer::getInstance()->addSUINode(p);
  h.advance(0.5);
  // Watches the popup without keeping it alive; a strong reference would hide whether closing
  // really frees it.
  WeakRef<RecordingPopup> weak(p);
  int calls = 0;
  bool parentedAtCallback = false;
  UiLayer::getInstance()->removeSUINode(p, [&] {
    ++calls;
    parentedAtCallback = weak && weak->getParent() == UiLayer::getInstance();
  });
  // No frame has passed since removeSUINode, so the popup must stop listening in the call itself
  // and not when the animation ends.
  h.tap({340, 605});
  EXPECT_TRUE(p->touches.began.empty());

  h.frames(15);
  Node* gray = p->getChildByName("grayLayer");
  ASSERT_NE(gray, nullptr);
  EXPECT_LT(gray->getOpacity(), 255);
  EXPECT_GT(gray->getOpacity(), 0);
  // With the 15 frames before, this makes 29 of the closing's 30. The callback comes on the 30th
  // with the popup still attached, and the popup is freed one frame later, so a callback may still
  // use it but must not store a plain pointer to it.
  h.frames(14);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(p->getParent(), UiLayer::getInstance());
  h.frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(parentedAtCallback);
  h.frames(1);
  EXPECT_TRUE(weak.expired());
}

// The names of the effects played since `from`, in order.
std::vector<std::string> effectsSince(size_t from) {
  std::vector<std::string> names;
  const auto& all = AudioEngine::getInstance().getEffects();
  for (size_t i = from; i < all.size(); ++i) names.push_back(all[i].file);
  return names;
}

TEST_F(Popups, OpeningAndClosingEachPlayTheirSound) {
  // The list of effects keeps growing, so each check looks only at what was added after this
  // count.
  const size_t before = AudioEngine::getInstance().getEffects().size();
  RecordingPopup* p = RecordingPopup::create(Claim::All);
  UiLayer::getInstance()->addSUINode(p);
  EXPECT_EQ(effectsSince(before), std::vector<std::string>{"caidanchu.mp3"});
  h.advance(0.6);
  UiLayer::getInstance()->removeSUINode(p, nullptr);
  EXPECT_EQ(effectsSince(before), (std::vector<std::string>{"caidanchu.mp3", "caidantui.mp3"}));
}

// Back-out overshoots the popup's own scale before settling on it; back-in
// first swells past it before shrinking to nothing.
TEST_F(Popups, OpeningOvershootsAndClosingSwellsFirst) {
  RecordingPopup* p = RecordingPopup::create(Claim::All, 0.8f);
  UiLayer::getInstance()->addSUINode(p);
  Node* ui = p->getUINode();
  float largest = 0;
  for (int i = 0; i < 30; ++i) {
    h.frames(1);
    largest = std::max(largest, ui->getScaleX());
    if (i == 5) {
      // After six of 30 frames a linear growth would have reached 0.8 * 6 / 30 = 0.16.
      EXPECT_GT(ui->getScaleX(), 0.8f * 6 / 30) << "eased out: ahead of a linear growth at first";
    }
  }
  EXPECT_GT(largest, 0.8f * 1.05f);
  EXPECT_FLOAT_EQ(ui->getScaleX(), 0.8f);

  UiLayer::getInstance()->removeSUINode(p, nullptr);
  float early = 0;
  // Takes the largest scale over the first eight frames, so the test need not know on which frame
  // the swell peaks.
  for (int i = 0; i < 8; ++i) {
    h.frames(1);
    early = std::max(early, ui->getScaleX());
  }
  EXPECT_GT(early, 0.8f) << "eased in: it swells before it shrinks";
}

// A popup whose onRun set no UI node is a caller's mistake: it still opens
// and closes (on the same clock, callback first), with a log line and no
// animation.
TEST_F(Popups, APopupWithoutAUINodeOpensAndClosesWithoutItsAnimation) {
  RecordingPopup* p = RecordingPopup::create(Claim::All);
  p->setUINode(nullptr);
  WeakRef<RecordingPopup> weak(p);
  // Must exist before addSUINode, whose log line it is to catch.
  LogCapture log;
  const size_t before = AudioEngine::getInstance().getEffects().size();
  UiLayer::getInstance()->addSUINode(p);
  EXPECT_EQ(p->getParent(), UiLayer::getInstance());
  EXPECT_TRUE(log.contains("addSUINode")) << "the missing UI node is said";
  h.advance(0.6);
  h.tap({340, 605});
  EXPECT_EQ(p->touches.began.size(), 1u) << "it listens as any popup";

  int calls = 0;
  bool parentedAtCallback = false;
  UiLayer::getInstance()->removeSUINode(p, [&] {
    ++calls;
    parentedAtCallback = weak && weak->getParent() == UiLayer::getInstance();
  });
  EXPECT_TRUE(log.contains("removeSUINode"));
  h.tap({340, 605});
  EXPECT_EQ(p->touches.began.size(), 1u) << "closing, it ignores touches";
  // Stops one frame short of the half second, where the callback must not have run yet; the next
  // two frames then bring it.
  h.advance(0.5 - 1.0 / 60);
  EXPECT_EQ(calls, 0);
  h.frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(parentedAtCallback);
  h.frames(1);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(effectsSince(before), (std::vector<std::string>{"caidanchu.mp3", "caidantui.mp3"}));
}

TEST_F(Popups, AClosingPopupClearedByAScreenSwitchNeverCallsBack) {
  RecordingPopup* p = RecordingPopup::create(Claim::All);
  UiLayer::getInstance()->addSUINode(p);
  int calls = 0;
  UiLayer::getInstance()->removeSUINode(p, [&] { ++calls; });
  h.frames(10);
  // Takes the popup away after 10 of the 30 closing frames. The pending callback goes with it, so
  // code that must run in any case cannot rely on it.
  UiLayer::getInstance()->removeAllChildren();
  h.advance(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(Popups, ClearEventSwitchesTheListener) {
  RecordingPopup* p = RecordingPopup::create(Claim::All);
  UiLayer::getInstance()->addSUINode(p);
  p->clearEvent(true);
  h.tap({340, 605});
  EXPECT_TRUE(p->touches.began.empty());
  p->clearEvent(false);
  h.tap({340, 605});
  EXPECT_EQ(p->touches.began.size(), 1u);
  // The listener is made on entering the scene, so clearEvent has to cope with there being none.
  RecordingPopup* never = RecordingPopup::create(Claim::All);  // never entered: no listener
  never->clearEvent(true);
  EXPECT_EQ(never->getTouchListener(), nullptr);
}

TEST_F(Popups, RemoveGrayLayerDropsItAtOnce) {
  RecordingPopup* p = RecordingPopup::create(Claim::All);
  // The dimming layer is there from creation, before the popup is added to UiLayer.
  ASSERT_NE(p->getChildByName("grayLayer"), nullptr);
  p->removeGrayLayer();
  EXPECT_EQ(p->getChildByName("grayLayer"), nullptr);
}

// A popup that leaves the scene takes its children with it: a view or a
// popup nested in it stops listening too.
TEST_F(Popups, LeavingTheScenePassesToThePopupsChildren) {
  // Claim::None lets the touch go on to the others, so a single tap is recorded by all three; only
  // inner claims it.
  RecordingPopup* p = RecordingPopup::create(Claim::None);
  RecordingPopup* nested = RecordingPopup::create(Claim::None);
  auto* inner = kvt_test::RecordingView::create(Claim::All);
  p->addChild(nested);
  p->addChild(inner);
  // Without this reference the removal below could free the popup and leave the three pointers
  // dangling.
  RefPtr<Node> keep(p);
  UiLayer::getInstance()->addSUINode(p);
  h.advance(0.6);
  h.tap({340, 605});
  ASSERT_EQ(p->touches.began.size(), 1u);
  ASSERT_EQ(nested->touches.began.size(), 1u);
  ASSERT_EQ(inner->touches.began.size(), 1u);

  // Without cleanup, so it is leaving the scene that has to silence the listeners, down through
  // the children, and not a teardown of the nodes.
  p->removeFromParentAndCleanup(false);
  EXPECT_FALSE(nested->isRunning());
  EXPECT_FALSE(inner->isRunning());
  h.tap({340, 605});
  EXPECT_EQ(p->touches.began.size(), 1u);
  EXPECT_EQ(nested->touches.began.size(), 1u);
  EXPECT_EQ(inner->touches.began.size(), 1u);
}

TEST_F(Popups, AViewThatEntersAgainListensOnce) {
  auto* v = kvt_test::RecordingView::create(Claim::All);
  RefPtr<Node> keep(v);
  Node* holder = Node::create();
  GameHarness::scene()->addChild(holder, 50);
  holder->addChild(v);
  // Leaves and enters again while keep holds the view. If entering added a listener without the
  // old one having gone, the one tap would be recorded twice.
  v->removeFromParentAndCleanup(false);
  holder->addChild(v);
  h.tap({340, 605});
  EXPECT_EQ(v->touches.began.size(), 1u);
}

}  // namespace

// The tool tray through real touches on the simulated clock: tap or drag by
// drop type, the 51-unit wander, topmost-first picking, the 60 x s pull-off
// (also where s is not 1), a video-locked tool, box pairs, homes, the click
// effects, the slides and the pop-in touch lock, and the pages with their
// dots; the step views' change hook and refusal shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/MoveToolView.h"
#include "kit/StepToolView.h"
#include "kit/StepView.h"
#include "kvt/audio/AudioEngine.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "platform/RewardVideoManager.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::BootOptions;
using kvt_test::GameHarness;

namespace {

// Records the hooks; a drag starts when `acceptDrop` says so.
template <class Base>
class Recording : public Base {
 public:
  // Hides the create() inherited from Base, so that a Recording is constructed and the overrides
  // below are the ones that run. The view is autoreleased, so a caller has to give it a parent to
  // keep it.
  static Recording* create() {
    auto* v = new Recording();
    v->init();
    v->autorelease();
    return v;
  }
  // The return value decides how the touch goes on: true starts a drag, false leaves it open to
  // become a tap. The call is counted before the answer, so a refused drag still raises dropBegan.
  // The name is copied because the click node is already null when the test looks after
  // touch-down.
  bool onToolDropBegan(Touch*) override {
    ++dropBegan;
    dropped = this->getClickNode() ? this->getClickNode()->getName() : "";
    return acceptDrop;
  }
  void onToolDropMoved(Touch*) override { ++dropMoved; }
  void onToolDropEnded(Touch*) override { ++dropEnded; }
  void onToolClick(Touch*) override {
    ++clicks;
    // Read without a null check, so this hook relies on the click node still being set when a
    // click is reported.
    clicked = this->getClickNode()->getName();
  }
  bool acceptDrop = true;
  int dropBegan = 0, dropMoved = 0, dropEnded = 0, clicks = 0;
  std::string dropped, clicked;
};

class TestPages : public Recording<MoveToolView> {
 public:
  // Needed although Recording has a create() too: that one would construct a plain Recording, and
  // the decodePage() override would never be reached.
  static TestPages* create() {
    auto* v = new TestPages();
    v->init();
    v->autorelease();
    return v;
  }
  void decodePage() override { ++pageChanges; }
  int pageChanges = 0;
};

class TestSteps : public StepToolView {
 public:
  static TestSteps* create() {
    auto* v = new TestSteps();
    v->init();
    v->autorelease();
    return v;
  }
  // The hook gets no argument, so it reads the step back; the new step must therefore be stored
  // before the hook is called. Keeping the whole list rather than the last value lets a repeated
  // step show up.
  void onStepChanged() override { steps.push_back(getStep()); }
  std::vector<int> steps;
};

// `at` is the centre in the parent's coordinates: with the default size, a box at (100, 100)
// covers 60 to 140 on both axes. The returned pointer is for the caller's use only; the parent
// holds the node.
Node* box(Node* parent, const std::string& name, Vec2 at, int tag = 1, Size size = Size(80, 80)) {
  Node* n = Node::create();
  n->setName(name);
  n->setTag(tag);
  n->setContentSize(size);
  n->setAnchorPoint(Vec2(0.5f, 0.5f));
  n->setPosition(at);
  parent->addChild(n);
  return n;
}

// A window of the design size (so s = 1); the tray drawn above the layers.
class Tray : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    h.answerVoid("showRewardVideo");
    BootOptions o;
    o.window = window();
    ASSERT_TRUE(h.boot(o));
    h.advance(0.5);
  }
  virtual Size window() const { return Size(680, 1210); }
  // Each pull on a fresh tool: no drag at the touch, the drag (or none) at
  // the first move, then its moves and end; never a click.
  void pulls(const std::vector<struct PullCase>& cases);
  // "tool" -> group "g" with a pen and its shadow, boxes A and B, and a
  // "noclick" cover over the pen's right half.
  template <class View>
  View* build(View* view) {
    Node* ui = Node::create();
    view->addChild(ui);
    view->setUINode(ui);
    Node* tools = box(ui, "tool", Vec2(0, 0), -1, Size(0, 0));
    tools->setAnchorPoint(Vec2(0, 0));
    Node* g = box(tools, "g", Vec2(0, 0), -1, Size(0, 0));
    g->setAnchorPoint(Vec2(0, 0));
    box(g, "yingzi", Vec2(100, 95), 1);
    box(g, "bi", Vec2(100, 100), 1);
    box(g, "heziA_guan", Vec2(300, 100), 2);
    box(g, "heziA_kai", Vec2(300, 100), 2);
    box(g, "heziB_guan", Vec2(500, 100), 3);
    box(g, "heziB_kai", Vec2(500, 100), 3);
    box(g, "noclick", Vec2(600, 100), 4);
    GameHarness::scene()->addChild(view, 100);
    return view;
  }
  Node* tool(ToolView* v, const std::string& name) { return GameHarness::find(v->getUINode(), "tool/g/" + name); }
  size_t clickSounds() const {
    const auto& e = AudioEngine::getInstance().getEffects();
    return std::count_if(e.begin(), e.end(), [](const EffectRecord& r) { return r.file == "click_btn.mp3"; });
  }
  GameHarness h;
};

TEST_F(Tray, ATapIsAClickAndAWanderOfFiftyOneIsNothing) {
  auto* v = build(Recording<ToolView>::create());
  v->acceptDrop = false;  // drop type 1 asks, the subclass refuses: a tap candidate
  h.tap(Vec2(100, 100));
  EXPECT_EQ(v->clicks, 1);
  EXPECT_EQ(v->clicked, "bi");
  EXPECT_EQ(clickSounds(), 1u);
  EXPECT_EQ(v->dropBegan, 1);

  h.touchDown(1, Vec2(100, 100));
  // This point is about 70 units from the start in a straight line, yet the touch still ends as a
  // tap: passing through it does not spoil the click.
  h.touchMove(1, Vec2(150, 150));
  h.touchUp(1, Vec2(150.9f, 100));  // 50.9 cut to 50: still a tap
  EXPECT_EQ(v->clicks, 2);
  h.touchDown(1, Vec2(100, 100));
  h.touchUp(1, Vec2(151, 100));
  EXPECT_EQ(v->clicks, 2) << "51 units: not a tap";
  EXPECT_EQ(v->dropEnded, 0) << "nor a drag";

  // "noclick" is never picked; a touch on nothing is not claimed.
  h.tap(Vec2(620, 100));
  EXPECT_EQ(v->clicks, 2);
  EXPECT_EQ(v->getClickNode(), nullptr);
}

TEST_F(Tray, DropTypeOneDragsOnTouchDown) {
  auto* v = build(Recording<ToolView>::create());
  h.touchDown(1, Vec2(100, 100));
  EXPECT_EQ(v->dropBegan, 1);
  EXPECT_EQ(v->dropped, "bi");
  // Once a drag has begun the click node is cleared, so the release cannot count as a click as
  // well.
  EXPECT_EQ(v->getClickNode(), nullptr);
  h.touchMove(1, Vec2(100, 300));
  h.touchUp(1, Vec2(100, 300));
  EXPECT_EQ(v->dropMoved, 1);
  EXPECT_EQ(v->dropEnded, 1);
  EXPECT_EQ(v->clicks, 0);
}

// A pull from (100, 100) on a tool of drop type 2: whether it drags.
struct PullCase {
  const char* label;
  bool vertical;
  Vec2 to;
  bool drag;
};

void Tray::pulls(const std::vector<PullCase>& cases) {
  for (const PullCase& c : cases) {
    auto* v = build(Recording<ToolView>::create());
    v->setDropType(TOOL_DROP_PULL);
    v->setIsVertical(c.vertical);
    h.touchDown(1, Vec2(100, 100));
    EXPECT_EQ(v->dropBegan, 0) << c.label;
    h.touchMove(1, c.to);
    EXPECT_EQ(v->dropBegan, c.drag ? 1 : 0) << c.label;
    h.touchMove(1, c.to);
    h.touchUp(1, c.to);
    EXPECT_EQ(v->dropMoved, c.drag ? 1 : 0) << c.label;
    EXPECT_EQ(v->dropEnded, c.drag ? 1 : 0) << c.label;
    EXPECT_EQ(v->clicks, 0) << c.label;
    v->removeFromParent();
  }
}

TEST_F(Tray, DropTypeTwoDragsOncePulledSixtyOffTheBar) {
  pulls({
      {"horizontal: up 59", false, Vec2(100, 159), false},
      {"horizontal: up 60", false, Vec2(100, 160), true},
      {"horizontal: sideways 200 is no pull", false, Vec2(300, 100), false},
      {"vertical: left 60", true, Vec2(40, 100), true},
      {"vertical: up 200 is no pull", true, Vec2(100, 300), false},
  });
}

// s = 1.5 on a 1020 x 1815 window: the pull-off takes 90.
class ScaledTray : public Tray {
 protected:
  Size window() const override { return Size(1020, 1815); }
};

TEST_F(ScaledTray, ThePullOffScalesWithTheWindow) {
  pulls({
      {"horizontal: up 60 is not enough here", false, Vec2(100, 160), false},
      {"horizontal: up 89", false, Vec2(100, 189), false},
      {"horizontal: up 90", false, Vec2(100, 190), true},
      {"vertical: left 89", true, Vec2(11, 100), false},
      {"vertical: left 90", true, Vec2(10, 100), true},
  });
}

TEST_F(Tray, GroupsArePickedInOrderAndToolsTopmostFirst) {
  auto* v = build(Recording<ToolView>::create());
  v->acceptDrop = false;
  // Box A's two pictures lie on one spot, both shown: the later child is on top.
  h.tap(Vec2(300, 100));
  EXPECT_EQ(v->clicked, "heziA_kai");
  // A later group's tool over the pen: the first group still wins.
  Node* g2 = box(GameHarness::find(v->getUINode(), "tool"), "g2", Vec2(0, 0), -1, Size(0, 0));
  g2->setAnchorPoint(Vec2(0, 0));
  box(g2, "xiangpi", Vec2(100, 100), 9);
  h.tap(Vec2(100, 100));
  EXPECT_EQ(v->clicked, "bi");
  EXPECT_EQ(v->clicks, 2);
}

// The lock table names the pen ("bi", tag 1), still closed.
TEST_F(Tray, ALockedToolNeitherDragsNorClicksButAsksForItsVideo) {
  RewardVideoManager* videos = RewardVideoManager::getInstance();
  videos->lockList.push_back({"bi", 1, false});
  videos->setRewardVideoSuccess(true);
  auto* v = build(Recording<ToolView>::create());
  Node* pen = tool(v, "bi");
  Node* badge = pen->getChildByName("lock_rewardvideo");
  ASSERT_NE(badge, nullptr) << "a badge at (0.5, 0.2) of the tool";
  EXPECT_EQ(badge->getPosition(), Vec2(40, 16));
  EXPECT_EQ(tool(v, "heziA_kai")->getChildByName("lock_rewardvideo"), nullptr);

  h.touchDown(1, Vec2(100, 100));  // drop type 1: no drag for a locked tool
  EXPECT_EQ(v->dropBegan, 0);
  EXPECT_EQ(v->getClickNode(), pen);
  h.touchUp(1, Vec2(100, 100));
  EXPECT_EQ(v->clicks, 0);
  EXPECT_EQ(clickSounds(), 1u);
  EXPECT_EQ(videos->getOpenLock(), pen);
  EXPECT_EQ(h.callCount("showRewardVideo"), 1u);
  EXPECT_NE(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
  videos->onRewardVideoClose(false);  // closed early: still locked

  v->setDropType(TOOL_DROP_PULL);
  h.touchDown(1, Vec2(100, 100));
  h.touchMove(1, Vec2(100, 200));  // pulled up 100: still no drag
  EXPECT_EQ(v->dropBegan, 0);
  h.touchUp(1, Vec2(100, 200));
  EXPECT_EQ(v->clicks, 0);
}

TEST_F(Tray, BoxesOpenOneAtATime) {
  auto* v = build(Recording<ToolView>::create());
  auto shown = [&](const char* name) { return tool(v, name)->isVisible(); };
  v->initTool();
  EXPECT_FALSE(shown("heziA_kai"));
  EXPECT_TRUE(shown("heziA_guan"));
  EXPECT_FALSE(shown("heziB_kai"));
  EXPECT_TRUE(shown("heziB_guan"));
  EXPECT_TRUE(shown("bi"));

  v->onDecodeHeZiState(tool(v, "heziB_guan"));  // B opens
  EXPECT_TRUE(shown("heziB_kai"));
  EXPECT_FALSE(shown("heziB_guan"));
  EXPECT_EQ(v->getOpenHeZi(), "heziB");

  v->onDecodeHeZiState(tool(v, "heziA_guan"));  // A opens, B closes
  EXPECT_TRUE(shown("heziA_kai"));
  EXPECT_FALSE(shown("heziA_guan"));
  EXPECT_FALSE(shown("heziB_kai"));
  EXPECT_TRUE(shown("heziB_guan"));

  v->onDecodeHeZiState(tool(v, "heziA_kai"));  // A's open picture: closed
  EXPECT_FALSE(shown("heziA_kai"));
  EXPECT_TRUE(shown("heziA_guan"));
  EXPECT_TRUE(shown("bi"));

  // A shadow follows its tool.
  tool(v, "bi")->setVisible(false);
  // Null names no box, so none is toggled, but the shadows are still brought into line with their
  // tools.
  v->onDecodeHeZiState(nullptr);
  EXPECT_FALSE(shown("yingzi"));
}

TEST_F(Tray, ToolsGoBackToTheHomesRecordedOnEntering) {
  auto* v = build(Recording<ToolView>::create());
  // One home for each child of "g". The name joins group and tool, and the pen is at index 1
  // because its shadow was added first.
  ASSERT_EQ(v->getHomes().size(), 7u);
  EXPECT_EQ(v->getHomes()[1].name, "gbi");
  Node* pen = tool(v, "bi");
  pen->setPosition(400, 700);
  pen->setRotation(33);
  v->setDropNode(pen);
  v->onToolClickDropMove();
  h.advance(0.3);
  v->onToolClickDropMoveEnd();
  EXPECT_EQ(pen->getPosition(), Vec2(100, 100));
  EXPECT_EQ(pen->getRotation(), 0);
  // Extra time after the drop: a swing still running would have turned the pen away from 0 by now.
  h.advance(0.6);
  EXPECT_EQ(pen->getRotation(), 0) << "the swing is stopped";

  pen->setPosition(1, 1);
  v->setDropNode(nullptr);
  v->onToolClickDropMoveEnd();  // no drop node: every tool goes home
  EXPECT_EQ(pen->getPosition(), Vec2(100, 100));
}

// The click effects on the pen (at 100, 100) and its shadow, sampled on the
// clock from the moment the effect starts.
TEST_F(Tray, ClickEffectsRunOnTheClock) {
  struct Sample {
    double at;
    float y, rotation;
    bool shadowShown;
  };
  struct Case {
    const char* label;
    void (*run)(ToolView*);
    Vec2 from;  // where the pen is when the effect starts
    std::vector<Sample> samples;
    Color3B colour;
    uint8_t shadowOpacity;
  };
  const Vec2 home(100, 100);
  const Color3B white{255, 255, 255};
  const Case cases[] = {
      {"jump: one hop of 50 in 0.5 s, the shadow away meanwhile", [](ToolView* v) { v->onToolClickJump(); }, home,
       {{0.25, 150, 0, false}, {0.45, 118, 0, false}, {0.55, 100, 0, true}}, white, 255},
      {"lift: 30 up in 0.2 s, the shadow hides", [](ToolView* v) { v->onToolClickMove(); }, home,
       {{0.1, 115, 0, false}, {0.2, 130, 0, false}, {1.0, 130, 0, false}}, white, 255},
      {"grey: colour 100, the shadow hides", [](ToolView* v) { v->onToolClickGray(); }, home,
       {{0, 100, 0, false}, {1.0, 100, 0, false}}, Color3B{100, 100, 100}, 255},
      {"shake: to -15 in 0.5 s, to 15 in 0.5 s, for ever", [](ToolView* v) { v->onToolClickShake(); }, home,
       {{0.25, 100, -7.5f, true}, {0.5, 100, -15, true}, {1.0, 100, 15, true}, {1.5, 100, -15, true},
        {4.0, 100, 15, true}},
       white, 255},
      {"forever jump: home first, then a hop of 50 every 0.5 s", [](ToolView* v) { v->onForeverJumpTool("bi", true); },
       Vec2(250, 400), {{0.25, 150, 0, true}, {0.5, 100, 0, true}, {5.25, 150, 0, true}}, white, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* v = build(Recording<ToolView>::create());
    Node* pen = tool(v, "bi");
    Node* shadow = tool(v, "yingzi");
    pen->setPosition(c.from);
    v->setClickNode(pen);
    c.run(v);
    double now = 0;
    for (const Sample& s : c.samples) {
      h.advance(s.at - now);
      now = s.at;
      EXPECT_NEAR(pen->getPositionX(), 100, 1e-3) << s.at;
      EXPECT_NEAR(pen->getPositionY(), s.y, 1e-2) << s.at;
      EXPECT_NEAR(pen->getRotation(), s.rotation, 1e-2) << s.at;
      EXPECT_EQ(shadow->isVisible(), s.shadowShown) << s.at;
    }
    EXPECT_EQ(pen->getColor(), c.colour);
    EXPECT_EQ(shadow->getOpacity(), c.shadowOpacity);
    v->removeFromParent();
  }
  // Without a click node the effects touch nothing.
  auto* v = build(Recording<ToolView>::create());
  v->onToolClickJump();
  v->onToolClickMove();
  v->onToolClickGray();
  v->onToolClickShake();
  h.advance(0.3);
  EXPECT_EQ(tool(v, "bi")->getPosition(), Vec2(100, 100));
  EXPECT_EQ(tool(v, "bi")->getColor(), white);
}

TEST_F(Tray, SlidesLockTheTouchWhileTheyRun) {
  auto* v = build(Recording<ToolView>::create());
  v->addComeAction(TOOL_COME_RIGHT, true);
  EXPECT_EQ(v->getPositionX(), 400);
  EXPECT_FALSE(v->getTouchListener()->isEnabled());
  h.advance(0.55);
  EXPECT_EQ(v->getPosition(), Vec2(0, 0));
  EXPECT_TRUE(v->getTouchListener()->isEnabled());

  v->addExitAction(TOOL_EXIT_DOWN, true);
  h.advance(0.55);
  EXPECT_EQ(v->getPosition(), Vec2(0, -400));
  EXPECT_FALSE(v->isVisible());
  // After an exit the touch stays locked, unlike after an entrance, since the view is now hidden.
  EXPECT_FALSE(v->getTouchListener()->isEnabled());

  v->addComeAction(TOOL_COME_DOWN, false);
  EXPECT_TRUE(v->isVisible());
  h.advance(0.55);
  EXPECT_EQ(v->getPosition(), Vec2(0, 0));
}

TEST_F(Tray, ThreeButtonsPopInAndBlockTouchForOnePointTwoSeconds) {
  auto* v = build(Recording<ToolView>::create());
  Node* row = Node::create();
  v->addChild(row);
  Node* b[3];
  for (int i = 0; i < 3; ++i) b[i] = box(row, "btn", Vec2(100.f + 100 * i, 500));
  v->addTanChuBtn(row);
  EXPECT_FALSE(v->getTouchListener()->isEnabled());
  for (Node* n : b) EXPECT_FALSE(n->isVisible());
  h.advance(0.2);  // the first is out, the second not yet
  EXPECT_TRUE(b[0]->isVisible());
  // Still to the right of its home at x 100, so the button is caught in mid-flight.
  EXPECT_GT(b[0]->getPositionX(), 100);
  EXPECT_FALSE(b[1]->isVisible());
  h.advance(0.95);  // 1.15 s
  EXPECT_EQ(b[0]->getPosition(), Vec2(100, 500));
  // The first button is already home, but the lock covers the whole row and lifts between 1.15 and
  // 1.25 s.
  EXPECT_FALSE(v->getTouchListener()->isEnabled());
  h.advance(0.1);  // 1.25 s
  EXPECT_TRUE(v->getTouchListener()->isEnabled());
  EXPECT_EQ(b[2]->getPosition(), Vec2(300, 500));
}

// Three pages 680 apart, a pen on each, over a full-width "bg".
class Pages : public Tray {
 protected:
  TestPages* buildPages() {
    TestPages* v = TestPages::create();
    Node* ui = Node::create();
    v->addChild(ui);
    v->setUINode(ui);
    Node* bg = box(ui, "bg", Vec2(340, 100), -1, Size(680, 200));
    (void)bg;
    Node* tools = box(ui, "tool", Vec2(0, 0), -1, Size(0, 0));
    tools->setAnchorPoint(Vec2(0, 0));
    for (int p = 1; p <= 3; ++p) {
      // Pages start at x 0, 680 and 1360, so the strip must stand at -(page - 1) * 680 to show
      // one: -680 for page 2.
      Node* page = box(tools, "tool" + std::to_string(p), Vec2((p - 1) * 680.f, 0), p, Size(0, 0));
      page->setAnchorPoint(Vec2(0, 0));
      box(page, "bi" + std::to_string(p), Vec2(200, 100), p);
    }
    // The page count and current page are set before initPage(), which places the strip and its
    // dots from them.
    v->setMaxPage(3);
    v->setCurrentPage(1);
    GameHarness::scene()->addChild(v, 100);
    v->initPage(false);
    return v;
  }
  static int dots(MoveToolView* v, const char* image) {
    int n = 0;
    // Adds 1 for each dot whose picture matches. The cast is unchecked, so the dot node may hold
    // nothing but sprites.
    for (Node* d : v->getDotNode()->getChildren()) n += static_cast<Sprite*>(d)->getResourceName() == image;
    return n;
  }
  // The clock does not advance during a swipe, so a test sees the page number chosen on release
  // before the strip has slid there. At y 150 the swipes pass above the pens, which end at y 140.
  void swipe(Vec2 from, Vec2 to) {
    h.touchDown(1, from);
    h.touchMove(1, (from + to) * 0.5f);
    h.touchMove(1, to);
    h.touchUp(1, to);
  }
};

TEST_F(Pages, SwipesTurnPagesAndTheDotsFollow) {
  TestPages* v = buildPages();
  Node* tools = GameHarness::find(v->getUINode(), "tool");
  EXPECT_EQ(v->getDropType(), TOOL_DROP_PULL);
  EXPECT_EQ(tools->getPositionX(), -1360) << "not animated: from the last page";
  h.advance(1.3);
  EXPECT_EQ(tools->getPositionX(), 0);
  EXPECT_EQ(v->pageChanges, 1);
  EXPECT_EQ(dots(v, MoveToolView::kDotOn), 1);
  EXPECT_EQ(dots(v, MoveToolView::kDotOff), 2);

  swipe(Vec2(400, 150), Vec2(600, 150));  // right on page 1: stays
  h.advance(0.3);
  EXPECT_EQ(v->getCurrentPage(), 1);
  EXPECT_EQ(tools->getPositionX(), 0);
  EXPECT_EQ(v->pageChanges, 1);

  swipe(Vec2(600, 150), Vec2(400, 150));  // left by 200 > 680 / 7
  EXPECT_EQ(v->getCurrentPage(), 2);
  h.advance(0.3);
  EXPECT_EQ(tools->getPositionX(), -680);
  EXPECT_EQ(v->pageChanges, 2);
  EXPECT_EQ(dots(v, MoveToolView::kDotOn), 1);
  Node* on = nullptr;
  for (Node* d : v->getDotNode()->getChildren())
    if (static_cast<Sprite*>(d)->getResourceName() == MoveToolView::kDotOn) on = d;
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(v->getDotNode()->getChildren()[1], on);

  swipe(Vec2(500, 150), Vec2(420, 150));  // 80 < 97: stays on 2
  EXPECT_EQ(v->getCurrentPage(), 2);

  // 24-wide dots 1.5 x 24 = 36 apart, the row of three centred in 680:
  // x = 36 (i - 1) + (680 - 108) / 2 + 18, at half their height.
  const std::vector<Node*>& row = v->getDotNode()->getChildren();
  ASSERT_EQ(row.size(), 3u);
  const float xs[] = {304, 340, 376};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(row[i]->getPosition(), Vec2(xs[i], 12)) << i;
}

TEST_F(Pages, APullUpStartsTheDragAndSnapsThePagesBack) {
  TestPages* v = buildPages();
  h.advance(1.3);
  Node* tools = GameHarness::find(v->getUINode(), "tool");
  h.touchDown(1, Vec2(200, 100));  // the pen of page 1
  ASSERT_NE(v->getClickNode(), nullptr);
  // 50 across but only 20 up, short of the 60 needed for a pull, so the strip moves by the 50
  // instead.
  h.touchMove(1, Vec2(250, 120));  // sideways: the pages follow
  EXPECT_EQ(tools->getPositionX(), 50);
  h.touchMove(1, Vec2(250, 170));  // up 70: the drag starts
  EXPECT_EQ(v->dropBegan, 1);
  EXPECT_EQ(v->dropped, "bi1");
  h.advance(0.3);
  EXPECT_EQ(tools->getPositionX(), 0);
  h.touchUp(1, Vec2(250, 400));
  EXPECT_EQ(v->dropEnded, 1);
  EXPECT_EQ(v->getCurrentPage(), 1);
}

TEST_F(Tray, StepsCallTheirHookAndARefusalShakes) {
  TestSteps* v = build(TestSteps::create());
  v->changeStep(2);
  // Setting the step it already has must call the hook again, hence two entries.
  v->changeStep(2);
  EXPECT_EQ(v->steps, (std::vector<int>{2, 2}));

  Node* pen = tool(v, "bi");
  pen->setRotation(-5);
  const size_t before = AudioEngine::getInstance().getEffects().size();
  v->addClickNOAction(pen);
  ASSERT_EQ(AudioEngine::getInstance().getEffects().size(), before + 1);
  EXPECT_EQ(AudioEngine::getInstance().getEffects().back().file, "cuowutishi.mp3");
  h.advance(0.2);
  EXPECT_NEAR(pen->getRotation(), 20, 1e-3);
  v->addClickNOAction(pen);  // again while shaking: from 20, not from 0
  h.advance(0.1);
  EXPECT_NEAR(pen->getRotation(), 20, 1e-3);
  h.advance(0.85);
  // The shake settles at 0, not at the -5 the pen had before the first refusal.
  EXPECT_NEAR(pen->getRotation(), 0, 1e-3);

  StepView* s = StepView::create();
  s->changeStep(7);
  EXPECT_EQ(s->getStep(), 7);
}

}  // namespace

// The tutorial: the main index's save points, the hint table of addStep and
// of the eight features (hands, the hint view "xinshou_quan" and its
// bubbles), and the dialogue view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "platform/LanguageManager.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/UiLayer.h"
#include "shell/XinShouDuiHuaView.h"
#include "shell/XinShouLayer.h"
#include "shell/XinShouManager.h"
#include "shell/XinShouQuanView.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Slack for positions and scales that went through float arithmetic.
constexpr float kTol = 1e-3f;

// Looks at direct children and adds each match as 0 or 1. Looking up one child by name would not
// reveal a second hint or hand with the same name, which is what many tests here rule out.
size_t count(Node* layer, const std::string& name) {
  size_t n = 0;
  for (Node* c : layer->getChildren()) n += c->getName() == name;
  return n;
}

Node* quan() { return XinShouLayer::getInstance()->getChildByName("xinshou_quan"); }

// Null both when no hint is up and when the node of that name is not a XinShouQuanView.
Node* quanUI() {
  auto* view = dynamic_cast<XinShouQuanView*>(quan());
  return view ? view->getUINode() : nullptr;
}

// The one visible bubble of the hint view, 0 for none, -1 for several.
int shownBubble() {
  Node* ui = quanUI();
  // The first visible bubble sets its number and a further one turns it into -1, which then stays:
  // 2 and 3 visible give 2, then -1. A missing view also gives 0, so the tests check that the view
  // exists before they trust a 0.
  int shown = 0;
  for (int i = 1; i <= 4; ++i)
    if (Node* b = ui ? ui->getChildByName("duihua" + std::to_string(i)) : nullptr)
      if (b->isVisible()) shown = shown ? -1 : i;
  return shown;
}

std::string bubbleText(int bubble) {
  Node* ui = quanUI();
  auto* info = dynamic_cast<Label*>(GameHarness::find(ui, "duihua" + std::to_string(bubble) + "/info"));
  // A missing label returns a text of its own, so it cannot pass for a label that is merely empty.
  return info ? info->getString() : "(no label)";
}

// The fixture boots the game in a fixed window, lifts the hint layer and sets up two targets in
// different halves of the window. Tests set an index, call a step method with a target, then look
// for the hand on EffectLayer and for the view on XinShouLayer.
class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    // The size is fixed because the bubble of index 17 depends on the window's middle, x = 360
    // here.
    ASSERT_TRUE(h.boot({Size(720, 1280)}));
    // Lifted as the banner lifts it, so the hint view's placement must
    // convert from world space.
    XinShouLayer::getInstance()->setPositionY(65);
    target = make(Vec2(100, 200));
    target2 = make(Vec2(500, 900));
  }
  // A target inside a moved parent.
  Node* make(const Vec2& world) {
    // For world (100, 200) the parent stands at (90, 180) and the node at (10, 20) inside it,
    // which adds up again. A hint placed by the node's own position would land near (10, 20), so a
    // missing conversion shows.
    Node* parent = Node::create();
    parent->setPosition(world - Vec2(10, 20));
    MainLayer::getInstance()->addChild(parent);
    Node* n = Node::create();
    n->setContentSize(Size(80, 80));
    // With the anchor in the middle, the node's position is also its centre.
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(10, 20);
    parent->addChild(n);
    return n;
  }
  Vec2 world(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

  // Declared before xs, so the harness exists when xs is fetched.
  GameHarness h;
  // Fetched while the fixture is constructed, which is before SetUp() boots the game.
  XinShouManager* xs = XinShouManager::getInstance();
  Node* target = nullptr;
  Node* target2 = nullptr;
};

struct SaveCase {
  int index;
  bool saved;
};

class SavePoints : public Tutorial, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavePoints, OnlyTheSavePointsAreStored) {
  const SaveCase& c = GetParam();
  xs->setXinShouIndex(c.index);
  EXPECT_EQ(xs->xinShouIndex, c.index);
  Settings& s = Settings::getInstance();
  // The default -100 means that nothing was written. It cannot be -1, because -1 is itself one of
  // the cases.
  EXPECT_EQ(s.getIntegerForKey("xinshou", -100), c.saved ? c.index : -100);
}

// The rows include neighbours of save points: 5 and 7 around 6, and 31 after 30. A rule that saved
// a whole range of indexes would fail on them.
INSTANTIATE_TEST_SUITE_P(Table, SavePoints,
                         ::testing::Values(SaveCase{5, false}, SaveCase{6, true}, SaveCase{7, false},
                                           SaveCase{11, true}, SaveCase{19, true}, SaveCase{23, true},
                                           SaveCase{30, true}, SaveCase{31, false}, SaveCase{-1, false}),
                         [](const auto& info) {
                           // A minus sign is not allowed in a test name, so -1 becomes Minus1.
                           const int i = info.param.index;
                           return (i < 0 ? "Minus" + std::to_string(-i) : std::to_string(i));
                         });

// One row ties a main index to the hand, the bubble and the text it must produce. The target's x
// decides the outcome for index 17, whose bubble changes sides at the middle of the window.
struct StepCase {
  const char* name;
  int index;
  float targetX;  // the target's world x (the window is 720 wide)
  enum Hand { None, Tap, Slide } hand;
  int bubble;       // 0: the view without a bubble; -1: no view at all
  const char* key;  // the bubble's text key
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class Steps : public Tutorial, public ::testing::WithParamInterface<StepCase> {};

// Every case starts with another hint up, which must go.
TEST_P(Steps, HintOfTheMainIndex) {
  const StepCase& c = GetParam();
  // Index 0 is known to show a tapping hand and a view, and it needs no second node. The assertion
  // below makes sure that there really is something to clear away before the case begins.
  xs->setXinShouIndex(0);
  xs->addStep(target2, nullptr);
  ASSERT_NE(quan(), nullptr);
  Node* t = make(Vec2(c.targetX, 300));
  xs->setXinShouIndex(c.index);
  // target2 is passed in every case, as the sliding indexes need an end point.
  xs->addStep(t, target2);

  EffectLayer* fx = EffectLayer::getInstance();
  // An exact count catches two faults at once: a hand left over from the first hint and a wrong
  // kind of hand for this index.
  EXPECT_EQ(count(fx, "click_head"), c.hand == StepCase::Tap ? 1u : 0u);
  EXPECT_EQ(count(fx, "move_head"), c.hand == StepCase::Slide ? 1u : 0u);
  // Without a view there is nothing more to read, and quan() would be null below.
  if (c.bubble < 0) {
    EXPECT_EQ(quan(), nullptr);
    return;
  }
  // Counted, because quan() returns a single node and would not show that the first hint's view is
  // still there.
  ASSERT_EQ(count(XinShouLayer::getInstance(), "xinshou_quan"), 1u);
  // The view's own origin must lie on the target in world space. The hint layer is lifted by 65,
  // so a view placed at y = 300 inside the layer would come out at 365 and fail.
  const Vec2 at = quan()->convertToWorldSpace(Vec2());
  EXPECT_NEAR(at.x, c.targetX, kTol);
  EXPECT_NEAR(at.y, 300, kTol);
  EXPECT_EQ(shownBubble(), c.bubble);
  if (c.bubble > 0) {
    EXPECT_EQ(bubbleText(c.bubble), LanguageManager::getInstance()->getInfo(c.key));
    // If the key had no text, an empty label could equal an empty lookup, so the text is also
    // required to be there.
    EXPECT_FALSE(bubbleText(c.bubble).empty());
  }
}

// The three rows of index 17 pin down the boundary: x = 359 gives bubble 1, while 360, the exact
// middle, already belongs to the right side and gives bubble 3.
INSTANTIATE_TEST_SUITE_P(
    Table, Steps,
    ::testing::Values(StepCase{"Index0", 0, 100, StepCase::Tap, 3, "xinshou1"},
                      StepCase{"Index1", 1, 100, StepCase::Tap, 1, "xinshou2"},
                      StepCase{"Index3OnlyRemoves", 3, 100, StepCase::None, -1, ""},
                      StepCase{"Index4Slides", 4, 100, StepCase::Slide, 3, "xinshou4"},
                      StepCase{"Index9NoText", 9, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index17Left", 17, 359, StepCase::Slide, 1, "xinshou5"},
                      StepCase{"Index17AtTheMiddle", 17, 360, StepCase::Slide, 3, "xinshou5"},
                      StepCase{"Index17Right", 17, 600, StepCase::Slide, 3, "xinshou5"},
                      StepCase{"Index24", 24, 100, StepCase::Tap, 1, "xinshou10"},
                      StepCase{"Index30None", 30, 100, StepCase::None, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every main index from -1 to 31, against the designed hint table: an entry
// with another bubble, key or hand, a lost entry or an extra one must show.
INSTANTIATE_TEST_SUITE_P(
    Designed, Steps,
    ::testing::Values(StepCase{"Minus1", -1, 100, StepCase::None, -1, ""},
                      StepCase{"Index0", 0, 100, StepCase::Tap, 3, "xinshou1"},
                      StepCase{"Index1", 1, 100, StepCase::Tap, 1, "xinshou2"},
                      StepCase{"Index2", 2, 100, StepCase::Tap, 3, "xinshou3"},
                      StepCase{"Index3", 3, 100, StepCase::None, -1, ""},
                      StepCase{"Index4", 4, 100, StepCase::Slide, 3, "xinshou4"},
                      StepCase{"Index5", 5, 100, StepCase::None, -1, ""},
                      StepCase{"Index6", 6, 100, StepCase::None, -1, ""},
                      StepCase{"Index7", 7, 100, StepCase::Tap, 2, "xinshou8"},
                      StepCase{"Index8", 8, 100, StepCase::None, -1, ""},
                      StepCase{"Index9", 9, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index10", 10, 100, StepCase::None, -1, ""},
                      StepCase{"Index11", 11, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index12", 12, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index13", 13, 100, StepCase::None, -1, ""},
                      StepCase{"Index14", 14, 100, StepCase::Tap, 2, "xinshou6"},
                      StepCase{"Index15", 15, 100, StepCase::None, -1, ""},
                      StepCase{"Index16", 16, 100, StepCase::Tap, 3, "xinshou7"},
                      StepCase{"Index17", 17, 600, StepCase::Slide, 3, "xinshou5"},
                      StepCase{"Index18", 18, 100, StepCase::None, -1, ""},
                      StepCase{"Index19", 19, 100, StepCase::Tap, 2, "xinshou9"},
                      StepCase{"Index20", 20, 100, StepCase::None, -1, ""},
                      StepCase{"Index21", 21, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index22", 22, 100, StepCase::None, -1, ""},
                      StepCase{"Index23", 23, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index24", 24, 100, StepCase::Tap, 1, "xinshou10"},
                      StepCase{"Index25", 25, 100, StepCase::None, -1, ""},
                      StepCase{"Index26", 26, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index27", 27, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index28", 28, 100, StepCase::None, -1, ""},
                      StepCase{"Index29", 29, 100, StepCase::Tap, 0, ""},
                      StepCase{"Index30", 30, 100, StepCase::None, -1, ""},
                      StepCase{"Index31", 31, 100, StepCase::None, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tutorial, TheSlidingHandGoesFromNodeToNode2) {
  xs->setXinShouIndex(4);
  xs->addStep(target, target2);
  Node* hand = EffectLayer::getInstance()->getChildByName("move_head");
  ASSERT_NE(hand, nullptr);
  EXPECT_NEAR(hand->getPositionX(), 100, kTol);
  // One frame short of three seconds. With the usual curve 1 - 2^(-10t) over that time, t =
  // 179/180 leaves about a thousandth of the way: 0.4 of the 400 units in x and 0.7 of the 700 in
  // y. Hence the tolerance of 1 and not kTol.
  h.advance(3 - 1.0 / 60);
  EXPECT_NEAR(hand->getPositionX(), 500, 1);  // exponential-out: all but there
  EXPECT_NEAR(hand->getPositionY(), 900, 1);
}

TEST_F(Tutorial, TwoCallsLeaveOneHintAndOneSetOfHands) {
  xs->setXinShouIndex(0);
  xs->addStep(target);
  // Nothing is removed by hand between the calls, so addStep itself has to clear the earlier hint.
  xs->addStep(target2);
  EXPECT_EQ(count(XinShouLayer::getInstance(), "xinshou_quan"), 1u);
  EXPECT_EQ(count(EffectLayer::getInstance(), "click_head"), 1u);
  // The remaining hint stands at the second target, so the later call replaced the first and was
  // not ignored.
  EXPECT_NEAR(quan()->convertToWorldSpace(Vec2()).x, 500, kTol);
}

TEST_F(Tutorial, TheRingFadesInAndTheBubblePopsUp) {
  xs->setXinShouIndex(9);  // no text: the ring alone
  xs->addStep(target);
  Node* ui = quanUI();
  Node* bg = ui->getChildByName("bg");
  ASSERT_NE(bg, nullptr);
  // Read before any time passes: the ring starts fully transparent and must be opaque a quarter of
  // a second later.
  EXPECT_EQ(bg->getOpacity(), 0);
  h.advance(0.25);
  EXPECT_EQ(bg->getOpacity(), 255);

  xs->setXinShouIndex(0);
  xs->addStep(target);
  // Looked up afresh, since the second addStep puts up a new view and the nodes found before
  // belong to the old one.
  Node* bubble = GameHarness::find(quanUI(), "duihua3");
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->isVisible());
  // The bubble is visible from the start but has no size. It is still at zero after 0.2 seconds,
  // so there is a delay before it grows, and it has reached 1.2 after 0.5 seconds in total.
  EXPECT_EQ(bubble->getScale(), 0);
  h.advance(0.2);
  EXPECT_EQ(bubble->getScale(), 0);
  h.advance(0.3);
  EXPECT_NEAR(bubble->getScale(), 1.2f, kTol);
}

// Tags that let one table drive all eight features. setFeature and stepFeature turn a tag into the
// matching setter and step method.
enum Feature { RenWu, PiFu, TiaoJian, DiErZhang, ZanTing, ZhuTang, YinLiao, JieMoJiang };

// A switch rather than a table of member pointers, which GCC's UBSan build
// mis-dispatches.
void setFeature(XinShouManager* x, Feature f, int v) {
  // There is no default branch, so a compiler with switch warnings can point out a feature without
  // a case. Without a case the call would silently do nothing.
  switch (f) {
    case RenWu: x->setRenWuXinShouIndex(v); break;
    case PiFu: x->setPiFuXinShouIndex(v); break;
    case TiaoJian: x->setTiaoJianXinShouIndex(v); break;
    case DiErZhang: x->setDiErZhangXinShouIndex(v); break;
    case ZanTing: x->setZanTingXinShouIndex(v); break;
    case ZhuTang: x->setZhuTangXinShouIndex(v); break;
    case YinLiao: x->setYinLiaoXinShouIndex(v); break;
    case JieMoJiang: x->setJieMoJiangXinShouIndex(v); break;
  }
}

// Has to pair each tag with the same feature as setFeature does. Otherwise a test would set one
// feature's index and step another's.
void stepFeature(XinShouManager* x, Feature f, Node* n) {
  switch (f) {
    case RenWu: x->addStepRenWu(n); break;
    case PiFu: x->addStepPiFu(n); break;
    case TiaoJian: x->addStepTiaoJian(n); break;
    case DiErZhang: x->addStepDiErZhang(n); break;
    case ZanTing: x->addStepZanTing(n); break;
    case ZhuTang: x->addStepZhuTang(n); break;
    case YinLiao: x->addStepYinLiao(n); break;
    case JieMoJiang: x->addStepJieMoJiang(n); break;
  }
}

// There is no column for the hand: a feature hint that shows at all comes with one tapping hand.
struct FeatureCase {
  const char* name;
  Feature feature;
  int value;
  int bubble;  // -1: nothing shown
  const char* key;
};

void PrintTo(const FeatureCase& c, std::ostream* os) { *os << c.name; }

class Features : public Tutorial, public ::testing::WithParamInterface<FeatureCase> {};

TEST_P(Features, HintOfTheFeatureIndex) {
  const FeatureCase& c = GetParam();
  // The index goes in first, because the step chooses its hint by it.
  setFeature(xs, c.feature, c.value);
  stepFeature(xs, c.feature, target);
  EXPECT_EQ(count(EffectLayer::getInstance(), "click_head"), c.bubble < 0 ? 0u : 1u);
  if (c.bubble < 0) {
    EXPECT_EQ(quan(), nullptr);
    return;
  }
  ASSERT_NE(quan(), nullptr);
  // Bubble 0 means that the view is up with no bubble visible, so a row without a text key ends
  // with this check.
  EXPECT_EQ(shownBubble(), c.bubble);
  if (c.bubble > 0) {
    EXPECT_EQ(bubbleText(c.bubble), LanguageManager::getInstance()->getInfo(c.key));
  }
}

// The rows mix the three outcomes: a bubble with text, a view without one as for RenWu32 and
// PiFu40, and nothing at all as for RenWu33, PiFu41 and JieMoJiang57.
INSTANTIATE_TEST_SUITE_P(
    Table, Features,
    ::testing::Values(
        FeatureCase{"RenWu32", RenWu, 32, 0, ""},
        FeatureCase{"RenWu33", RenWu, 33, -1, ""},
        FeatureCase{"RenWu34", RenWu, 34, 2, "xinshou11"},
        // Another feature's value shows nothing here.
        FeatureCase{"RenWuAt37", RenWu, 37, -1, ""},
        FeatureCase{"PiFu37", PiFu, 37, 2, "xinshou12"},
        FeatureCase{"PiFu40", PiFu, 40, 0, ""},
        FeatureCase{"PiFu41", PiFu, 41, -1, ""},
        FeatureCase{"TiaoJian43", TiaoJian, 43, 2, "xinshou13"},
        FeatureCase{"DiErZhang46", DiErZhang, 46, 2, "xinshou14"},
        FeatureCase{"ZanTing49", ZanTing, 49, 2, "xinshou15"},
        FeatureCase{"ZhuTang52", ZhuTang, 52, 1, "xinshou16"},
        FeatureCase{"YinLiao55", YinLiao, 55, 1, "xinshou17"},
        FeatureCase{"JieMoJiang58", JieMoJiang, 58, 1, "xinshou18"},
        FeatureCase{"JieMoJiang57", JieMoJiang, 57, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tutorial, FeatureSettersDoNotSave) {
  xs->setRenWuXinShouIndex(34);
  // The value read back is the default, so nothing was written under the key. The setter of the
  // main index differs here, as it stores its save points.
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("renwu_xinshou", -1), -1);
}

// A missing target leaves the screen as it was.
TEST_F(Tutorial, AStepWithoutItsNodesDoesNothing) {
  xs->setXinShouIndex(0);
  xs->addStep(target);
  // Kept to compare by address: the hint must be the very same view afterwards, not a new one that
  // looks alike.
  Node* before = quan();
  // Capturing starts after the valid step, so the lines counted belong to the refused calls.
  LogCapture logs;
  xs->addStep(nullptr);
  xs->setXinShouIndex(4);
  // Index 4 slides, so a target alone is not enough and the missing end point makes the call fail.
  xs->addStep(target, nullptr);
  xs->setRenWuXinShouIndex(34);
  xs->addStepRenWu(nullptr);
  xs->addQuan(nullptr, "xinshou1", 1);
  // One line for each refused call: addStep without a target, addStep without an end point, the
  // feature step and addQuan.
  EXPECT_EQ(logs.lines().size(), 4u);
  EXPECT_EQ(quan(), before);
  // The old hand is still there, so a refused step must give up before it clears the current hint.
  EXPECT_EQ(count(EffectLayer::getInstance(), "click_head"), 1u);
  EXPECT_EQ(count(EffectLayer::getInstance(), "move_head"), 0u);
}

TEST_F(Tutorial, RemoveQuanTakesHandsAndView) {
  xs->setXinShouIndex(4);
  // The hand and the view live in two different layers, and one removeQuan call has to clear both.
  xs->addStep(target, target2);
  xs->removeQuan();
  EXPECT_EQ(quan(), nullptr);
  EXPECT_EQ(count(EffectLayer::getInstance(), "move_head"), 0u);
}

// Adds a dialogue view on the popup layer. Tests open it themselves, so they can look at its state
// before any time has passed.
class Dialogue : public Tutorial {
 protected:
  void open() {
    view = XinShouDuiHuaView::create();
    ASSERT_NE(view, nullptr);
    UiLayer::getInstance()->addChild(view);
  }
  // The box and the picture inside it share the name "duihua". Searching from the view finds the
  // box, and searching from the box finds the picture.
  Node* box() { return GameHarness::find(view->getUINode(), "duihua"); }
  XinShouDuiHuaView* view = nullptr;
};

TEST_F(Dialogue, EntersDimmedWithTheCharacterAndTheBox) {
  open();
  EXPECT_NE(view->getChildByName("grayLayer"), nullptr);
  Node* ren = GameHarness::find(view->getUINode(), "ren");
  ASSERT_NE(ren, nullptr);
  // The character starts 500 units to the left of its place and the box starts without size. Both
  // must have arrived after one second.
  EXPECT_EQ(ren->getPositionX(), -500);
  EXPECT_EQ(box()->getScale(), 0);
  h.advance(1);
  EXPECT_EQ(ren->getPosition(), Vec2(0, 0));
  EXPECT_NEAR(box()->getScale(), 1, kTol);
  // Not language 1: the English text picture.
  auto* picture = dynamic_cast<Sprite*>(GameHarness::find(box(), "duihua"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getResourceName(), XinShouDuiHuaView::kEnglishPicture);
}

TEST_F(Dialogue, TextOrPicture) {
  open();
  Node* info = GameHarness::find(box(), "info");
  Node* picture = GameHarness::find(box(), "duihua");
  // The label and the picture take turns: after each call exactly one of the two is visible.
  view->addDuiHua("xinshou1");
  EXPECT_TRUE(info->isVisible());
  EXPECT_FALSE(picture->isVisible());
  EXPECT_EQ(dynamic_cast<Label*>(info)->getString(), LanguageManager::getInstance()->getInfo("xinshou1"));
  view->addDuiHua("");
  EXPECT_FALSE(info->isVisible());
  EXPECT_TRUE(picture->isVisible());
}

TEST_F(Dialogue, ATapOnTheBoxSlidesItOutAndCloses) {
  open();
  // The entrance takes up to a second, so the box has its full size when it is tapped.
  h.advance(1.1);
  // Closing takes the view off its layer, which could free it. This reference keeps it alive so
  // that its parent can still be read at the end.
  RefPtr<Node> keep(view);
  h.tap(Vec2(5, 5));  // off the box: taken, nothing happens
  // As long as the two waits after the real tap together, so a close started by this tap would
  // have finished by now.
  h.advance(0.6);
  ASSERT_EQ(view->getParent(), UiLayer::getInstance());
  ASSERT_TRUE(h.tap(box()));
  h.advance(0.3);
  // Halfway through, the view is still attached: it leaves its layer after the slide and not at
  // the tap.
  EXPECT_EQ(view->getParent(), UiLayer::getInstance());
  h.advance(0.3);
  EXPECT_EQ(view->getParent(), nullptr);
}

// Does not use the fixture, because the language has to be stored before the game boots and
// Tutorial boots in its SetUp().
TEST(DialogueChinese, KeepsTheChinesePicture) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  h.storeInt("language", 1);
  ASSERT_TRUE(h.boot());
  // The view is not added to a layer here, so this reference is what holds it.
  RefPtr<XinShouDuiHuaView> view(XinShouDuiHuaView::create());
  auto* picture = dynamic_cast<Sprite*>(GameHarness::find(view->getUINode(), "duihua/duihua"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getResourceName(), "PNG/xinshou/wz.png");
}

}  // namespace

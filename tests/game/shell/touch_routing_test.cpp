// How a touch travels through the layer stack: EffectLayer's blocker at -99,
// the popups' fixed priorities, then the screens at scene-graph priority.
#include <gtest/gtest.h>

#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "shell/ButtonLayer.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/SUIManager.h"
#include "shell/SUIView.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"
#include "support/game/TestViews.h"

using namespace kvt;
using kvt_test::Claim;
using kvt_test::GameHarness;
using kvt_test::RecordingPopup;
using kvt_test::RecordingView;

namespace {

// The fixture boots the game and puts one recording screen on the main layer. That screen claims a
// touch that hits it, so its recorded ids tell whether a touch got past the listeners above it.
// Tests then add popups or named nodes and tap.
class TouchRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before boot(), so the setting is already there when the game starts.
    h.storeBool("yinsi_agree", true);
    ASSERT_TRUE(h.boot());
    screen = RecordingView::create(Claim::OnHit);
    MainLayer::getInstance()->addUINode(screen);
  }
  // With the default Claim::All the popup ends a touch's way to the screen. Claim::None makes it
  // record the touch and let it pass on.
  RecordingPopup* openPopup(Claim claim = Claim::All) {
    RecordingPopup* p = RecordingPopup::create(claim);
    UiLayer::getInstance()->addSUINode(p);
    return p;
  }
  // Whatever holds the blocker's condition, named as the game names it.
  static void addNamed(Node* parent, const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    parent->addChild(n, 100);
  }
  // The middle of the 720 by 1280 area.
  const Vec2 centre{360, 640};
  GameHarness h;
  RecordingView* screen = nullptr;
};

// A null name adds no child. The last two rows use a correct name in the other layer, so both the
// name and the layer must match for a block.
struct BlockerCase {
  const char* label;
  const char* effectChild;  // added to EffectLayer
  const char* uiChild;      // added to UiLayer
  bool blocked;
};

// gtest calls this for failure messages, which then show the label and not the bytes of the
// struct.
void PrintTo(const BlockerCase& c, std::ostream* os) { *os << c.label; }

class EffectLayerBlocker : public TouchRouting, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(EffectLayerBlocker, SwallowsNewTouchesOnlyForADragOrAVideoLoad) {
  const BlockerCase& c = GetParam();
  // The popup must not claim, or the screen's count would be zero in the unblocked cases too.
  RecordingPopup* popup = openPopup(Claim::None);
  if (c.effectChild) addNamed(EffectLayer::getInstance(), c.effectChild);
  if (c.uiChild) addNamed(UiLayer::getInstance(), c.uiChild);
  h.tap(centre);
  const size_t reached = c.blocked ? 0u : 1u;
  EXPECT_EQ(popup->touches.began.size(), reached) << c.label;
  EXPECT_EQ(screen->touches.began.size(), reached) << c.label;
  EXPECT_EQ(screen->touches.ended.size(), reached) << c.label;
}

// Tests are named by index because the labels contain spaces, which gtest does not accept in a
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectLayerBlocker,
    ::testing::Values(BlockerCase{"nothing", nullptr, nullptr, false},
                      BlockerCase{"drag image", "drop_view", nullptr, true},
                      BlockerCase{"video spinner", nullptr, "video_loading", true},
                      BlockerCase{"a hand on EffectLayer", "xinshou_hand", nullptr, false},
                      BlockerCase{"a spinner in the wrong layer", "video_loading", nullptr, false},
                      BlockerCase{"a drag image in the wrong layer", nullptr, "drop_view", false}),
    [](const ::testing::TestParamInfo<BlockerCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(TouchRouting, ATouchClaimedBeforeTheDragKeepsReachingItsClaimer) {
  h.touchDown(1, centre);
  ASSERT_EQ(screen->touches.began.size(), 1u);
  addNamed(EffectLayer::getInstance(), "drop_view");
  // The blocker takes finger 2 at its start, so neither its start nor its end shows up in the
  // screen's lists. Finger 1 was claimed earlier and is not asked about again.
  h.touchDown(2, centre + Vec2(10, 0));  // a second finger during the drag
  h.touchMove(1, centre + Vec2(0, 20));
  h.touchUp(2, centre + Vec2(10, 0));
  h.touchUp(1, centre + Vec2(0, 20));
  EXPECT_EQ(screen->touches.began, std::vector<int>{1});
  EXPECT_EQ(screen->touches.moved, std::vector<int>{1});
  EXPECT_EQ(screen->touches.ended, std::vector<int>{1});
  // The drag is over: touches flow again.
  EffectLayer::getInstance()->removeChildByName("drop_view");
  // Id 3 is unused so far, so finding it last in the list proves that this tap arrived.
  h.tap(centre, 3);
  EXPECT_EQ(screen->touches.began.back(), 3);
}

TEST_F(TouchRouting, ADragWithNoDragImageFlowsToItsClaimerMoveByMove) {
  ASSERT_TRUE(h.drag(screen, centre + Vec2(100, 100), 4));
  EXPECT_EQ(screen->touches.began.size(), 1u);
  EXPECT_EQ(screen->touches.moved.size(), 4u);
  EXPECT_EQ(screen->touches.ended.size(), 1u);
}

TEST_F(TouchRouting, TheHiddenButtonLayerNeverClaims) {
  ASSERT_FALSE(ButtonLayer::getInstance()->isVisible());
  for (const Vec2& p : {Vec2(5, 5), Vec2(715, 1275), centre, Vec2(700, 640)}) {
    // Cleared for each point, so a count of one belongs to that point alone.
    screen->touches.clear();
    h.tap(p);
    EXPECT_EQ(screen->touches.began.size(), 1u);
  }
}

TEST_F(TouchRouting, EachPopupComesBeforeTheOneOpenedBefore) {
  RecordingPopup* first = openPopup();
  RecordingPopup* second = openPopup();
  // The nth popup opened gets -(n + 1): -2 for the first, -3 for the second. Lower numbers are
  // asked first.
  EXPECT_EQ(first->priority(), -2);
  EXPECT_EQ(second->priority(), -3);
  h.tap(centre);
  EXPECT_EQ(second->touches.began.size(), 1u);
  EXPECT_TRUE(first->touches.began.empty());
  EXPECT_TRUE(screen->touches.began.empty());

  // Closing the second does not give its place back: the third gets -4.
  UiLayer::getInstance()->removeSUINode(second);
  h.advance(0.6);
  RecordingPopup* third = openPopup();
  EXPECT_EQ(third->priority(), -4);
  // The index counts popups opened, not popups still up: three were opened and two remain.
  EXPECT_EQ(SUIManager::getInstance()->getSUIView_index(), 3);
  h.tap(centre);
  EXPECT_EQ(third->touches.began.size(), 1u);
  EXPECT_TRUE(first->touches.began.empty());
}

TEST_F(TouchRouting, AScreenSwitchStartsThePopupsAtMinusTwoAgain) {
  openPopup();
  openPopup();
  ScreenManager::getInstance()->changeScene(LOGO_SCENE, false);
  // The count is back at 0 after the switch, although two popups had been opened.
  EXPECT_EQ(SUIManager::getInstance()->getSUIView_index(), 0);
  EXPECT_EQ(openPopup()->priority(), -2);
}

TEST_F(TouchRouting, PopupPrioritiesStopAboveTheBlockersMinus99) {
  std::vector<RecordingPopup*> popups;
  for (int i = 0; i < 100; ++i) {
    RecordingPopup* p = RecordingPopup::create(Claim::All);
    // Added with plain addChild, and the priority is still handed out.
    UiLayer::getInstance()->addChild(p);
    popups.push_back(p);
  }
  // popups[i] is number i + 1, so it gets -(i + 2): -97 for i = 95 and -98 for i = 96. At i = 97
  // this would give -99, the blocker's own number, so from there on the priority is held.
  EXPECT_EQ(popups[95]->priority(), -97);
  EXPECT_EQ(popups[96]->priority(), -98);
  for (size_t i = 97; i < popups.size(); ++i) EXPECT_EQ(popups[i]->priority(), SUIView::kLowestPriority) << i;
  // The count runs on after the priority has stopped.
  EXPECT_EQ(SUIManager::getInstance()->getSUIView_index(), 100);

  // During a drag no popup, however late, sees a new touch.
  addNamed(EffectLayer::getInstance(), "drop_view");
  h.tap(centre);
  for (size_t i = 0; i < popups.size(); ++i) EXPECT_TRUE(popups[i]->touches.began.empty()) << i;
  // The list is in the order of asking, so the blocker has to be its first entry even with a
  // hundred popups open.
  const std::vector<EventListener*> order =
      Director::getInstance()->getEventDispatcher()->orderedListeners(EventListener::Type::TouchOneByOne);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), EffectLayer::getInstance()->getTouchListener());
}

TEST_F(TouchRouting, APopupRemovedInsideItsOwnTouchHandlerIsSafe) {
  RecordingPopup* popup = openPopup();
  // A weak reference does not keep the popup alive, so it can show that the object was really
  // released.
  WeakRef<RecordingPopup> weak(popup);
  popup->onEnded = [popup] { popup->removeFromParent(); };
  h.tap(centre);
  // The popup is removed while its own handler is still running. One more frame passes before the
  // test expects it to be gone.
  h.frames(1);
  EXPECT_TRUE(weak.expired());
  // The first tap was claimed by the popup, so the single touch on the screen is this second one.
  h.tap(centre);
  EXPECT_EQ(screen->touches.began.size(), 1u);
}

}  // namespace

// The exit dialog: up to three different random apps of the exit list (a
// seeded rand), spinners where no app or picture has come, a tap opening the
// tapped entry's own link even when two share a name, close, exit (Java
// onExit), the more-apps panel over it, and its priority -10.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kvt/input/EventListener.h"
#include "kvt/render/Image.h"
#include "kvt/render/Label.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/TuiChuView.h"
#include "promo/AppManager.h"
#include "promo/AppView.h"
#include "shell/GameRand.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Opens the exit dialog on a booted scene and checks what its three slots show and where they
// lead. exitList fills the shared AppManager list and marks it ready, open adds the dialog and
// waits until it has slid in, and the static helpers read slots and spinners from its node tree.
// The dialog keeps looking while the list or a picture is missing, so a test may change AppManager
// after opening and let a little time pass. Tapped links end up in the fixture's links vector.
APP_TYPE app(int i, const std::string& name, bool picture = true) {
  APP_TYPE a;
  a.app_id = 100 + i;
  a.app_name = name;
  a.app_link = "https://apps.example.org/app" + std::to_string(i);
  if (picture) a.image = Image::create(16, 16);
  return a;
}

class ExitDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    // A fixed seed makes the drawn apps the same on each run.
    h.seedRand(7);
    for (const char* m : {"onExit", "hideBanner", "showBanner"}) h.answerVoid(m);
    // onApp carries a string, so it is registered with its own signature instead of through
    // answerVoid.
    h.java().registerVoidString(GameHarness::kHelper, "onApp", "(Ljava/lang/String;)V", [this](const std::string& link) { links.push_back(link); });
    ASSERT_TRUE(h.boot());
  }
  // A given name is shared by all entries while ids and links still differ by index. The list is
  // cleared first, so a second call replaces it.
  void exitList(int n, const std::string& name = "") {
    AppManager* m = AppManager::getInstance();
    m->tuiChuApps.clear();
    for (int i = 0; i < n; ++i) m->tuiChuApps.push_back(app(i, name.empty() ? "App " + std::to_string(i) : name));
    m->tuiChuReady = true;
  }
  TuiChuView* open() {
    TuiChuView* v = TuiChuView::create();
    GameHarness::scene()->addChild(v);
    h.advance(0.6);  // slid in
    return v;
  }
  static Node* slots(TuiChuView* v) { return v->getUINode()->getChildByName("gengduo"); }
  // A slot counts as filled when it is visible. The result keeps the child order, which the draw
  // test compares name by name.
  static std::vector<Node*> shown(TuiChuView* v) {
    std::vector<Node*> out;
    for (Node* s : slots(v)->getChildren())
      if (s->isVisible()) out.push_back(s);
    return out;
  }
  // A slot and its spinner carry the same tag under different parents. Null means that the spinner
  // is gone, or its parent with it.
  static Node* spinner(TuiChuView* v, int tag) {
    Node* loading = v->getUINode()->getChildByName("loading_node");
    return loading ? loading->getChildByTag(tag) : nullptr;
  }
  Node* button(TuiChuView* v, const char* name) { return v->getUINode()->getChildByName(name); }

  GameHarness h;
  std::vector<std::string> links;
};

TEST_F(ExitDialog, ALongListFillsThreeSlotsWithThreeDifferentApps) {
  exitList(10);
  TuiChuView* v = open();
  const std::vector<Node*> filled = shown(v);
  ASSERT_EQ(filled.size(), 3u);
  // A filled slot takes its app's name as node name, and the ten names differ, so three names in
  // the set prove that no app was drawn twice.
  std::set<std::string> names;
  for (Node* s : filled) {
    names.insert(s->getName());
    EXPECT_EQ(static_cast<Label*>(s->getChildByName("name"))->getString(), s->getName());
    EXPECT_EQ(spinner(v, s->getTag()), nullptr) << "its spinner is gone";
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(v->getPosition(), Vec2(0, 0));
  EXPECT_EQ(v->getName(), TuiChuView::kName);
  EXPECT_EQ(v->getTouchListener()->getFixedPriority(), TuiChuView::kPriority);
}

TEST_F(ExitDialog, EachSlotTakesTheDrawnEntryOutOfThoseLeft) {
  struct Case {
    std::vector<int> draws;
    std::vector<std::string> names;
  };
  // Each draw is taken modulo the number of entries left, and the picked entry leaves the pool.
  // With 13, 10, 1 the first is 3, so App 3 goes; 10 % 9 = 1 takes App 1; 1 % 8 = 1 then lands on
  // App 2, because App 1 is no longer there.
  const Case cases[] = {
      {{0, 0, 0}, {"App 0", "App 1", "App 2"}},
      {{9, 8, 7}, {"App 9", "App 8", "App 7"}},
      {{13, 10, 1}, {"App 3", "App 1", "App 2"}},  // 13 % 10, then 10 % 9 of what is left, 1 % 8
  };
  exitList(10);
  for (const Case& c : cases) {
    size_t next = 0;
    GameRand::setSource([&] { return c.draws[next++ % c.draws.size()]; });
    std::vector<std::string> names;
    for (Node* slot : shown(open())) names.push_back(slot->getName());
    EXPECT_EQ(names, c.names);
  }
  // The last source refers to variables of the loop that are gone by now, so it must be removed
  // before anything draws again.
  GameRand::resetSource();
}

TEST_F(ExitDialog, AShortListLeavesTheLastSlotHiddenWithItsSpinner) {
  exitList(2);
  TuiChuView* v = open();
  EXPECT_EQ(shown(v).size(), 2u);
  // The hidden slot is still a child, so it can be reached by index; with two apps, index 2 is the
  // one left over.
  Node* third = slots(v)->getChildren()[2];
  EXPECT_FALSE(third->isVisible());
  EXPECT_NE(spinner(v, third->getTag()), nullptr);
}

TEST_F(ExitDialog, BeforeTheListIsReadyItWaitsAndThenFills) {
  AppManager::getInstance()->tuiChuReady = false;
  TuiChuView* v = open();
  EXPECT_TRUE(shown(v).empty());
  EXPECT_NE(v->getActionByTag(TuiChuView::kPollTag), nullptr);
  exitList(4);
  // 0.15 s is enough for the poll to notice the list; once the slots are filled, the poll action
  // is gone.
  h.advance(0.15);
  EXPECT_EQ(shown(v).size(), 3u);
  EXPECT_EQ(v->getActionByTag(TuiChuView::kPollTag), nullptr);
}

TEST_F(ExitDialog, ASlotWaitsForItsPictureWithItsSpinnerTurning) {
  exitList(1);
  // The entry is in the list without its picture, which the test itself puts in further down.
  AppManager::getInstance()->tuiChuApps[0].image.reset();
  AppManager::getInstance()->tuiChuApps[0].app_image = "http://127.0.0.1:1/icon.png";
  TuiChuView* v = open();
  Node* slot = slots(v)->getChildren()[0];
  EXPECT_FALSE(slot->isVisible());
  EXPECT_NE(spinner(v, slot->getTag()), nullptr);
  AppManager::getInstance()->tuiChuApps[0].image = Image::create(16, 16);
  h.advance(0.15);
  EXPECT_TRUE(slot->isVisible());
  EXPECT_EQ(spinner(v, slot->getTag()), nullptr);
}

TEST_F(ExitDialog, EachSlotOpensItsOwnEntryWhenTwoShareAName) {
  exitList(2, "Twin");
  TuiChuView* v = open();
  ASSERT_EQ(shown(v).size(), 2u);
  // Both slots have the same node name, so a look-up by name would open one link twice.
  for (Node* s : shown(v)) h.tap(s);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_NE(links[0], links[1]) << "each slot its own link";
  // The draw decides which slot gets which entry, so the links are compared as a set, without
  // order.
  const std::set<std::string> all(links.begin(), links.end());
  EXPECT_EQ(all, (std::set<std::string>{"https://apps.example.org/app0", "https://apps.example.org/app1"}));
}

TEST_F(ExitDialog, ExitAsksJavaToQuitAndCloseSlidesItOut) {
  exitList(3);
  TuiChuView* v = open();
  h.tap(button(v, "tuichu"));
  EXPECT_EQ(h.callCount("onExit"), 1u);
  // Shows when the dialog is freed without keeping it alive.
  WeakRef<Node> weak(v);
  h.tap(button(v, "close"));
  h.advance(0.45);
  // Guards the raw pointer v: 0.45 s after the tap the dialog must still exist, though it no
  // longer takes touches, and another 0.15 s later it must be freed.
  ASSERT_TRUE(weak);
  EXPECT_GT(v->getPositionX(), 0) << "on its way to the right";
  h.tap(button(v, "tuichu"));  // no touch while it goes
  EXPECT_EQ(h.callCount("onExit"), 1u);
  h.advance(0.15);
  EXPECT_FALSE(weak);
}

TEST_F(ExitDialog, MoreAppsOpensThePanelOverTheDialog) {
  exitList(3);
  TuiChuView* v = open();
  h.tap(button(v, "more_apps"));
  h.frames(1);
  AppView* panel = nullptr;
  // The panel is added to the scene beside the dialog, not inside it, so the scene's children are
  // searched.
  for (Node* c : GameHarness::scene()->getChildren())
    if (auto* p = dynamic_cast<AppView*>(c)) panel = p;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getTouchListener()->getFixedPriority(), AppView::kPriorityOverPanel) << "asked before the dialog";
}

}  // namespace

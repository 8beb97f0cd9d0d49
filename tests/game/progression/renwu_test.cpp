// Task sets: drawing a set (kept at start, forced after a claim), advancing
// its tasks, and the task popup's automatic claim with its swap on the
// simulated clock: rewards by chapters, achievement 22, coins and the new
// set saved before the animation, and when "close" reacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/scene/Node.h"
#include "progression/ChengJiuManager.h"
#include "progression/RenWuManager.h"
#include "progression/RenWuView.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "progression/ZhengJieManager.h"
#include "shell/DataManager.h"
#include "shell/GameRand.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"
#include "support/game/GameViews.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

Settings& store() { return Settings::getInstance(); }
RenWuManager* tasks() { return RenWuManager::getInstance(); }
// The ids come in the order of the manager's own list. The tests compare them with ascending ids,
// so that order matters.
std::vector<int> activeIds() {
  std::vector<int> ids;
  for (const RENWU_TYPE& t : tasks()->getCurrentRenWuList()) ids.push_back(t.id);
  return ids;
}
// Reads the set from the settings and not from the manager, so it shows what a restart would find.
// A key that was never written counts as not in the set.
std::vector<int> storedIds() {
  std::vector<int> ids;
  for (int id = 1; id <= 15; ++id)
    if (store().getBoolForKey("renwu" + std::to_string(id) + "_shuaxin", false)) ids.push_back(id);
  return ids;
}
RENWU_TYPE& task(int id) { return tasks()->renWuList[static_cast<size_t>(id - 1)]; }

// Starts a game with a saved task set and opens the task popup on the chapter screen. close(),
// closeReacts(), reward() and slot() all read `view`, so a test opens the popup first.
class Tasks : public ::testing::Test {
 protected:
  // A saved set of tasks 2, 7 and 14 at the given progress.
  void boot(int n2, int n7, int n14, int chapters = 1, int renWuIndex = 35) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", 30);
    h.storeInt("renwu_xinshou", renWuIndex);
    h.storeInt("max_zhangjie", chapters);
    h.storeInt("jinbi", 100);
    // A saved set is a flag and a count for each task. The targets of 2, 7 and 14 are 2, 10 and 6,
    // so boot(2, 10, 6) starts with a complete set and one step less in any of them with an
    // incomplete one.
    for (auto [id, n] : {std::pair{2, n2}, {7, n7}, {14, n14}}) {
      h.storeBool("renwu" + std::to_string(id) + "_shuaxin", true);
      h.storeInt("renwu" + std::to_string(id) + "_num", n);
    }
    ASSERT_TRUE(h.boot());
    chapter = kvt_test::openChapterScreen();
    ASSERT_NE(chapter, nullptr);
    h.advance(2.0);  // past the chapter screen's own tutorial hooks
  }
  // Returns without moving the clock, so the times in the tests count from the moment the popup is
  // added.
  RenWuView* open() {
    view = RenWuView::create();
    UiLayer::getInstance()->addSUINode(view);
    return view;
  }
  Node* close() { return view->getUINode()->getChildByName("close"); }
  bool closeReacts() {
    RefPtr<Touch> t(Touch::create(9, GameHarness::windowPosition(close())));
    Event e;
    // The popup takes the touch whether or not a button reacts, so the return value says nothing
    // about "close"; the click node does. It is cleared afterwards so that the probe leaves no
    // pressed button behind.
    const bool taken = view->onTouchBegan(t.get(), &e);
    EXPECT_TRUE(taken) << "the popup is modal";
    const bool hit = view->getClickNode() == close();
    view->setClickNode(nullptr);
    return hit;
  }
  std::string reward() {
    return dynamic_cast<Label*>(GameHarness::find(view->getUINode(), "jiangli/num"))->getString();
  }
  Node* slot(int t) { return view->getUINode()->getChildByName("icon")->getChildByTag(t); }

  GameHarness h;
  ZhangJieView* chapter = nullptr;
  RenWuView* view = nullptr;
};

TEST_F(Tasks, AStartKeepsASavedSetWhateverItsProgress) {
  boot(2, 3, 6);
  EXPECT_EQ(activeIds(), (std::vector<int>{2, 7, 14}));
  // All three tasks are at least part way along, and the unforced draw must keep both the set and
  // the counts.
  tasks()->addRenWu(false);
  EXPECT_EQ(activeIds(), (std::vector<int>{2, 7, 14}));
  EXPECT_EQ(task(2).num, 2);
  EXPECT_EQ(task(7).num, 3);
  EXPECT_EQ(task(14).num, 6);
}

TEST_F(Tasks, AForcedDrawTakesOneTaskPerGroupFromRandAndSavesIt) {
  boot(2, 3, 6);
  // The draw takes the remainder as the place within a group of five: 13 % 5 = 3 is the fourth of
  // 1 to 5, task 4; 7 % 5 = 2 is the third of 6 to 10, task 8; 24 % 5 = 4 is the fifth of 11 to
  // 15, task 15.
  std::vector<int> draws = {13, 7, 24};  // % 5: 3, 2, 4
  size_t next = 0;
  GameRand::setSource([&] { return draws[next++ % draws.size()]; });
  // A value other than 0, so that the check at the end shows the forced draw resets it.
  tasks()->setRenWuShuaXinTime(77);
  tasks()->addRenWu(true);
  // The source holds references to this test's locals, so it must be taken out before they go;
  // later tests also need the normal draws back.
  GameRand::resetSource();
  EXPECT_EQ(activeIds(), (std::vector<int>{4, 8, 15}));
  for (const RENWU_TYPE& t : tasks()->renWuList) EXPECT_EQ(t.num, 0) << t.id;
  EXPECT_EQ(storedIds(), (std::vector<int>{4, 8, 15}));
  // Task 2 had a saved count of 2 and is no longer in the set, so its old progress is overwritten
  // in the settings too.
  EXPECT_EQ(store().getIntegerForKey("renwu2_num", -1), 0);
  EXPECT_EQ(tasks()->getRenWuShuaXinTime(), 0);
  EXPECT_EQ(store().getIntegerForKey("renwu_shuaxintime", -1), 0);
}

TEST_F(Tasks, ChangeRenWuMovesOnlyOpenTasksOfTheSetUpToTheirTarget) {
  boot(0, 0, 0);
  struct Case {
    const char* what;
    int id, n;
    int before2, before7, before14;
    int id2num, id7num, id14num;  // after
    bool isNew;
  };
  // Task 10 is put in place of 7 for the 500-coin case.
  const Case cases[] = {
      {"a task outside the set", 1, 1, 0, 0, 0, 0, 0, 0, false},
      {"a complete task stays", 2, 1, 2, 0, 0, 2, 0, 0, false},
      {"short of its target", 7, 4, 0, 3, 0, 0, 7, 0, false},
      {"clamped to its target", 14, 9, 0, 0, 5, 0, 0, 6, false},
      {"the last of three", 14, 1, 2, 10, 5, 2, 10, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The badge and the three counts are set afresh for each case, so that no case depends on the
    // one before.
    tasks()->setIsRenWuNew(false);
    task(2).num = c.before2;
    task(7).num = c.before7;
    task(14).num = c.before14;
    tasks()->changeRenWu(c.id, c.n);
    EXPECT_EQ(task(1).num, 0);
    EXPECT_EQ(task(2).num, c.id2num);
    EXPECT_EQ(task(7).num, c.id7num);
    EXPECT_EQ(task(14).num, c.id14num);
    EXPECT_EQ(tasks()->getIsRenWuNew(), c.isNew);
  }
  // (10, 400) at 300 of 500 gives 500; with the other two complete the set
  // is new.
  task(7).shuaxin = false;
  task(10).shuaxin = true;
  task(10).num = 300;
  task(2).num = 2;
  task(14).num = 6;
  tasks()->setIsRenWuNew(false);
  tasks()->changeRenWu(10, 400);
  EXPECT_EQ(task(10).num, 500);
  EXPECT_TRUE(tasks()->getIsRenWuNew());
}

TEST_F(Tasks, TheClaimPaysByChaptersAndSavesBeforeTheSwap) {
  for (const auto& [chapters, pay] : {std::pair{1, 300}, {2, 600}, {3, 1000}, {4, 1500}, {5, 3000}}) {
    SCOPED_TRACE(chapters);
    EXPECT_EQ(RenWuView::getJiangLi(chapters), pay);
  }
  boot(2, 10, 6, 2);
  open();
  ZhengJieManager* chapters = ZhengJieManager::getInstance();
  // The pair for two chapters comes last on purpose: it puts the count back to what boot() set, so
  // the claim further down pays 600. addShuXing() is called by hand because the label is not
  // rewritten by setZhangJie().
  for (const auto& [open, shown] : {std::pair{1, "300"}, {3, "1000"}, {4, "1500"}, {5, "3000"}, {2, "600"}}) {
    chapters->setZhangJie(open);
    view->addShuXing();
    EXPECT_EQ(reward(), shown) << open << " chapters";
  }
  h.advance(0.45);
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 100) << "nothing is paid before 0.5 s";
  EXPECT_TRUE(dynamic_cast<LoadingBar*>(slot(1)->getChildByName("bar"))->getPercent() == 100);
  EXPECT_TRUE(slot(2)->getChildByName("wancheng")->isVisible());
  // 0.45 + 0.1 = 0.55 s, just past the claim at 0.5 s.
  h.advance(0.1);  // the claim
  // 100 + 600 for two chapters. The saved value is the same at this moment, so leaving during the
  // animation loses nothing.
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 700);
  EXPECT_EQ(store().getIntegerForKey("jinbi", -1), 700);
  EXPECT_EQ(ChengJiuManager::getInstance()->getChengJiu(22).num, 1);
  EXPECT_EQ(store().getIntegerForKey("chengjiu22_num", -1), 1);
  const std::vector<int> drawn = activeIds();
  // The new set is random here, so the test reads it and compares it with the saved one instead of
  // naming ids.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(storedIds(), drawn) << "the new set is saved at the claim";
  for (int id : drawn) EXPECT_EQ(store().getIntegerForKey("renwu" + std::to_string(id) + "_num", -1), 0);
  // isZhuangTai is true while the swap runs and is what the end of this test waits for.
  EXPECT_TRUE(view->isZhuangTai);
  EXPECT_TRUE(slot(2)->getChildByName("wancheng")->isVisible()) << "the old set shows until the slots are away";
  h.advance(1.5);  // 2.05 s: every slot away, the new texts not yet written
  h.advance(0.4);  // 2.45 s
  // A new set starts at 0, so no task in it is complete and the mark must be hidden.
  EXPECT_FALSE(slot(1)->getChildByName("wancheng")->isVisible()) << "the new set's marks";
  h.advance(1.5);  // 3.95 s
  EXPECT_TRUE(view->isZhuangTai);
  h.advance(0.1);  // 4.05 s
  // Still running at 3.95 s and over at 4.05 s, so the swap ends about 4 s after opening. The last
  // slot must then be back at full scale and opacity, with nothing left half-moved.
  EXPECT_FALSE(view->isZhuangTai);
  EXPECT_FLOAT_EQ(slot(3)->getScaleX(), 1);
  EXPECT_EQ(slot(3)->getOpacity(), 255);
}

TEST_F(Tasks, CloseWorksBeforeTheClaimThenNotUntilTheSwapEnds) {
  boot(2, 10, 6);
  open();
  h.advance(0.2);
  EXPECT_TRUE(closeReacts()) << "before the claim";
  h.advance(0.35);  // 0.55 s: claimed
  struct Check {
    double at;
    bool reacts;
  };
  // The times in the table count from opening, while advance() takes a step, so each round moves
  // the clock by the difference from the last one.
  double now = 0.55;
  for (const Check c : {Check{1.0, false}, Check{2.5, false}, Check{3.95, false}, Check{4.05, true}}) {
    h.advance(c.at - now);
    now = c.at;
    SCOPED_TRACE(c.at);
    EXPECT_EQ(closeReacts(), c.reacts);
  }
  ASSERT_TRUE(h.tap(close()));
  h.advance(0.6);
  // An empty UI layer shows that the popup removed itself and that nothing else was opened in its
  // place.
  EXPECT_EQ(UiLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(Tasks, AnIncompleteSetIsNotClaimed) {
  // Task 7 stands at 9 of 10, so a single missing step must hold back the claim for the whole set.
  boot(2, 9, 6);
  open();
  h.advance(1.0);
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 100);
  EXPECT_EQ(activeIds(), (std::vector<int>{2, 7, 14}));
  EXPECT_FALSE(view->isZhuangTai);
  EXPECT_TRUE(closeReacts());
}

TEST_F(Tasks, TheTutorialTakesNoTouchAt32Or33AndOnlyCloseAt34) {
  boot(2, 10, 6, 1, 32);
  open();
  h.advance(0.2);
  EXPECT_FALSE(closeReacts()) << "32";
  // The first popup is dropped at 0.2 s, before its claim at 0.5 s, so the second one still finds
  // the complete set to claim.
  UiLayer::getInstance()->removeAllChildren();
  XinShouManager* x = XinShouManager::getInstance();
  x->setRenWuXinShouIndex(33);
  open();
  h.advance(0.2);
  EXPECT_FALSE(closeReacts()) << "33";
  // 0.2 + 0.35 = 0.55 s, just past the claim.
  h.advance(0.35);  // the claim, then 34 with the hint on "close"
  EXPECT_EQ(x->getRenWuXinShouIndex(), 34);
  EXPECT_NE(XinShouLayer::getInstance()->getChildByName("xinshou_quan"), nullptr);
  EXPECT_TRUE(view->isZhuangTai);
  // The swap normally blocks "close" until about 4 s. The tutorial lifts that at 34, as the hint
  // already points at the button.
  EXPECT_TRUE(closeReacts()) << "34 reacts even during the swap";
  ASSERT_TRUE(h.tap(close()));
  EXPECT_EQ(x->getRenWuXinShouIndex(), 35);
  EXPECT_EQ(store().getIntegerForKey("renwu_xinshou", -1), 35);
  EXPECT_EQ(XinShouLayer::getInstance()->getChildByName("xinshou_quan"), nullptr);
}

TEST_F(Tasks, TheHudOpensThePopupAndAReachedAchievementIsCelebratedAfterClose) {
  // Stored before boot() so that the game loads it. The claim adds one step, and that step is the
  // one that reaches achievement 22.
  h.storeInt("chengjiu22_num", 5);
  boot(2, 10, 6);
  ASSERT_TRUE(h.tap(chapter->xinXiView->getButton("renwu")));
  view = dynamic_cast<RenWuView*>(UiLayer::getInstance()->getChildren().back());
  ASSERT_NE(view, nullptr);
  // Past the end of the swap at about 4 s, so "close" reacts again.
  h.advance(4.2);
  EXPECT_EQ(ChengJiuManager::getInstance()->getChengJiuNew(), 22);
  ASSERT_TRUE(h.tap(close()));
  h.advance(0.6);  // gone; the celebration follows 1.5 s later
  EXPECT_EQ(ChengJiuManager::getInstance()->getChengJiuNewChuXian(), 22);
}

}  // namespace

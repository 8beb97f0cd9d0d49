// The level HUD: the panels and counters from the level's record, the raw
// goal percentage, a goal of 0, the arrivals counted down, and the pause
// button's tutorial gating.
#include <gtest/gtest.h>

#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "game/level/LevelFixture.h"
#include "level/ZanTingView.h"

using namespace kvt;
using kvt_test::LevelFixture;

namespace {

// Checks the bar at the top of a level: which panels it shows, what its counters and goal bar
// read, and when its pause button answers. Tests build a level, let the clock run or write the
// bar's fields directly, and read the result back from the labels and the loading bar. Writing a
// field does not redraw anything, so changeXinXi() has to follow before the nodes are read. The
// same zongNum holds seconds on a time level and customers still to come on a customer level. The
// button's tests also depend on the tutorial indices, set before the build.
class XinXi : public LevelFixture {
 protected:
  // Finds direct children only; the number inside a limit panel has to be looked up from that
  // panel.
  Node* ui(const char* name) const { return bar()->getUINode()->getChildByName(name); }
  std::string text(Node* n) const {
    auto* l = dynamic_cast<Label*>(n);
    return l ? l->getString() : "?";
  }
  float percent() const {
    auto* b = dynamic_cast<LoadingBar*>(ui("bar"));
    // -1 is no percentage the bar can be expected to show, so a missing bar fails the comparison.
    return b ? b->getPercent() : -1;
  }
};

struct PanelCase {
  int level;
  // The names of the one limit panel and the one goal panel that show; the test expects the others
  // hidden.
  const char* limit;
  int zongNum;
  const char* goal;
  int max;
  bool condition;
};

TEST_F(XinXi, ThePanelsAndCountersComeFromTheLevelsRecord) {
  const PanelCase cases[] = {
      {1, "zong_ren", 2, "guoguan_ren", 2, false},
      {3, "zong_shijian", 30, "guoguan_jinbi", 40, false},
      {6, "zong_ren", 8, "guoguan_liaoli", 8, false},
      {22, "zong_shijian", 90, "guoguan_ren", 10, true},
      {31, "zong_ren", 10, "guoguan_zan", 14, false},
  };
  open(1);
  // Read straight after the build, before a customer arrives or a second is counted, so the values
  // are still those of the record.
  for (const PanelCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    build(c.level);
    for (const char* limit : {"zong_ren", "zong_shijian"})
      EXPECT_EQ(ui(limit)->isVisible(), std::string(limit) == c.limit) << limit;
    for (const char* goal : {"guoguan_ren", "guoguan_jinbi", "guoguan_liaoli", "guoguan_zan"})
      EXPECT_EQ(ui(goal)->isVisible(), std::string(goal) == c.goal) << goal;
    EXPECT_EQ(ui("tiaojian_likai")->isVisible(), c.condition);
    EXPECT_EQ(bar()->zongNum, c.zongNum);
    EXPECT_EQ(bar()->guoGuanMax, c.max);
    EXPECT_EQ(bar()->guoGuanNum, 0);
    EXPECT_EQ(bar()->getJinBi(), 0);
    EXPECT_EQ(text(ui(c.limit)->getChildByName("num")), std::to_string(c.zongNum));
    EXPECT_EQ(text(ui("max")), std::to_string(c.max));
  }
}

// The count falls when a customer takes a seat, at 3.3 and 9.3 s, and not when the walk in is
// over: 3, then 2, then 1.
TEST_F(XinXi, ArrivalsCountDownTheCustomersStillToCome) {
  open(2);  // 3 customers
  until(3.4);
  EXPECT_EQ(bar()->zongNum, 2);
  EXPECT_EQ(text(ui("zong_ren")->getChildByName("num")), "2");
  until(9.4);
  EXPECT_EQ(bar()->zongNum, 1);
}

TEST_F(XinXi, ACustomerLevelRunsNoCountdown) {
  open(2);
  // Ten seconds take in two arrivals, so the bar must also be free of actions after counting
  // those.
  until(10);
  EXPECT_EQ(bar()->getNumberOfRunningActions(), 0u);
}

// The percentage is not cut at 100: 30 of 20 is 150. A goal of 0 or less gives 0 and is never
// divided by.
TEST_F(XinXi, TheGoalBarShowsTheRawPercentageAndNothingForAGoalOfZero) {
  const struct {
    int num, max;
    float percent;
  } cases[] = {{0, 20, 0}, {5, 20, 25}, {20, 20, 100}, {30, 20, 150}, {5, 0, 0}, {5, -3, 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(GuanKaXinXiView::getBarPercent(c.num, c.max), c.percent);
  open(2);  // 20 coins
  bar()->guoGuanNum = 30;
  bar()->changeXinXi();
  EXPECT_FLOAT_EQ(percent(), 150) << "coins beyond the goal";
  EXPECT_EQ(text(ui("num")), "30");
  bar()->guoGuanMax = 0;
  bar()->changeXinXi();
  EXPECT_FLOAT_EQ(percent(), 0) << "a goal of 0 shows 0 %, not infinity";
  // Takes an amount to add, not a new value: 30 + 2 is 32.
  bar()->setGuoGuanNum(2);
  EXPECT_EQ(bar()->guoGuanNum, 32);
  // This call brings the label up to date by itself, with no changeXinXi() after it.
  bar()->setZongNum(-1);
  EXPECT_EQ(text(ui("zong_ren")->getChildByName("num")), std::to_string(bar()->zongNum));
}

TEST_F(XinXi, TheTicksBetweenALossAndItsPopupDecideNothingMore) {
  open(22);  // 90 s, "tiaojian_likai"
  until(5.4);
  // Ticks at 2.3, 3.3, 4.3 and 5.3 s have taken four seconds off the 90.
  EXPECT_EQ(bar()->zongNum, 86);
  ASSERT_NE(customer(1), nullptr);  // seated: the popup waits 2 s
  // The loss comes at 5.4 s and the popup at 7.4 s, so the ticks at 6.3 and 7.3 s still run. They
  // take 2 to 1 and 1 to 0, and the second would decide the level if the end flag did not hold it
  // back.
  bar()->zongNum = 2;
  view->setTiaoJian("tiaojian_likai");
  until(9);
  EXPECT_EQ(bar()->zongNum, 0) << "two ticks ran before the popup froze the level";
  EXPECT_EQ(popups<ShiBaiView>(), 1);
  EXPECT_EQ(popups<ChengGongView>(), 0) << "the tick that found 1 second left took no second decision";
}

struct ZanTingCase {
  const char* what;
  int xinshou;
  int zanting;  // pause-hint index
  int other;    // a feature hint showing: 52, 55 or 58 (0: none)
  // Visible at all, and whether a tap is accepted; a hidden button is not tapped.
  bool shown, takes;
};

TEST_F(XinXi, ThePauseButtonFollowsTheTutorial) {
  const ZanTingCase cases[] = {
      {"hidden at index 0", 0, 48, 0, false, false},
      {"hidden at index 1", 1, 48, 0, false, false},
      {"hidden at index 2", 2, 48, 0, false, false},
      {"hidden at index 3", 3, 48, 0, false, false},
      {"hidden at index 4", 4, 48, 0, false, false},
      {"shown from index 5, taking nothing before the pause lesson", 5, 48, 0, true, false},
      {"index 14: only the pause button, the lesson moves on", 14, 48, 0, true, true},
      {"index 15 to 17 take nothing", 16, 48, 0, true, false},
      {"after the tutorial it takes the touch", 30, 48, 0, true, true},
      {"not during the soup hint", 30, 48, 52, true, false},
      {"not during the drink hint", 30, 48, 55, true, false},
      {"not during the sauce hint", 30, 48, 58, true, false},
      {"the pause hint itself", 30, 49, 0, true, true},
  };
  open(1, 30);
  for (const ZanTingCase& c : cases) {
    SCOPED_TRACE(c.what);
    XinShouManager* xs = XinShouManager::getInstance();
    xs->setXinShouIndex(c.xinshou);
    xs->setZanTingXinShouIndex(c.zanting);
    // At most one of the three hints is put to showing; the others are set to seen, so a refusal
    // has one cause.
    xs->setZhuTangXinShouIndex(c.other == 52 ? 52 : 53);
    xs->setYinLiaoXinShouIndex(c.other == 55 ? 55 : 56);
    xs->setJieMoJiangXinShouIndex(c.other == 58 ? 58 : 59);
    // Level 13 starts no hint of its own, so an index of 48 is still 48 when the button is tapped.
    build(13);
    until(1.4);  // started: a level not yet running takes no pause
    Node* z = ui("zanting");
    EXPECT_EQ(z->isVisible(), c.shown);
    if (!c.shown) continue;
    // Forgets the last case's tap, so a match below can only come from this one.
    bar()->setClickNode(nullptr);
    h.tap(z);
    h.frames(1);
    EXPECT_EQ(bar()->getClickNode() == z, c.takes);
    EXPECT_EQ(popups<ZanTingView>(), c.takes ? 1 : 0) << "the pause popup";
    if (c.xinshou == 14) {
      // The accepted tap is itself the lesson's step, so it moves the tutorial from 14 to 15.
      EXPECT_EQ(xs->getXinShouIndex(), 15);
    }
    if (c.zanting == 49) {
      // In the same way the tap on the hinted button turns the hint from showing (49) to seen
      // (50).
      EXPECT_EQ(xs->getZanTingXinShouIndex(), 50);
    }
  }
}

TEST_F(XinXi, ThePauseButtonIsDeadOnceTheLevelIsDecided) {
  open(1, 30);
  // Waits for the start first, so that the refusal comes from the end flag and not from a level
  // that is not running yet.
  until(1.4);
  view->setIsEnd(true);
  h.tap(ui("zanting"));
  EXPECT_EQ(bar()->getClickNode(), nullptr);
}

}  // namespace

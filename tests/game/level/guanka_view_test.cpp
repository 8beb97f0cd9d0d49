// The level scene: the spawner's timing and rules, the time level's clock,
// the condition loss, the customer-limited end, the revive and the
// breadth-first pause, on the simulated clock with a seeded rand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "game/level/LevelFixture.h"
#include "shell/EffectLayer.h"
#include "shell/XinShouLayer.h"

using namespace kvt;
using kvt_test::LevelFixture;

namespace {

// Plays whole levels on a simulated clock and checks what the scene shows and decides at given
// moments. A test opens the scene with open(), starts afresh with build() where it runs several
// cases, moves the clock with until() or when(), then reads the view, its bar, the seats and the
// popups. Times count from the last build: a level starts at about 1.3 s and its first customer is
// due at 3.3 s. Tutorial indices live in a shared manager, so the table tests set them before the
// build that has to see them. Times are compared within three frames, because a change shows only
// on a frame.
constexpr double kTol = 3 * kvt_test::kFrame;

// The helpers look customers and bubbles up afresh on each call, because a seat empties and a
// bubble goes away while the clock runs. A pointer kept by a test is good only as long as that
// customer or bubble stays.
class Level : public LevelFixture {
 protected:
  // The times (since the build) at which customers were seated, until
  // `seconds` after the build.
  std::vector<double> arrivals(double seconds) {
    std::vector<double> out;
    // These pointers are only compared, never followed, so a customer may stay in the list after
    // it has left its seat.
    std::vector<const Node*> seen;
    while (since() < seconds) {
      // One frame per look, so a recorded time is at most about a frame late, well inside kTol.
      h.frames(1);
      for (int s = 1; s <= 3; ++s) {
        GuKeView* g = customer(s);
        if (g && std::find(seen.begin(), seen.end(), g) == seen.end()) {
          seen.push_back(g);
          out.push_back(since());
        }
      }
    }
    return out;
  }
  GuKeXuQiuView* bubbleOf(int s) const { return customer(s) ? customer(s)->getXuQiu() : nullptr; }
  std::string label(const char* panel) const {
    Node* p = bar()->getUINode()->getChildByName(panel);
    // A missing panel or a child that is no Label ends as "?", which no expected text equals, so
    // the test fails with a message instead of crashing here.
    auto* l = p ? dynamic_cast<Label*>(p->getChildByName("num")) : nullptr;
    return l ? l->getString() : "?";
  }
  // Serves every item of the order on seat `s`.
  void serveAll(int s) {
    GuKeXuQiuView* b = bubbleOf(s);
    ASSERT_NE(b, nullptr);
    // A copy, because serving marks items done in the bubble's own list and the last item closes
    // the order while the loop is still running.
    const std::vector<XUQIU_TYPE> items = b->xuQiuList;
    // A failed ASSERT leaves only this helper, not the test that called it; the checks after the
    // call still run.
    for (const XUQIU_TYPE& i : items) ASSERT_TRUE(view->decodeShiWu(s, i.caiStyle, i.jiangStyle));
  }
  // Waits for the customer on `s` to have an open bubble in guKeList.
  void waitListed(int s) {
    // when() gives the time since the build at which the condition came true, and a negative
    // number if it never did, hence the comparison with 0. Being listed comes half a second after
    // the bubble appears, so a listed customer can be served and has patience to lose.
    ASSERT_GE(when([&] {
                GuKeView* g = customer(s);
                return g && std::find(view->guKeList.begin(), view->guKeList.end(), g) != view->guKeList.end();
              }),
              0);
  }
};

struct SpawnCase {
  const char* what;
  int level;
  std::vector<double> expected;  // arrivals within 19 s of the build
};

// The window of 19 s is chosen for level 31: its next arrival would come at 18.3 s, when the three
// seats are taken. On level 30 the next one, at 21.3 s, lies outside the window, and on level 1
// the customers have run out before 15.3 s.
TEST_F(Level, TheFirstCustomerComes3point3SecondsAfterTheBuildThenOneEveryFiveOrSixSeconds) {
  const SpawnCase cases[] = {
      {"level 31: every 5 s; the fourth arrival finds the restaurant full", 31, {3.3, 8.3, 13.3}},
      {"level 30: every 6 s", 30, {3.3, 9.3, 15.3}},
      {"level 1: every 6 s, two customers only", 1, {3.3, 9.3}},
  };
  open(cases[0].level);
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.what);
    build(c.level);
    // Read after the build, which sets the counter anew. On level 31 it goes from 10 to 7,
    // although four arrivals fell due.
    const int before = bar()->zongNum;
    const std::vector<double> got = arrivals(19.0);
    // Stops on a different count, because the loop below uses the indices of one list in the
    // other.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], kTol) << "arrival " << i;
    EXPECT_EQ(bar()->zongNum, before - static_cast<int>(got.size())) << "a lost arrival uses up no customer";
  }
}

struct NoArrivalCase {
  const char* what;
  int level;
  int xinshou;
  int zongNum;  // set on the bar before the first arrival; -1 keeps the level's
  bool arrives;
};

// The first arrival is due at 3.3 s, so the checks at 3.0 and 3.4 s stand on either side of it.
// What differs between the cases is the tutorial index and the number left on the bar at that
// moment.
TEST_F(Level, ArrivalsWaitForTheStartAndSkipLessonsAndTheLastSecond) {
  const NoArrivalCase cases[] = {
      {"a time level with 2 s left takes one", 3, 30, 2, true},
      {"a time level with 1 s left takes none", 3, 30, 1, false},
      {"the serving lesson (4) takes none", 1, 4, -1, false},
      {"the pause lessons (14) take none", 1, 14, -1, false},
      {"the pause lessons (17) take none", 1, 17, -1, false},
      {"index 18 takes one", 1, 18, -1, true},
      {"a customer level with no customer left takes none", 5, 30, 0, false},
  };
  open(1);
  for (const NoArrivalCase& c : cases) {
    SCOPED_TRACE(c.what);
    XinShouManager::getInstance()->setXinShouIndex(c.xinshou);
    build(c.level);
    until(3.0);
    EXPECT_EQ(seated(), 0) << "no one before the first arrival";
    // Changed only now, between the level's start and the first arrival, so the spawner meets
    // exactly this number. On a time level it is the seconds left, on a customer level the
    // customers still to come.
    if (c.zongNum >= 0) bar()->zongNum = c.zongNum;
    until(3.4);
    EXPECT_EQ(seated(), c.arrives ? 1 : 0);
  }
}

TEST_F(Level, NoOneArrivesBeforeTheStartNorAfterTheDecision) {
  open(5);
  // Calls the spawner's step by hand before the start at 1.3 s; the step itself has to refuse, not
  // just its timer.
  view->addGuKe();
  EXPECT_EQ(seated(), 0) << "built, not started";
  until(1.35);
  // The end flag covers the arrival due at 3.3 s. It is lifted at 4 s, and a beat of six seconds
  // that went on underneath brings the next customer at 9.3 s, before the last check at 10 s.
  view->setIsEnd(true);
  until(4);
  EXPECT_EQ(seated(), 0);
  view->setIsEnd(false);
  until(10);
  EXPECT_EQ(seated(), 1) << "the spawner never stopped";
}

// The first tick comes one second after the start, so tick k falls at 1.3 + k seconds and the 30th
// at 31.3 s. The goal met at tick 10 must change nothing until then.
TEST_F(Level, ATimeLevelShowsItsSecondsDownToOneAndIsDecidedOnTheLastTickEvenWithTheGoalReachedEarly) {
  open(3);  // 30 s, 40 coins
  until(1.35);
  EXPECT_EQ(label("zong_shijian"), "30");
  for (int k = 1; k <= 29; ++k) {
    // Looks 0.05 s after the tick: late enough for the label to have changed, far too early for
    // the next one.
    until(1.3 + k + 0.05);
    ASSERT_EQ(label("zong_shijian"), std::to_string(30 - k)) << "tick " << k;
    if (k == 10) bar()->guoGuanNum = 45;  // goal reached early
    ASSERT_FALSE(view->getIsEnd()) << "no early win, tick " << k;
  }
  // 31.25 and 31.4 s enclose the 30th tick at 31.3 s, which ties the decision to that tick and not
  // to the goal or to an earlier one.
  until(31.25);
  EXPECT_FALSE(view->getIsEnd());
  until(31.4);
  EXPECT_TRUE(view->getIsEnd()) << "decided on the 30th tick";
  EXPECT_EQ(label("zong_shijian"), "0");
  EXPECT_NE(popup<ChengGongView>(), nullptr) << "won: the goal was reached";
  // Three more ticks pass, which must neither take the label below 0 nor open a second popup.
  until(35);
  EXPECT_EQ(label("zong_shijian"), "0") << "the tick runs on at 0";
  EXPECT_EQ(popups<ChengGongView>(), 1) << "decided once";
}

TEST_F(Level, ATimeLevelThatMissesItsGoalIsLostWithTheReviveOffered) {
  open(3);
  until(31.4);
  EXPECT_TRUE(view->getIsEnd());
  // A loss with customers seated holds its popup back for two seconds, so it is due at about 31.3
  // + 2 = 33.3 s.
  until(33.5);
  ShiBaiView* p = popup<ShiBaiView>();
  ASSERT_NE(p, nullptr);
  // An empty reason is how a missed goal is told from a broken condition, which carries its key;
  // only the missed goal offers the revive.
  EXPECT_EQ(p->reason, "");
  EXPECT_TRUE(p->fuHuo);
}

TEST_F(Level, OnALeaveConditionLevelTheFirstPatienceOutLosesAtOnceAndThePopupComesTwoSecondsLater) {
  open(22);  // "tiaojian_likai"
  waitListed(1);
  GuKeXuQiuView* b = bubbleOf(1);
  // Patience falls by one every tenth of a second, so 3 is used up in about 0.3 s, inside the one
  // second allowed below.
  b->xinQing = 3;
  const double out = when([&] { return view->getIsEnd(); }, 1);
  ASSERT_GE(out, 0) << "lost at once";
  // The customer itself is still on the seat, walking out, so customer(1) can be followed here.
  EXPECT_EQ(customer(1)->getXuQiu(), nullptr) << "the loss took the bubble away";
  const double shown = when([&] { return popup<ShiBaiView>() != nullptr; }, 5);
  EXPECT_NEAR(shown - out, 2.0, kTol);
  EXPECT_EQ(popup<ShiBaiView>()->reason, "tiaojian_likai");
  EXPECT_FALSE(popup<ShiBaiView>()->fuHuo) << "no revive after a broken condition";
  EXPECT_EQ(popup<ShiBaiView>()->jinBi, 1) << "a tenth of no coins is still 1";
}

TEST_F(Level, WithNoOneSeatedTheFailurePopupComesAfterATenthOfASecond) {
  open(22);
  // At 2.0 s the level has started but the first customer is not due before 3.3 s. With no one to
  // walk out, the popup has only the short wait.
  until(2.0);
  view->setTiaoJian("tiaojian_likai");
  const double lost = since();
  EXPECT_TRUE(view->getIsEnd());
  const double shown = when([&] { return popup<ShiBaiView>() != nullptr; }, 1);
  EXPECT_NEAR(shown - lost, 0.1, kTol);
}

TEST_F(Level, ElsewhereAPatienceOutNeverLoses) {
  open(3);
  waitListed(1);
  // Listed at about 6.8 s, this customer gives up near 7.1 s. Had that lost the level, the popup
  // would be up by about 9.1 s, well before the check at 12 s.
  bubbleOf(1)->xinQing = 3;
  view->setTiaoJian("tiaojian_hu");  // a key the level does not forbid
  until(12);
  EXPECT_FALSE(view->getIsEnd());
  EXPECT_EQ(popup<ShiBaiView>(), nullptr);
}

// The decision needs three things together: no customer left to come, an empty guKeList and no one
// on a seat. The test takes them away one at a time and looks for the decision after each.
TEST_F(Level, ACustomerLimitedLevelIsDecidedOnlyOnceEveryCustomerHasLeft) {
  open(1);  // 2 customers, goal 2 served
  waitListed(1);
  waitListed(2);
  EXPECT_EQ(bar()->zongNum, 0);
  bubbleOf(1)->xinQing = 2;  // the first runs out of patience...
  ASSERT_GE(when([&] { return customer(1) == nullptr; }, 5), 0);
  EXPECT_FALSE(view->getIsEnd()) << "...while the second is still seated";
  bubbleOf(2)->xinQing = 2;  // the second leaves unserved too
  ASSERT_GE(when([&] { return view->guKeList.empty(); }, 5), 0);
  // Leaving the list comes first and leaving the seat a second or two later. Deciding on the list
  // alone would end the level while a customer is still in view.
  EXPECT_FALSE(view->getIsEnd()) << "still walking out: a seat is taken";
  const double decided = when([&] { return view->getIsEnd(); }, 5);
  ASSERT_GE(decided, 0) << "a last departure out of patience decides too";
  EXPECT_EQ(seated(), 0);
  // Longer than either popup delay, 0.1 s with the seats empty or 2 s with someone seated.
  until(decided + 2.2);
  ASSERT_NE(popup<ShiBaiView>(), nullptr);
}

TEST_F(Level, ACustomerLimitedLevelWhoseCustomersAreAllServedIsWon) {
  open(1);
  waitListed(1);
  serveAll(1);
  waitListed(2);
  serveAll(2);
  EXPECT_EQ(bar()->guoGuanNum, 2);
  // The goal is met as soon as the second order is complete, but the level waits for that customer
  // to finish eating and walk out, so the limit has to cover both.
  ASSERT_GE(when([&] { return view->getIsEnd(); }, 10), 0);
  EXPECT_NE(popup<ChengGongView>(), nullptr);
  // The win is also written to the level's record in the manager, not only shown in the popup.
  EXPECT_TRUE(GuanKaManager::getInstance()->getGuanKa(1).passed);
}

TEST_F(Level, TheLimitCheckWaitsWhileCustomersRemainToCome) {
  open(2);  // 3 customers
  waitListed(1);
  bubbleOf(1)->xinQing = 2;
  ASSERT_GE(when([&] { return customer(1) == nullptr; }, 5), 0);
  EXPECT_GT(bar()->zongNum, 0);
  // The first customer has gone at about 8 s and the second is not due before 9.3 s, so the seats
  // and the list are empty. Only the customers still to come keep this check from deciding.
  view->addGuKeLiKai();
  EXPECT_FALSE(view->getIsEnd());
}

TEST_F(Level, ALossSendsTheSeatedCustomersOutWithoutTheLimitCheckAndTheReviveBringsThemBack) {
  open(5);  // a customer level
  waitListed(1);
  // Half a second more, so that the loss meets a customer who is properly seated, with its bubble
  // open and patience running.
  until(since() + 0.5);
  view->addShiBai("");
  EXPECT_TRUE(view->getIsEnd());
  EXPECT_TRUE(view->guKeList.empty());
  EXPECT_EQ(customer(1)->getXuQiu(), nullptr) << "the bubble went";
  ASSERT_GE(when([&] { return popup<ShiBaiView>() != nullptr; }, 3), 0);
  EXPECT_TRUE(popup<ShiBaiView>()->fuHuo);
  const int left = bar()->zongNum;
  view->addFuHuo();  // the popup still pauses the level
  // The revive gives two more customers on a customer level, where a time level gets forty
  // seconds. It also clears the end flag, without which the spawner would seat no one.
  EXPECT_EQ(bar()->zongNum, left + 2);
  EXPECT_FALSE(view->getIsEnd());
  EXPECT_TRUE(view->getIsFuHuo());
  const int before = seated();
  until(since() + 8);
  EXPECT_EQ(seated(), before) << "nothing moves under the popup";
  // The revive alone does not set the level going: it stays frozen until this resume.
  view->onResume();
  // A bubble on seat 1 can only be a new customer's, since the loss took the old one's away.
  EXPECT_GE(when([&] { return seated() > 0 && customer(1) && customer(1)->getXuQiu(); }, 12), 0)
      << "the spawner seats again";
}

TEST_F(Level, TheReviveAddsFortySecondsOnATimeLevel) {
  open(3);
  until(31.4);
  ASSERT_TRUE(view->getIsEnd());
  ASSERT_GE(when([&] { return popup<ShiBaiView>() != nullptr; }, 3), 0);
  // The clock stood at 0 after the 30th tick, so the added seconds are all there is: 0 + 40.
  view->addFuHuo();
  EXPECT_EQ(bar()->zongNum, 40);
  view->onResume();
  const double t = since();
  EXPECT_GE(when([&] { return view->getIsEnd(); }, 45), 0);
  // A whole second of tolerance, because the pause may fall anywhere between two ticks and the
  // first tick after the resume comes early by that much.
  EXPECT_NEAR(since() - t, 40, 1.0) << "decided again 40 s later";
}

TEST_F(Level, PauseFreezesTheSpawnerCountdownBubblesAndTimelinesAndHoldsWorkStartedDuringIt) {
  open(3);
  waitListed(1);
  GuKeXuQiuView* b = bubbleOf(1);
  Node* pao = view->getUIChild("zidong")->getChildByName("pao");
  Node* ren = view->getUIChild("ren");
  const int zong = bar()->zongNum, xin = b->xinQing;
  const float paoScale = pao->getScaleX();
  // With true the level view is frozen together with its children; the next test uses false, which
  // freezes the children only.
  view->onPause(true);
  ren->runAction(MoveBy::create(0.5, Vec2(100, 0)));  // started during the pause
  const Vec2 renAt = ren->getPosition();
  // Long enough for twelve ticks, two arrivals and 120 steps of patience, had anything kept
  // running.
  until(since() + 12);
  EXPECT_EQ(bar()->zongNum, zong) << "countdown";
  EXPECT_EQ(b->xinQing, xin) << "patience";
  EXPECT_EQ(seated(), 1) << "spawner";
  EXPECT_EQ(pao->getScaleX(), paoScale) << "timeline";
  EXPECT_EQ(ren->getPosition(), renAt) << "an action run during the pause waits";
  view->onResume();
  // The pause fell at about 6.8 s, midway between the ticks at 6.3 and 7.3 s, so 1.05 s of running
  // holds just one tick. It also covers the whole half-second move that was held back.
  until(since() + 1.05);
  EXPECT_EQ(bar()->zongNum, zong - 1);
  EXPECT_LT(b->xinQing, xin);
  EXPECT_NE(pao->getScaleX(), paoScale);
  EXPECT_FLOAT_EQ(ren->getPosition().x, renAt.x + 100);
}

TEST_F(Level, ThePauseFromTheChildrenLeavesTheLevelViewItselfRunningAndResumeLiftsTheTutorialHold) {
  open(3);
  until(1.35);
  Node* ui = view->getUINode();
  ui->pauseActionsAndTimers();  // the serving lesson's hold on the counter
  view->onPause(false);
  const int zong = bar()->zongNum;
  until(since() + 3);
  EXPECT_EQ(bar()->zongNum, zong) << "the bar is a child: frozen";
  // The resume wakes the whole tree and does not remember who paused what. A hold that a lesson
  // put on the counter is gone after it.
  view->onResume();
  EXPECT_FALSE(ui->isPaused()) << "the resume lifts the tutorial hold too";
}

// The tutorial hooks of the level's start. Feature indices in the order
// pause, soup, drinks, sauce.
struct HookCase {
  const char* what;
  int level, xinshou;
  // Each feature owns three indices in a row: due, showing, seen. For the pause button these are
  // 48, 49 and 50, so a hint that appears moves its index up by one.
  std::array<int, 4> before, after;
  std::function<Node*(GuanKaView*)> target;  // where the hint points; null: no hint
  bool sliding;                               // a hand from the first counter slot to the third
};

// Slots go by child order, counted from 0; the third slot is index 2. The index is not checked
// against the number of children.
Node* counterSlot(GuanKaView* v, size_t i) { return v->getUIChild("cai")->getChildren()[i]; }

// A lesson needs both its level and its index. Cases with the right index on a wrong level, and
// with the right level but the hint already seen, must leave the four indices and the screen as
// they were.
TEST_F(Level, TheStartShowsTheLessonDueOnItsLevel) {
  const HookCase cases[] = {
      {"the merge lesson (17)", 2, 17, {48, 51, 54, 57}, {48, 51, 54, 57}, [](GuanKaView* v) { return counterSlot(v, 0); },
       true},
      {"level 11 with the pause hint due (48)", 11, 30, {48, 51, 54, 57}, {49, 51, 54, 57},
       [](GuanKaView* v) { return v->guanKaXinXiView->getUINode()->getChildByName("zanting"); }, false},
      {"level 21 with the soup hint due (51)", 21, 30, {50, 51, 54, 57}, {50, 52, 54, 57},
       [](GuanKaView* v) { return v->getUIChild("tangguo"); }, false},
      {"level 31 with the drink hint due (54)", 31, 30, {50, 53, 54, 57}, {50, 53, 55, 57},
       [](GuanKaView* v) { return v->getUIChild("yinliao")->getChildren()[0]; }, false},
      {"level 12 with the sauce hint due (57)", 12, 30, {48, 51, 54, 57}, {48, 51, 54, 58},
       [](GuanKaView* v) { return v->getUIChild("jiemojiang"); }, false},
      {"the merge lesson comes before the pause hint", 11, 17, {48, 51, 54, 57}, {48, 51, 54, 57},
       [](GuanKaView* v) { return counterSlot(v, 0); }, true},
      {"the pause hint only on level 11", 13, 30, {48, 51, 54, 57}, {48, 51, 54, 57}, nullptr, false},
      {"the soup hint only on level 21", 22, 30, {50, 51, 54, 57}, {50, 51, 54, 57}, nullptr, false},
      {"the drink hint only on level 31", 32, 30, {50, 53, 54, 57}, {50, 53, 54, 57}, nullptr, false},
      {"the sauce hint only on level 12", 15, 30, {50, 51, 54, 57}, {50, 51, 54, 57}, nullptr, false},
      {"level 11 with the pause hint seen", 11, 30, {50, 53, 56, 59}, {50, 53, 56, 59}, nullptr, false},
      {"level 21 with the soup hint seen", 21, 30, {50, 53, 56, 59}, {50, 53, 56, 59}, nullptr, false},
      {"level 31 with the drink hint seen", 31, 30, {50, 53, 56, 59}, {50, 53, 56, 59}, nullptr, false},
      {"level 12 with the sauce hint seen", 12, 30, {50, 53, 56, 59}, {50, 53, 56, 59}, nullptr, false},
  };
  open(1);
  XinShouManager* xs = XinShouManager::getInstance();
  auto indices = [xs] {
    return std::array<int, 4>{xs->getZanTingXinShouIndex(), xs->getZhuTangXinShouIndex(), xs->getYinLiaoXinShouIndex(),
                              xs->getJieMoJiangXinShouIndex()};
  };
  // The hint, the hand and their targets have different parents, so their positions compare only
  // in world space. The node must have a parent.
  auto world = [](Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The ring hangs on a layer of its own and not on the level view, so the last case's ring is
    // taken down before the next build.
    xs->removeQuan();
    xs->setXinShouIndex(c.xinshou);
    xs->setZanTingXinShouIndex(c.before[0]);
    xs->setZhuTangXinShouIndex(c.before[1]);
    xs->setYinLiaoXinShouIndex(c.before[2]);
    xs->setJieMoJiangXinShouIndex(c.before[3]);
    build(c.level);
    Node* quanLayer = XinShouLayer::getInstance();
    until(1.25);
    EXPECT_EQ(indices(), c.before) << "nothing before the start";
    EXPECT_EQ(quanLayer->getChildByName("xinshou_quan"), nullptr);
    // Between the start at 1.3 s and the merge lesson at 1.8 s: a feature hint is there by now,
    // the merge lesson is not.
    until(1.75);
    EXPECT_EQ(indices(), c.after);
    if (c.sliding) {
      EXPECT_EQ(quanLayer->getChildByName("xinshou_quan"), nullptr) << "the merge lesson waits 0.5 s";
      EXPECT_FALSE(view->getUINode()->isPaused());
    }
    // For a feature hint this returns at once. With no hint expected it runs out at about 1.85 s,
    // past the merge lesson's time too, so that lesson's absence is checked as well.
    const double shown = when([&] { return quanLayer->getChildByName("xinshou_quan") != nullptr; }, 0.1);
    if (c.sliding) {
      EXPECT_NEAR(shown, 1.8, kTol) << "0.5 s after the start";
    }
    Node* quan = quanLayer->getChildByName("xinshou_quan");
    Node* move = EffectLayer::getInstance()->getChildByName("move_head");
    Node* click = EffectLayer::getInstance()->getChildByName("click_head");
    if (!c.target) {
      EXPECT_EQ(quan, nullptr);
      EXPECT_EQ(move, nullptr);
      EXPECT_EQ(click, nullptr);
      EXPECT_FALSE(view->getUINode()->isPaused());
      continue;
    }
    Node* target = c.target(view);
    ASSERT_NE(quan, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_LT((world(quan) - world(target)).length(), 0.5f) << "the hint sits on its target";
    EXPECT_EQ(move != nullptr, c.sliding);
    EXPECT_EQ(click != nullptr, !c.sliding);
    EXPECT_EQ(view->getUINode()->isPaused(), c.sliding) << "the merge lesson holds the counter";
    if (c.sliding && move) {
      // Keeps the node alive while the clock is moved, even if its layer lets go of it.
      RefPtr<Node> hand(move);
      const float span = (world(counterSlot(view, 2)) - world(counterSlot(view, 0))).length();
      // A tenth of the way is allowed, because the hand may have moved for a few frames before it
      // is looked at.
      EXPECT_LT((world(hand.get()) - world(counterSlot(view, 0))).length(), 0.1f * span) << "from the first slot";
      h.advance(2.9);
      EXPECT_LT((world(hand.get()) - world(counterSlot(view, 2))).length(), 2.0f) << "to the third";
    }
  }
}

struct PiFuCase {
  int level;
  int skin, belt;
  const char* xia;
  const char* shang;
  const char* guidao;
};

// The chapter follows from the level, ten to each: (20 - 1) / 10 + 1 is 2, (21 - 1) / 10 + 1 is 3.
// The cases sit on such edges, so a slip by one would load another chapter's pictures.
TEST_F(Level, EachChapterViewWearsItsSkinAndBelt) {
  const PiFuCase cases[] = {
      {1, 1, 1, "PNG/guanqia/zhangjie_1/bj/bj_di_1.png", "PNG/guanqia/zhangjie_1/bj/bj_shang_1.png",
       "PNG/guanqia/zhangjie_1/guidao_1.png"},
      {20, 2, 3, "PNG/guanqia/zhangjie_2/bj/bj_2.png", "PNG/guanqia/zhangjie_2/bj/bj_shang_2.png",
       "PNG/guanqia/zhangjie_2/guidao_3.png"},
      {21, 2, 2, "PNG/guanqia/zhangjie_3/bj/bj_2.png", "PNG/guanqia/zhangjie_3/bj/bj_shang_2.png",
       "PNG/guanqia/zhangjie_3/guidao_2.png"},
      {40, 3, 4, "PNG/guanqia/zhangjie_4/bj/bj_3.png", "PNG/guanqia/zhangjie_4/bj/bj_shang_3.png",
       "PNG/guanqia/zhangjie_4/guidao_4.png"},
      {50, 1, 2, "PNG/guanqia/zhangjie_5/bj/bj_1.png", "PNG/guanqia/zhangjie_5/bj/bj_shang_1.png",
       "PNG/guanqia/zhangjie_5/guidao_2.png"},
  };
  // The choices are stored for the five chapters before the scene is opened, so they are in place
  // when the game data is first used.
  for (const PiFuCase& c : cases) {
    const int n = (c.level - 1) / 10 + 1;
    store("pifu" + std::to_string(n) + "_dengji", 3);
    store("pifu" + std::to_string(n) + "_shiyong", c.skin);
    store("shengjiguidao_zhangjie" + std::to_string(n) + "_num", c.belt);
  }
  open(1);
  auto image = [&](const char* name) {
    auto* s = dynamic_cast<Sprite*>(view->getUIChild(name));
    return s ? s->getResourceName() : std::string("(none)");
  };
  for (const PiFuCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    build(c.level);
    const int n = (c.level - 1) / 10 + 1;
    EXPECT_EQ(view->getZhangJieClass(), n);
    EXPECT_EQ(image("pifu_xia"), c.xia);
    EXPECT_EQ(image("pifu_shang"), c.shang);
    // Chapter 2 has three belt pieces, which must all wear the same picture; the others have one.
    if (n == 2) {
      for (const char* b : {"pifu_guidao1", "pifu_guidao2", "pifu_guidao3"}) EXPECT_EQ(image(b), c.guidao) << b;
    } else {
      EXPECT_EQ(image("pifu_guidao"), c.guidao);
    }
    if (n == 3) {
      // The skin number is appended to a name that already ends in 1, so skin 2 gives
      // "bj_shang_12.png".
      EXPECT_EQ(image("pifu_shang2"), "PNG/guanqia/zhangjie_3/bj/bj_shang_1" + std::to_string(c.skin) + ".png");
    }
    int shown = 0;
    for (Node* slot : view->getUIChild("cai")->getChildren()) shown += slot->isVisible() ? 1 : 0;
    // Belt 1 opens 9 counter slots and belt 4 opens 12.
    EXPECT_EQ(shown, 8 + c.belt) << "counter slots in use";
  }
}

TEST_F(Level, TheAutomaticServingUsesGoByTheChapterShownAndTheButtonHidesDuringTheTutorial) {
  open(1, 12);
  EXPECT_FALSE(view->getUIChild("zidong")->isVisible());
  const int expected[] = {2, 2, 3, 3, 4};
  for (int c = 1; c <= 5; ++c) {
    // The level stays 1 throughout, so going by the level's own chapter would give 2 each time.
    ZhengJieManager::getInstance()->setCurrentZhangJie(c);
    build(1);
    EXPECT_EQ(view->ziDongNum, expected[c - 1]) << "chapter " << c;
  }
}

TEST_F(Level, WinningLevel40RaisesTheAllLevelsFlagAndPaysTheLevelsCoins) {
  open(40);
  const int purse = XinXiManager::getInstance()->getJinBi();
  bar()->setJinBi(55);
  view->setIsEnd(true);
  view->addChengGong();
  EXPECT_TRUE(DataManager::getInstance()->getGuanKaQuanBuJieShu());
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), purse + 55);
  ASSERT_NE(popup<ChengGongView>(), nullptr);
  EXPECT_EQ(popup<ChengGongView>()->jinBi, 55);
  for (int level : {39, 50}) {
    SCOPED_TRACE("level " + std::to_string(level));
    build(level);
    // Cleared for each level, since the win on level 40 above has raised it. 39 is the level just
    // before, 50 lies in the chapter after.
    DataManager::getInstance()->setGuanKaQuanBuJieShu(false);
    view->setIsEnd(true);
    view->addChengGong();
    EXPECT_FALSE(DataManager::getInstance()->getGuanKaQuanBuJieShu()) << "only level 40 raises it";
  }
}

}  // namespace

// Customers and their order bubbles: looks, walking and eating times,
// patience by band, hearts and likes, the end of patience, the order draw
// with a stubbed rand, serving and the patience reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/render/LoadingBar.h"
#include "game/level/LevelFixture.h"
#include "shell/DataManager.h"
#include "progression/ShengJiManager.h"
#include "shell/GameRand.h"

using namespace kvt;
using kvt_test::LevelFixture;

namespace {

// Follows single customers from the walk in to the walk out, and checks their bubbles: patience,
// order and serving. The customer tests start a level with the spawner kept away, seat a customer
// themselves and wait for its bubble and then for its place in guKeList, half a second later. From
// there they serve it, let its patience run out or send it off. Random choices come from a
// replaceable source, so a test can fix a side or a whole order. The draw tests need no level:
// they call the static draw function with a row of weights. Customers and bubbles are freed when
// they go, so what is read afterwards goes through weak references.
constexpr double kTol = 3 * kvt_test::kFrame;

// The serving lesson (index 4) keeps the spawner away, so the tests seat
// their own customers.
constexpr int kNoSpawner = 4;

class GuKe : public LevelFixture {
 protected:
  void start(int level = 5) {
    open(level, kNoSpawner);
    until(1.4);  // started
  }
  // The customer is put on the seat before it starts walking, because its starting point is worked
  // out in the seat's space. The pointer returned belongs to the seat's tree and is good only
  // until the customer has left.
  GuKeView* seatOne(int s) {
    GuKeView* g = GuKeView::create();
    seat(s)->addChild(g);
    g->addJinLai();
    return g;
  }
  bool listed(GuKeView* g) const {
    return std::find(view->guKeList.begin(), view->guKeList.end(), g) != view->guKeList.end();
  }
  // False both for a customer already freed and for one that is alive but taken off its seat.
  static bool onSeat(const WeakRef<GuKeView>& g) { return g && g->getParent(); }
};

TEST_F(GuKe, TheCustomersOfALevelWearLooksOneToTenInTurn) {
  start();
  // The look comes from a running counter that goes on from customer to customer. From 0 the looks
  // are the counter modulo 10, plus 1: 0 gives 1, 9 gives 10 and 10 gives 1 again.
  DataManager::getInstance()->setJinRuRenWu(0);
  std::vector<int> looks;
  for (int i = 0; i < 12; ++i) {
    RefPtr<GuKeView> g(GuKeView::create());
    looks.push_back(g->getTag());
  }
  EXPECT_EQ(looks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2})) << "the 11th wears look 1";
}

struct WalkCase {
  int seat;
  int randValue;  // what gameRand() gives for seat 2's side
  // The walk only. Being listed comes half a second after it, when the bubble has opened.
  double jinLai;  // seconds to walk in
  double liKai;   // seconds to walk out once seated
};

// The bubble is made at the moment of arrival, so its first appearance marks the end of the walk
// in. For seat 1 that is 3 s, then 0.5 s until listed, then 1 s to walk out.
TEST_F(GuKe, WalkingInTakesThreeOrTwoSecondsAndWalkingOutOneOrTwo) {
  const WalkCase cases[] = {{1, 0, 3, 1}, {2, 0, 2, 2}, {2, 1, 2, 2}, {3, 0, 3, 1}};
  start();
  for (const WalkCase& c : cases) {
    SCOPED_TRACE("seat " + std::to_string(c.seat) + ", rand " + std::to_string(c.randValue));
    GameRand::setSource([&c] { return c.randValue; });
    const double t0 = since();
    GuKeView* g = seatOne(c.seat);
    const float edge = g->getPositionX();
    EXPECT_GT(std::abs(edge), 300) << "starts off screen";
    const double arrived = when([&] { return g->getXuQiu() != nullptr; }, 5);
    EXPECT_NEAR(arrived - t0, c.jinLai, kTol);
    EXPECT_EQ(g->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(listed(g));
    EXPECT_NEAR(when([&] { return listed(g); }, 2) - arrived, 0.5, kTol) << "listed 0.5 s after arriving";
    // The customer is freed once it has walked out, so the waiting below must not hold a plain
    // pointer.
    WeakRef<GuKeView> weak(g);
    const double out = since();
    g->addLiKai(true);
    EXPECT_FALSE(listed(weak.get())) << "leaves the list as it gets up";
    EXPECT_NEAR(when([&] { return !onSeat(weak); }, 5) - out, c.liKai, kTol);
  }
}

// Seats 1 and 3 have fixed sides, whatever the draw; their cases use both parities to show that.
// Only seat 2 looks at the random value.
struct SideCase {
  int seat;
  int randValue;  // what gameRand() gives, for seat 2's sides
  bool inFromRight, outToRight;
};

TEST_F(GuKe, ACustomerWalksInFromItsSeatsSideAndOutToTheOtherAndTheSeatStepsItsZOrder) {
  // Seat 2 goes by parity: an odd draw comes in from the left and goes out
  // to the right, an even one the other way round.
  const SideCase cases[] = {{1, 0, true, false}, {1, 1, true, false}, {3, 0, false, true}, {3, 1, false, true},
                            {2, 0, true, false}, {2, 1, false, true}, {2, 6, true, false}, {2, 7, false, true}};
  start();
  const float width = Director::getInstance()->getWinSize().width;
  for (const SideCase& c : cases) {
    SCOPED_TRACE("seat " + std::to_string(c.seat) + ", rand " + std::to_string(c.randValue));
    GameRand::setSource([&c] { return c.randValue; });
    Node* s = seat(c.seat);
    // The screen's edges in the seat's space, 200 beyond them.
    const float left = s->convertToNodeSpace(Vec2(0, 0)).x - 200;
    const float right = s->convertToNodeSpace(Vec2(width, 0)).x + 200;
    // 9 is neither the 0 of a walking customer nor a seat's number, so the check below proves that
    // the walk in sets the order.
    s->setLocalZOrder(9);
    GuKeView* g = seatOne(c.seat);
    EXPECT_FLOAT_EQ(g->getPositionX(), c.inFromRight ? right : left);
    EXPECT_EQ(g->getPositionY(), 0);
    EXPECT_EQ(s->getLocalZOrder(), 0) << "behind the others while it walks in";
    ASSERT_GE(when([&] { return listed(g); }, 5), 0);
    EXPECT_EQ(s->getLocalZOrder(), c.seat) << "seated: the seat's number";
    WeakRef<GuKeView> weak(g);
    const double out = since();
    const double walk = c.seat == 2 ? 2.0 : 1.0;
    g->addLiKai(true);
    EXPECT_EQ(s->getLocalZOrder(), 0) << "behind the others while it walks out";
    // A straight walk from (0, 0): halfway there it is at half the target.
    const float target = c.outToRight ? right : left;
    until(out + walk / 2);
    // The tolerance is the distance walked in kTol seconds: the whole way divided by the walking
    // time, times kTol.
    EXPECT_NEAR(g->getPositionX(), target / 2, std::abs(target) * kTol / walk);
    ASSERT_GE(when([&] { return !onSeat(weak); }, 5), 0);
    // Read from the seat, which outlives its customer. Without this step the seat would stay at 0,
    // behind the others.
    EXPECT_EQ(s->getLocalZOrder(), c.seat) << "back to the seat's number once it has gone";
  }
  GameRand::resetSource();
}

// The first half shows that a normal leave does take the decision in this setting. Without that,
// the second half would pass even if no leave were ever counted.
TEST_F(GuKe, ACustomerSentOutByALostLevelDoesNotCountAsLeaving) {
  // Level 30 counts customers ("zong_ren") and must lose no one
  // ("tiaojian_likai"). With no customer left to come, the last one to
  // leave normally takes the level's decision.
  start(30);
  bar()->zongNum = 0;
  GuKeView* first = seatOne(1);
  ASSERT_GE(when([&] { return listed(first); }, 5), 0);
  first->addLiKai(true);
  ASSERT_GE(when([&] { return view->getIsEnd(); }, 3), 0) << "a normal leave is counted";
  // A fresh level, since the first one is decided by now and would take no further decision.
  build(30);
  until(1.4);
  bar()->zongNum = 0;
  GuKeView* g = seatOne(1);
  ASSERT_GE(when([&] { return listed(g); }, 5), 0);
  WeakRef<GuKeView> weak(g);
  view->setTiaoJian("tiaojian_likai");  // lost: the customer is sent out
  ASSERT_GE(when([&] { return !onSeat(weak); }, 5), 0);
  // Allows for the two seconds a popup may wait, so a second loss would have shown itself by now.
  until(since() + 5);
  // Counted, the going would take the decision again and lose the level a
  // second time for a missed goal, which offers a revive.
  ASSERT_EQ(popups<ShiBaiView>(), 1);
  EXPECT_EQ(popup<ShiBaiView>()->reason, "tiaojian_likai") << "lost by the broken condition, not decided again";
  EXPECT_FALSE(popup<ShiBaiView>()->fuHuo) << "no revive after a broken condition";
  EXPECT_EQ(popups<ChengGongView>(), 0);
}

TEST_F(GuKe, ACustomerSentOutBeforeItWasListedTakesThreeSecondsFromAnySeat) {
  start();
  for (int s = 1; s <= 3; ++s) {
    SCOPED_TRACE("seat " + std::to_string(s));
    GuKeView* g = seatOne(s);
    // One second in, each customer is still walking, since the shortest walk takes two seconds.
    // None has a bubble or a place in the list.
    until(since() + 1);
    WeakRef<GuKeView> weak(g);
    const double out = since();
    // Ends the walk in first; otherwise it would run on beside the walk out and still bring the
    // customer to its seat and bubble.
    g->stopAllActions();
    g->addLiKai(false);
    EXPECT_NEAR(when([&] { return !onSeat(weak); }, 5) - out, 3.0, kTol);
  }
}

TEST_F(GuKe, ACustomerArrivingAfterTheEndGetsNoBubbleAndStaysStanding) {
  start();
  GuKeView* g = seatOne(1);
  // Set while the customer is on its way. The end is looked at on arrival, so the walk finishes
  // but no order follows.
  view->setIsEnd(true);
  until(since() + 5);
  EXPECT_EQ(g->getXuQiu(), nullptr);
  EXPECT_EQ(g->getParent(), seat(1));
}

TEST_F(GuKe, EatingTakesTheTrayUpgradesTime) {
  const std::pair<int, double> cases[] = {{1, 3.0}, {2, 2.0}, {3, 1.0}, {4, 0.5}};
  store("shengjituopan_num", 1);
  start();
  for (const auto& [level, seconds] : cases) {
    SCOPED_TRACE("tuopan " + std::to_string(level));
    // Changes the row already loaded by the manager, so the new level counts for the next meal
    // without a new build.
    for (SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
      if (row.name == "tuopan") row.level = level;
    GuKeView* g = seatOne(1);
    ASSERT_GE(when([&] { return listed(g); }, 5), 0);
    const double t = since();
    g->addChi();
    EXPECT_TRUE(played("PNG/guanqia/chi.mp3"));
    EXPECT_NEAR(when([&] { return !listed(g); }, 5) - t, seconds, kTol) << "then it gets up";
    WeakRef<GuKeView> weak(g);
    // Lets the customer go completely, so that the next case finds seat 1 free.
    when([&] { return !onSeat(weak); }, 3);
  }
}

TEST_F(GuKe, TheLevelsEndStopsTheBubbleAndShrinksIt) {
  start();
  GuKeView* g = seatOne(1);
  ASSERT_GE(when([&] { return listed(g); }, 5), 0);
  GuKeXuQiuView* b = g->getXuQiu();
  const int xin = b->xinQing;
  g->addGuKeJieShu();
  // Ten ticks of patience would have passed in this second.
  until(since() + 1);
  EXPECT_EQ(b->xinQing, xin) << "patience no longer falls";
  EXPECT_FLOAT_EQ(b->getUINode()->getChildByName("xuqiu")->getScaleX(), 0);
  EXPECT_EQ(g->getXuQiu(), b) << "it stays a child";
}

// --- the bubble -------------------------------------------------------------

TEST_F(GuKe, PatienceDependsOnTheLevelBand) {
  // Ticks of a tenth of a second, so 300 is 30 s. Both edges of the lower bands are listed: level
  // 10 still has 300, level 11 has 270.
  const std::pair<int, int> cases[] = {{1, 300}, {10, 300}, {11, 270}, {20, 270}, {21, 240}, {30, 240}, {31, 210}, {50, 210}};
  for (const auto& [level, ticks] : cases) EXPECT_EQ(GuKeXuQiuView::getMaxXinQing(level), ticks) << "level " << level;
  start(12);
  GuKeView* g = seatOne(1);
  ASSERT_GE(when([&] { return g->getXuQiu() != nullptr; }, 5), 0);
  EXPECT_EQ(g->getXuQiu()->maxXinQing, 270);
}

struct XinCase {
  int xinQing;
  int hearts, likes;
};

// A boundary belongs to the upper band: 180 of 270 is still three hearts, 179 is two. The likes
// are one fewer than the hearts and do not go below 0, so the last third gives none.
TEST_F(GuKe, HeartsAndLikesFollowThePatienceLeftInThirds) {
  // Level 12: 270 ticks, a third is 90.
  const XinCase cases[] = {{270, 3, 2}, {180, 3, 2}, {179, 2, 1}, {90, 2, 1}, {89, 1, 0}, {1, 1, 0}, {0, 0, 0}};
  for (const XinCase& c : cases) {
    EXPECT_EQ(GuKeXuQiuView::getXinNum(c.xinQing, 270), c.hearts) << c.xinQing;
    EXPECT_EQ(GuKeXuQiuView::getZanNum(c.xinQing, 270), c.likes) << c.xinQing;
  }
  EXPECT_EQ(GuKeXuQiuView::getZanNum(150, 240), 1) << "t = 80: 150 is at least 80 and below 160";
  start(12);
  GuKeView* g = seatOne(1);
  ASSERT_GE(when([&] { return g->getXuQiu() != nullptr; }, 5), 0);
  GuKeXuQiuView* b = g->getXuQiu();
  Node* xin = b->getUINode()->getChildByName("xuqiu")->getChildByName("xin");
  b->xinQing = 180;  // the next tick makes it 179
  // Runs one tick by hand, which lowers the patience and redraws the hearts and the bar: 179 of
  // 270 is about 66.3 %.
  b->addXingQingAction();
  EXPECT_TRUE(xin->getChildByName("xin2")->isVisible());
  EXPECT_FALSE(xin->getChildByName("xin3")->isVisible());
  auto* bar = dynamic_cast<LoadingBar*>(b->getUINode()->getChildByName("xuqiu")->getChildByName("bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->getPercent(), 179.0 / 270 * 100, 1e-3);
}

TEST_F(GuKe, PatienceTicksEveryTenthOfASecondExceptOnTheFirstTwoLevelsDuringTheTutorial) {
  struct Case {
    int level, xinshou;
    bool ticks;
  };
  // Patience is held only when both hold: a level up to 2 and an index below 30. The first two
  // cases meet both, the others miss one each.
  const Case cases[] = {{1, 29, false}, {2, 4, false}, {1, 30, true}, {3, 4, true}};
  open(1, kNoSpawner);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " at index " + std::to_string(c.xinshou));
    build(c.level);
    until(1.4);
    // Set after the start and before the customer sits down, so the start itself is the same in
    // each case.
    XinShouManager::getInstance()->setXinShouIndex(c.xinshou);
    GuKeView* g = seatOne(1);
    ASSERT_GE(when([&] { return g->getXuQiu() != nullptr; }, 5), 0);
    GuKeXuQiuView* b = g->getXuQiu();
    const int at = b->xinQing;
    // The extra frame lets the tenth tick fall inside the window.
    until(since() + 1.0 + kvt_test::kFrame);
    EXPECT_EQ(b->xinQing, c.ticks ? at - 10 : at);
    // Back to the lesson index before the next build, so that the next level also starts without
    // customers of its own.
    XinShouManager::getInstance()->setXinShouIndex(kNoSpawner);
  }
}

TEST_F(GuKe, PatienceReachingExactlyZeroStopsTheTicksSendsTheCustomerOutAndReportsOnce) {
  open(22, kNoSpawner);  // a "tiaojian_likai" level
  until(1.4);
  GuKeView* g = seatOne(1);
  ASSERT_GE(when([&] { return listed(g); }, 5), 0);
  GuKeXuQiuView* b = g->getXuQiu();
  WeakRef<GuKeXuQiuView> weak(b);
  // Gone after 0.2 s. The look at 0.25 s comes after the tick that reaches 0 and before another
  // could follow.
  b->xinQing = 2;
  until(since() + 0.25);
  EXPECT_TRUE(view->getIsEnd()) << "reported: the level is lost";
  EXPECT_FALSE(listed(g)) << "the customer leaves";
  // Time for the popup's two-second wait and for a second report, had there been one.
  until(since() + 5);
  EXPECT_TRUE(weak.expired()) << "the bubble is gone";
  EXPECT_EQ(popups<ShiBaiView>(), 1) << "reported once";
}

TEST_F(GuKe, PatienceStopsAtExactlyZeroAndTheBubbleShrinksAway) {
  start(5);  // no condition: the level runs on
  GuKeView* g = seatOne(1);
  ASSERT_GE(when([&] { return listed(g); }, 5), 0);
  GuKeXuQiuView* b = g->getXuQiu();
  WeakRef<GuKeXuQiuView> weak(b);
  b->xinQing = 2;
  until(since() + 0.25);
  // The bubble is looked at through b below, so it must still exist; the weak reference tells.
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(b->xinQing, 0);
  EXPECT_FALSE(b->isVisible()) << "hidden at once";
  // At 0.45 s a timer still running would have taken the patience below 0, while the shrinking
  // bubble has not been removed yet.
  until(since() + 0.2);
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(b->xinQing, 0) << "no tick after 0";
  EXPECT_FALSE(view->getIsEnd());
  until(since() + 0.4);
  EXPECT_TRUE(weak.expired()) << "removed after shrinking";
}

// --- the order draw ---------------------------------------------------------

// gameRand() gives these values in turn.
void stubRand(std::vector<int> values) {
  // Shared, because the source may be copied and the copies must take their values from one queue.
  // Once it is empty each draw gives 0, so a test lists only the draws that matter to it.
  auto q = std::make_shared<std::deque<int>>(values.begin(), values.end());
  GameRand::setSource([q] {
    if (q->empty()) return 0;
    const int v = q->front();
    q->pop_front();
    return v;
  });
}

struct DrawCase {
  const char* what;
  // In the order of use: for each item one draw for the dish, then one for each sauce tried, until
  // a sauce takes.
  std::vector<int> rands;
  std::vector<XUQIU_TYPE> expected;
};

// The marks are compared too, so a drawn order must come with its items still open. In the braces
// of an item the mark stands in the middle: dish, done, sauce.
bool same(const std::vector<XUQIU_TYPE>& a, const std::vector<XUQIU_TYPE>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].caiStyle != b[i].caiStyle || a[i].jiangStyle != b[i].jiangStyle || a[i].isDone != b[i].isDone)
      return false;
  return true;
}

// Draws 0 to 49 are dish 1, 50 to 79 dish 2 and 80 to 99 the soup, whatever sauces stand between
// them in the row. A sauce takes when its draw is below its own weight, so a draw of 30 against 30
// fails.
TEST(XuQiuDraw, SaucesAreLeftOutOfTheSumAndTriedInRowOrder) {
  // Non-sauce weights: 1 -> 50, 2 -> 30, 122 -> 20 (sum 100); sauces 120: 30, 121: 40.
  const std::vector<CAI_DINGDAN_GAILV_STYLE> row = {{1, 50}, {120, 30}, {2, 30}, {121, 40}, {122, 20}};
  const DrawCase cases[] = {
      {"r 0 is dish 1; the first sauce takes (10 < 30) and the second is not tried", {0, 10, 0}, {{1, false, 120}}},
      {"r 55 is dish 2; 120 fails (50), 121 takes (39 < 40)", {55, 50, 39}, {{2, false, 121}}},
      {"r 49 is dish 1; both sauces fail", {49, 30, 40}, {{1, false, 0}}},
      {"r 85 is the soup, which draws no sauce", {85}, {{122, false, 0}}},
      {"r is taken modulo the sum: 170 is 70, dish 2", {170, 99, 99}, {{2, false, 0}}},
  };
  for (const DrawCase& c : cases) {
    // Loaded anew for each case, because the first one leaves a draw unused that must not reach
    // the second.
    stubRand(c.rands);
    EXPECT_TRUE(same(GuKeXuQiuView::drawXuQiu(1, row), c.expected)) << c.what;
  }
  GameRand::resetSource();
}

TEST(XuQiuDraw, ARowWhoseWeightsFallShortOf100StillFillsEveryItem) {
  // Sum 60: a draw of 59 is dish 2, not a miss.
  const std::vector<CAI_DINGDAN_GAILV_STYLE> row = {{1, 40}, {2, 20}};
  // With no sauce in the row each item uses just one draw: 59 is past the 40 of dish 1, 10 is
  // inside it.
  stubRand({59, 10});
  const auto order = GuKeXuQiuView::drawXuQiu(2, row);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].caiStyle, 2);
  EXPECT_EQ(order[1].caiStyle, 1);
  GameRand::resetSource();
}

TEST(XuQiuDraw, ADrawIsTakenOverTheRowsOwnSumNotOver100) {
  // Row {1: 40, 2: 20}, sum 60: 70 is 10 past the sum (dish 1), 105 is 45
  // (dish 2), 119 is 59 (dish 2), 120 is 0 (dish 1). Over 100, 70 would miss
  // and 105 would be dish 1.
  const std::vector<CAI_DINGDAN_GAILV_STYLE> row = {{1, 40}, {2, 20}};
  stubRand({70, 105, 119, 120});
  const auto order = GuKeXuQiuView::drawXuQiu(4, row);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].caiStyle, 1);
  EXPECT_EQ(order[1].caiStyle, 2);
  EXPECT_EQ(order[2].caiStyle, 2);
  EXPECT_EQ(order[3].caiStyle, 1);
  GameRand::resetSource();
}

TEST(XuQiuDraw, WeightsNearIntMaxAreHeldTo10000SoTheSumCannotOverflow) {
  // Each held to 10000: the sum is 20000 and a draw of 15000 is dish 2.
  const std::vector<CAI_DINGDAN_GAILV_STYLE> row = {{1, INT_MAX}, {2, INT_MAX}, {122, INT_MAX - 1}};
  // With the soup's weight held as well, the shares are 0 to 9999 for dish 1, 10000 to 19999 for
  // dish 2 and 20000 to 29999 for the soup. The three draws fall one into each and none is reduced
  // by the modulo.
  stubRand({15000, 25000, 5000});  // the row has no sauce to draw
  const auto order = GuKeXuQiuView::drawXuQiu(3, row);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].caiStyle, 2);
  EXPECT_EQ(order[1].caiStyle, 122) << "25000 falls in the soup's share";
  EXPECT_EQ(order[2].caiStyle, 1);
  GameRand::resetSource();
}

// With sauces only, or with no row at all, the sum of the dishes is 0 and there is nothing to take
// a draw modulo. The result is an empty order, and the two calls log a single line between them.
TEST(XuQiuDraw, ARowWithNoDishOrdersNothingAndSaysSoOnce) {
  const std::vector<CAI_DINGDAN_GAILV_STYLE> row = {{120, 50}, {121, 50}};
  LogCapture logs;
  EXPECT_TRUE(GuKeXuQiuView::drawXuQiu(2, row).empty());
  EXPECT_TRUE(GuKeXuQiuView::drawXuQiu(1, {}).empty());
  EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(GuKe, TheTutorialOrdersOnePlainDish) {
  const std::pair<int, int> cases[] = {{3, 1}, {13, 2}};
  start(14);  // a level whose row lists sauces
  for (const auto& [index, dish] : cases) {
    // Set before the customer sits down, because the order is drawn when the bubble is made, at
    // the end of the walk in.
    XinShouManager::getInstance()->setXinShouIndex(index);
    GuKeView* g = seatOne(1);
    ASSERT_GE(when([&] { return g->getXuQiu() != nullptr; }, 5), 0);
    EXPECT_TRUE(same(g->getXuQiu()->xuQiuList, {{dish, false, 0}})) << "index " << index;
    WeakRef<GuKeView> weak(g);
    // Clears the seat for the next index without waiting for the order to be served or to run out.
    g->stopAllActions();
    g->addLiKai(false);
    when([&] { return !onSeat(weak); }, 5);
    XinShouManager::getInstance()->setXinShouIndex(kNoSpawner);
  }
}

TEST_F(GuKe, TheBubbleLaysOutOneItemAtTheMiddleTwoApartAndThreeAsTheFileHasThem) {
  // Level 5 (items: rand() % 10 + 1 up to 5 is one, 6-9 two, 10 three)
  // lists only sushi, so every item takes a "shousi" slot.
  start(5);
  struct Case {
    // The first draw of an order sets its size: 9 % 10 + 1 is 10, three items; 5 gives 6, two; 0
    // gives 1, one. The later draws are 0 from the empty stub.
    int countRand;
    std::vector<float> xs;  // of the slots tagged 1, 2, 3 that show
  };
  // A new bubble draws its order as it is made: the first case sees the
  // slots where the file puts them, the later ones redraw that bubble.
  const Case cases[] = {{9, {30, 92.5f, 155}}, {5, {45, 140}}, {0, {92.5f}}};
  // This bubble sits on no customer, so the reference here is what keeps it alive from case to
  // case.
  RefPtr<GuKeXuQiuView> b;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.xs.size()) + " items");
    stubRand({c.countRand});
    if (b) b->addXuQiu();
    else b.reset(GuKeXuQiuView::create());
    Node* shousi = b->getUINode()->getChildByName("xuqiu")->getChildByName("shousi");
    ASSERT_EQ(b->xuQiuList.size(), c.xs.size());
    for (int tag = 1; tag <= 3; ++tag) {
      Node* slot = shousi->getChildByTag(tag);
      ASSERT_NE(slot, nullptr);
      const bool shown = static_cast<size_t>(tag) <= c.xs.size();
      EXPECT_EQ(slot->isVisible(), shown) << "slot " << tag;
      // The spacing keeps its middle at 92.5: (45 + 140) / 2 and (30 + 155) / 2 both give it.
      // Slots that are hidden may stand anywhere.
      if (shown) EXPECT_FLOAT_EQ(slot->getPositionX(), c.xs[static_cast<size_t>(tag - 1)]) << "slot " << tag;
    }
  }
  GameRand::resetSource();
}

// --- serving ----------------------------------------------------------------

class Serving : public GuKe {
 protected:
  GuKeXuQiuView* orderOf(std::vector<XUQIU_TYPE> items, int look = 1) {
    start(5);
    // The next customer takes its look from this counter, so look - 1 gives the look asked for. It
    // has to be set before the customer is created.
    DataManager::getInstance()->setJinRuRenWu(look - 1);
    GuKeView* g = seatOne(1);
    // EXPECT and not ASSERT, which can only be used in a function that returns nothing.
    EXPECT_GE(when([&] { return listed(g); }, 5), 0);
    GuKeXuQiuView* b = g->getXuQiu();
    // Replaces the drawn order but not the pictures in the bubble, which still show the old one.
    // The serving tests go by the list.
    b->xuQiuList = std::move(items);
    return b;
  }
};

// The soup in the middle stays unserved, so the order never completes and the bubble is there for
// each call. The last refusal on seat 1 therefore means that no open item matches.
TEST_F(Serving, AnItemIsTakenOnlyWithItsSauceAndTheFirstOpenOneIsMarked) {
  GuKeXuQiuView* b = orderOf({{21, false, 121}, {122, false, 0}, {21, false, 121}});
  EXPECT_FALSE(view->decodeShiWu(1, 21, 0)) << "the plain dish is refused";
  EXPECT_TRUE(played("cuowutishi.mp3"));
  EXPECT_FALSE(b->xuQiuList[0].isDone);
  EXPECT_TRUE(view->decodeShiWu(1, 21, 121));
  EXPECT_TRUE(b->xuQiuList[0].isDone);
  EXPECT_FALSE(b->xuQiuList[2].isDone);
  EXPECT_TRUE(view->decodeShiWu(1, 21, 121));
  EXPECT_TRUE(b->xuQiuList[2].isDone) << "then the second equal one";
  EXPECT_FALSE(view->decodeShiWu(1, 21, 121)) << "none left";
  EXPECT_FALSE(view->decodeShiWu(2, 122, 0)) << "no one on seat 2";
}

// On level 5 the maximum is 300 and a third is 100. 100 + 100 - 1 is 199, just under the 200 that
// three hearts need; 290 + 100 is held to 300 first and ends at 299.
TEST_F(Serving, AServedItemGivesAThirdOfThePatienceBackLessOneTick) {
  GuKeXuQiuView* b = orderOf({{1, false, 0}, {2, false, 0}});
  b->xinQing = 100;
  ASSERT_TRUE(b->decodeShiWu(1, 0));
  EXPECT_EQ(b->xinQing, 199);
  Node* xin = b->getUINode()->getChildByName("xuqiu")->getChildByName("xin");
  EXPECT_TRUE(xin->getChildByName("xin2")->isVisible());
  EXPECT_FALSE(xin->getChildByName("xin3")->isVisible()) << "two hearts";
  b->xinQing = 290;
  ASSERT_TRUE(b->decodeShiWu(2, 0));
  EXPECT_EQ(b->xinQing, 299) << "capped at the maximum, then one tick";
}

TEST_F(Serving, TheHappySoundOfTheFirstBandOfLooks) {
  // Two items, so serving the first leaves the order open and the sound is the one for a single
  // item.
  GuKeXuQiuView* b = orderOf({{1, false, 0}, {2, false, 0}}, 3);
  ASSERT_EQ(b->getParent()->getTag(), 3);
  // Forgets the sounds played so far, so that only this serving can account for what is found
  // below.
  AudioEngine::getInstance().reset();
  ASSERT_TRUE(b->decodeShiWu(1, 0));
  EXPECT_TRUE(played("PNG/guanqia/gaoxing_2.mp3"));
  EXPECT_FALSE(played("PNG/guanqia/gaoxing_1.mp3"));
}

TEST_F(Serving, TheHappySoundOfTheSecondBandOfLooks) {
  GuKeXuQiuView* b = orderOf({{1, false, 0}, {2, false, 0}}, 7);
  AudioEngine::getInstance().reset();
  ASSERT_TRUE(b->decodeShiWu(1, 0));
  EXPECT_TRUE(played("PNG/guanqia/gaoxing_1.mp3"));
  EXPECT_FALSE(played("PNG/guanqia/gaoxing_2.mp3"));
}

// The bands are looks 1 to 4 and 5 to 10; both ends of each are served, and the other band's sound
// must stay silent.
TEST_F(GuKe, TheHappySoundChangesBetweenLooksFourAndFive) {
  const std::pair<int, const char*> cases[] = {
      {1, "PNG/guanqia/gaoxing_2.mp3"}, {4, "PNG/guanqia/gaoxing_2.mp3"},
      {5, "PNG/guanqia/gaoxing_1.mp3"}, {10, "PNG/guanqia/gaoxing_1.mp3"}};
  start(5);
  for (const auto& [look, sound] : cases) {
    SCOPED_TRACE("look " + std::to_string(look));
    DataManager::getInstance()->setJinRuRenWu(look - 1);
    GuKeView* g = seatOne(1);
    ASSERT_EQ(g->getTag(), look);
    ASSERT_GE(when([&] { return listed(g); }, 5), 0);
    GuKeXuQiuView* b = g->getXuQiu();
    // Put back for each customer, since its own order was drawn at random and need not contain
    // dish 1.
    b->xuQiuList = {{1, false, 0}, {2, false, 0}};
    AudioEngine::getInstance().reset();
    ASSERT_TRUE(b->decodeShiWu(1, 0));
    const std::string other =
        std::string(sound) == "PNG/guanqia/gaoxing_1.mp3" ? "PNG/guanqia/gaoxing_2.mp3" : "PNG/guanqia/gaoxing_1.mp3";
    EXPECT_TRUE(played(sound));
    EXPECT_FALSE(played(other));
    WeakRef<GuKeView> weak(g);
    g->stopAllActions();
    g->addLiKai(false);
    ASSERT_GE(when([&] { return !onSeat(weak); }, 5), 0);
  }
}

TEST_F(Serving, ACompletedOrderPaysItsPricesCountsTheCustomerAndTheCustomerEats) {
  // Level 5's goal is coins; the price of 21 with sauce 120 at upgrade
  // level 1 is 30 + 10.
  GuKeXuQiuView* b = orderOf({{21, false, 120}});
  WeakRef<GuKeXuQiuView> weak(b);
  // Taken while the bubble still exists, because the way to the customer leads through it.
  auto* g = dynamic_cast<GuKeView*>(b->getParent());
  ASSERT_TRUE(view->decodeShiWu(1, 21, 120));
  EXPECT_EQ(bar()->getJinBi(), 40);
  // The level's coins count as progress as well, because its goal is coins; on a level that counts
  // customers the order would add 1.
  EXPECT_EQ(bar()->guoGuanNum, 40);
  EXPECT_FALSE(view->guKeList.empty()) << "still listed while the bubble shrinks";
  // Just past the half second of shrinking. Only when the bubble has gone does the customer begin
  // to eat, and it keeps its seat while it does.
  until(since() + 0.55);
  EXPECT_TRUE(weak.expired()) << "the bubble went after shrinking";
  EXPECT_TRUE(played("PNG/guanqia/chi.mp3")) << "and the customer eats";
  EXPECT_EQ(g->getParent(), seat(1));
}

}  // namespace

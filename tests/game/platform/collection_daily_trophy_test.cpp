// The publisher's small modules: the daily reward calendar on a set date,
// the trophy shelf (opening, celebration, drags that are saved), the card
// collection popup and the map's places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/io/Settings.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"
#include "kvt/scene/Node.h"
#include "platform/CollectionManager.h"
#include "platform/CollectionView.h"
#include "platform/DailyManager.h"
#include "platform/DailyView.h"
#include "platform/GameDate.h"
#include "platform/MapManager.h"
#include "platform/TrophyManager.h"
#include "platform/TrophyOpenView.h"
#include "platform/TrophyView.h"
#include "shell/LocalManager.h"
#include "shell/MainLayer.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

Settings& store() { return Settings::getInstance(); }

// Looks at direct children only and returns the first one of type T, or null when there is none.
template <class T>
T* inUiLayer() {
  for (Node* c : UiLayer::getInstance()->getChildren())
    if (auto* v = dynamic_cast<T*>(c)) return v;
  return nullptr;
}

// Lists the open days in the order of dailyList, so comparing with a vector checks both which days
// are open and their order.
std::vector<int> openDays() {
  std::vector<int> days;
  for (const DAILY_TYPE& d : DailyManager::getInstance()->dailyList)
    if (d.open) days.push_back(d.day);
  return days;
}

// The date source is static and outlives the harness, so TearDown resets it; otherwise one test's
// date would reach the next. Booting is left to the tests, because some must store older values
// first.
class Publisher : public ::testing::Test {
 protected:
  void SetUp() override { h.storeBool("yinsi_agree", true); }
  void TearDown() override { GameDate::resetSource(); }
  void boot() { ASSERT_TRUE(h.boot()); }
  void setDate(int y, int m, int d) {
    // The date is captured by value, since the source is called long after setDate has returned.
    // It stays the same until the next setDate.
    GameDate::setSource([y, m, d] { return GAMEDATE_TYPE{y, m, d}; });
  }
  GameHarness h;
};

// --- daily reward -------------------------------------------------------------

TEST_F(Publisher, TheFirstDailyRewardOpensDayOneAndTheSameDateGivesNone) {
  boot();
  setDate(2026, 3, 5);
  EXPECT_TRUE(DailyManager::getInstance()->openDailyView());
  EXPECT_EQ(openDays(), std::vector<int>{1});
  EXPECT_EQ(DailyManager::getInstance()->getDailyTime(), 5);
  // Two keys record the reward: dailyTime holds only the day of the month, dailyDate the whole
  // date as year * 10000 + month * 100 + day, here 20260000 + 300 + 5.
  EXPECT_EQ(store().getIntegerForKey("dailyTime", 0), 5);
  EXPECT_EQ(store().getIntegerForKey("dailyDate", 0), 20260305);
  EXPECT_TRUE(store().getBoolForKey("daily1_open", false));

  EXPECT_FALSE(DailyManager::getInstance()->openDailyView());
  EXPECT_EQ(openDays(), std::vector<int>{1});
}

TEST_F(Publisher, SevenRewardedDatesFillTheCalendarAndTheEighthStartsItAgain) {
  boot();
  for (int day = 1; day <= 7; ++day) {
    // The seven rewards fall on 11 to 17 March, one date each, and the restart on the 18th.
    setDate(2026, 3, 10 + day);
    EXPECT_TRUE(DailyManager::getInstance()->openDailyView()) << day;
    EXPECT_EQ(openDays().size(), static_cast<size_t>(day));
  }
  setDate(2026, 3, 18);
  EXPECT_TRUE(DailyManager::getInstance()->openDailyView());
  EXPECT_EQ(openDays(), std::vector<int>{1});
  // The default is true, so a missing key would fail here: the restart must have written false for
  // days two to seven.
  for (int day = 2; day <= 7; ++day) EXPECT_FALSE(store().getBoolForKey("daily" + std::to_string(day) + "_open", true));
}

// The day of the month alone cannot tell 5 March from 5 April or from 5 March a year later, so
// these cases pass only when the whole date is compared.
TEST_F(Publisher, AReturnAMonthLaterOnTheSameDayOfTheMonthIsRewarded) {
  struct Case {
    const char* what;
    GAMEDATE_TYPE last, today;
    bool rewarded;
  };
  const Case cases[] = {
      {"same day, next month", {2026, 3, 5}, {2026, 4, 5}, true},
      {"same day, next year", {2026, 3, 5}, {2027, 3, 5}, true},
      {"same date", {2026, 3, 5}, {2026, 3, 5}, false},
      {"next day", {2026, 3, 5}, {2026, 3, 6}, true},
  };
  boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty calendar with no last reward. Without this the last case
    // would fail at its first date, as the case before it ends on the same 5 March 2026.
    DailyManager::getInstance()->initDaily();
    DailyManager::getInstance()->setDailyTime(0);
    setDate(c.last.year, c.last.month, c.last.day);
    ASSERT_TRUE(DailyManager::getInstance()->openDailyView());
    setDate(c.today.year, c.today.month, c.today.day);
    EXPECT_EQ(DailyManager::getInstance()->openDailyView(), c.rewarded);
    EXPECT_EQ(openDays().size(), c.rewarded ? 2u : 1u);
  }
}

TEST_F(Publisher, AStoreWithOnlyTheDayOfTheMonthStillReadsAndGainsTheWholeDate) {
  // This store has a day of the month but no dailyDate, so the manager can compare only the 4 with
  // today's day.
  h.storeInt("dailyTime", 4);
  h.storeBool("daily1_open", true);
  boot();
  setDate(2026, 3, 4);
  EXPECT_FALSE(DailyManager::getInstance()->openDailyView()) << "the old day of the month still counts until the next reward";
  setDate(2026, 3, 5);
  EXPECT_TRUE(DailyManager::getInstance()->openDailyView());
  // Day one was read from the store, so this reward opens day two and does not start the calendar
  // again. It also writes dailyDate for the first time.
  EXPECT_EQ(openDays(), (std::vector<int>{1, 2}));
  EXPECT_EQ(store().getIntegerForKey("dailyDate", 0), 20260305);
  EXPECT_EQ(store().getIntegerForKey("dailyTime", 0), 5);
}

TEST_F(Publisher, TheCalendarStampsEveryRewardedDayAndShowsTodayOnTheLast) {
  boot();
  // The days are opened directly, without dates, and before the view is created, so that its build
  // finds two open days.
  DailyManager::getInstance()->openDaily(1);
  DailyManager::getInstance()->openDaily(2);
  DailyView* view = DailyView::create();
  UiLayer::getInstance()->addChild(view);
  Node* daily = GameHarness::find(view->getUINode(), "daily");
  ASSERT_NE(daily, nullptr);
  Node* stamp2 = nullptr;
  for (Node* c : daily->getChildren()) {
    // The tag is the day's number and ties each stamp to its day. With two days open, stamps 1 and
    // 2 show, and only day 2 has its "day" label replaced by "today".
    const int tag = c->getTag();
    if (c->getName() == "flag") {
      EXPECT_EQ(c->isVisible(), tag <= 2) << tag;
      if (tag == 2) stamp2 = c;
    } else if (c->getName() == "daily") {
      EXPECT_EQ(c->getChildByName("today")->isVisible(), tag == 2) << tag;
      EXPECT_EQ(c->getChildByName("day")->isVisible(), tag != 2) << tag;
    }
  }
  ASSERT_NE(stamp2, nullptr);
  // The newest stamp is visible from the start but fully transparent; it fades in and settles at
  // its normal size within 0.9 seconds.
  EXPECT_EQ(stamp2->getOpacity(), 0);
  h.advance(0.9);
  EXPECT_EQ(stamp2->getOpacity(), 255);
  EXPECT_FLOAT_EQ(stamp2->getScaleX(), 1);

  // A weak reference does not keep the view alive, so it turns false once the view is really
  // destroyed and not just taken off the screen.
  WeakRef<Node> weak(view);
  ASSERT_TRUE(h.tap(daily->getChildByName("close")));
  h.frames(1);
  EXPECT_FALSE(weak);
}

// --- trophies -----------------------------------------------------------------

TEST_F(Publisher, OpeningAnOpenTrophyLeavesTheOneToCelebrate) {
  boot();
  TrophyManager* t = TrophyManager::getInstance();
  t->openTrophy(3);
  EXPECT_EQ(t->getNewOpenTrophy(), 3);
  EXPECT_TRUE(store().getBoolForKey("trophy3_open", false));
  // Only one trophy can wait for its celebration, and a newer one replaces it: 5 takes the place
  // of 3.
  t->openTrophy(5);
  EXPECT_EQ(t->getNewOpenTrophy(), 5);
  t->openTrophy(3);
  EXPECT_EQ(t->getNewOpenTrophy(), 5) << "an open trophy is not opened again";
  // Zero means that nothing waits. Opening trophy 3 again must not bring its celebration back.
  t->setNewOpenTrophy(0);
  t->openTrophy(3);
  EXPECT_EQ(t->getNewOpenTrophy(), 0);
  EXPECT_EQ(t->getTrophy(12).id, 12);
  EXPECT_FALSE(t->getTrophy(12).open);
}

TEST_F(Publisher, NoTrophyToCelebrateAddsNoViewAndOneToCelebrateShowsOnlyIt) {
  boot();
  TrophyManager* t = TrophyManager::getInstance();
  const size_t before = UiLayer::getInstance()->getChildren().size();
  EXPECT_FALSE(t->getIsNewOpenTrophy());
  EXPECT_EQ(UiLayer::getInstance()->getChildren().size(), before);

  t->openTrophy(4);
  // This call is more than a query: with a trophy waiting it adds the celebration view to the UI
  // layer and resets the waiting number to zero.
  EXPECT_TRUE(t->getIsNewOpenTrophy());
  auto* view = inUiLayer<TrophyOpenView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(t->getNewOpenTrophy(), 0) << "celebrated once";
  for (Node* c : view->getUINode()->getChildren())
    if (c->getName() == "jiangbei") EXPECT_EQ(c->isVisible(), c->getTag() == 4) << c->getTag();
  WeakRef<Node> weak(view);
  // Checking 0.1 seconds before and after kShowTime pins down the moment at which the view removes
  // itself.
  h.advance(TrophyOpenView::kShowTime - 0.1);
  EXPECT_TRUE(weak);
  h.advance(0.2);
  EXPECT_FALSE(weak);
}

TEST_F(Publisher, ShelfTrophiesAreDraggedAndEveryDropIsSaved) {
  boot();
  TrophyManager* t = TrophyManager::getInstance();
  t->openTrophy(2);
  // The closed trophy gets a known position of 0, so the check after the drag can tell that
  // nothing was saved for it.
  t->changeTrophyPosition(5, 0, 0);
  TrophyView* view = TrophyView::create();
  MainLayer::getInstance()->addChild(view);
  h.frames(1);

  Node* cup2 = nullptr;
  Node* grey5 = nullptr;
  // Each trophy has two nodes with the same tag, a cup and a grey place, and exactly one of them
  // is visible depending on whether it is open.
  for (Node* c : view->getUINode()->getChildren()) {
    if (c->getName() == "jiangbei") {
      EXPECT_EQ(c->isVisible(), c->getTag() == 2) << c->getTag();
      if (c->getTag() == 2) cup2 = c;
    }
    if (c->getName() == "jiangbeihui") {
      EXPECT_EQ(c->isVisible(), c->getTag() != 2) << c->getTag();
      if (c->getTag() == 5) grey5 = c;
    }
  }
  ASSERT_NE(cup2, nullptr);
  // Opened for the first time: its place in the file becomes its own.
  const Vec2 home = cup2->getPosition();
  // Positions are kept as whole numbers, so the fraction is cut off: 120.7 would be saved as 120.
  EXPECT_EQ(t->getTrophy(2).x, static_cast<int>(home.x));
  EXPECT_EQ(store().getIntegerForKey("trophy2_y", -1), static_cast<int>(home.y));

  const float s = view->getUINode()->getScaleX();
  const Vec2 from = GameHarness::windowPosition(cup2);
  // The drag is given in window units while the cup's position is in the UI node's own units.
  // Multiplying by the scale s makes the cup move by exactly 100 and -50.
  h.drag(from, from + Vec2(100 * s, -50 * s));
  EXPECT_NEAR(cup2->getPositionX(), home.x + 100, 0.5);
  EXPECT_NEAR(cup2->getPositionY(), home.y - 50, 0.5);
  EXPECT_EQ(cup2->getLocalZOrder(), TrophyView::kRestZ);
  EXPECT_EQ(store().getIntegerForKey("trophy2_x", -1), static_cast<int>(cup2->getPositionX()));
  EXPECT_EQ(store().getIntegerForKey("trophy2_y", -1), static_cast<int>(cup2->getPositionY()));

  // A closed trophy is not taken: its grey place stays where it is.
  ASSERT_NE(grey5, nullptr);
  const Vec2 greyAt = grey5->getPosition();
  h.drag(GameHarness::windowPosition(grey5), GameHarness::windowPosition(grey5) + Vec2(80, 0));
  EXPECT_EQ(grey5->getPosition(), greyAt);
  EXPECT_EQ(t->getTrophy(5).x, 0);

  // A shelf built later puts the trophy where it was dropped.
  const Vec2 dropped(static_cast<float>(t->getTrophy(2).x), static_cast<float>(t->getTrophy(2).y));
  view->removeFromParent();
  TrophyView* again = TrophyView::create();
  // The second shelf is checked right after create(), without being added to a layer, so the saved
  // place must be applied during the build.
  for (Node* c : again->getUINode()->getChildren())
    if (c->getName() == "jiangbei" && c->getTag() == 2) EXPECT_EQ(c->getPosition(), dropped);
}

// --- card collection ----------------------------------------------------------

bool showsImage(Node* n, const std::string& image) {
  auto* s = dynamic_cast<Sprite*>(n);
  if (!s || !s->getTexture()) return false;
  const std::string& path = s->getTexture()->getPath();
  // Only the end of the path is compared, as a folder may stand in front of it. The length check
  // comes first because the unsigned subtraction would wrap around for a shorter path.
  return path.size() >= image.size() && path.compare(path.size() - image.size(), image.size(), image) == 0;
}
int particlesIn(Node* n) {
  int count = 0;
  for (Node* c : n->getChildren())
    if (dynamic_cast<ParticleSystem*>(c)) ++count;
  return count;
}

TEST_F(Publisher, ACollectionWithoutOpenCardsShowsOnlyBacksAndNoSparkle) {
  boot();
  CollectionView* view = CollectionView::create();
  int cards = 0;
  for (Node* c : view->getUINode()->getChildren()) {
    if (c->getName() != "card") continue;
    ++cards;
    EXPECT_TRUE(showsImage(c, "collect/card_0.png")) << c->getTag();
    EXPECT_EQ(particlesIn(c), 0);
  }
  // The count also guards the loop above, which would pass without checking anything if no node
  // were named "card".
  EXPECT_EQ(cards, 12);
}

TEST_F(Publisher, AnOpenCardShowsItsPictureAndATapEnlargesItUntilTheNextTap) {
  boot();
  // The list counts from 0 and card numbers from 1, so index 6 is the card that getCollect(7)
  // returns. It is opened before the view is created, since the build chooses the pictures.
  CollectionManager::getInstance()->collectList[6].open = true;  // card 7
  EXPECT_EQ(CollectionManager::getInstance()->getCollect(7).value, 605);
  CollectionView* view = CollectionView::create();
  UiLayer::getInstance()->addSUINode(view);
  h.advance(0.6);
  Node* ui = view->getUINode();
  Node* card7 = nullptr;
  Node* card1 = nullptr;
  for (Node* c : ui->getChildren()) {
    if (c->getName() != "card") continue;
    if (c->getTag() == 7) card7 = c;
    if (c->getTag() == 1) card1 = c;
  }
  ASSERT_NE(card7, nullptr);
  EXPECT_TRUE(showsImage(card7, "collect/card_7.png"));
  EXPECT_EQ(particlesIn(card7), 1) << "the one open card sparkles";

  h.tap(card1);
  EXPECT_EQ(ui->getChildByName("selectView"), nullptr) << "a closed card is not taken";

  h.tap(card7);
  // The enlarged picture is a node of its own beside the cards, with "huiceng" added along with
  // it, while the card itself is hidden until the picture has flown back.
  Node* big = ui->getChildByName("selectView");
  ASSERT_NE(big, nullptr);
  EXPECT_NE(ui->getChildByName("huiceng"), nullptr);
  EXPECT_FALSE(card7->isVisible());
  h.advance(0.55);
  EXPECT_EQ(big->getPosition(), Vec2(340, 440));
  EXPECT_FLOAT_EQ(big->getScaleX(), 2);

  h.tap(card7);  // anywhere on the card's place: it is the click node still
  h.tap(card7);  // while it flies back: nothing more
  h.advance(0.55);
  EXPECT_EQ(ui->getChildByName("selectView"), nullptr);
  EXPECT_EQ(ui->getChildByName("huiceng"), nullptr);
  EXPECT_TRUE(card7->isVisible());
}

// --- map places ---------------------------------------------------------------

TEST_F(Publisher, MapPlacesOpenOnceAndAreBoughtOnlyWhenOpen) {
  boot();
  MapManager* m = MapManager::getInstance();
  // Buying a place that is still closed changes nothing; the same call works once openMap has run.
  m->openBuyMap(3);
  EXPECT_FALSE(m->getMap(3).buy);
  m->openMap(3);
  EXPECT_EQ(m->getNewOpenMap(), 3);
  m->setNewOpenMap(0);
  m->openMap(3);
  EXPECT_EQ(m->getNewOpenMap(), 0) << "an open place is not opened again";
  EXPECT_TRUE(m->getMap(3).open);
  m->openBuyMap(3);
  EXPECT_TRUE(m->getMap(3).buy);
  // Asking for a place that was not opened still gives an entry with the requested id, with both
  // flags false.
  const MAP_TYPE none = m->getMap(11);
  EXPECT_EQ(none.id, 11);
  EXPECT_FALSE(none.open);
  EXPECT_FALSE(none.buy);
}

}  // namespace

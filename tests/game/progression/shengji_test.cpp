// Station upgrades: the rows, the "can buy something" badge rule, a level
// raised and saved, saved levels out of range, and what every level does in
// play.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "kvt/io/Settings.h"
#include "progression/ShengJiEffects.h"
#include "progression/ShengJiManager.h"
#include "progression/XinXiManager.h"
#include "support/game/GameHarness.h"

using kvt::Settings;
using kvt_test::GameHarness;

namespace {

ShengJiManager* shengJi() { return ShengJiManager::getInstance(); }

// Writes the level straight into the table, with no range check and no save, so tests can also set
// levels that no purchase reaches. An unknown name changes nothing.
void setLevel(const std::string& name, int level) {
  for (SHENGJI_TYPE& row : shengJi()->shengJiList)
    if (row.name == name) row.level = level;
}

void setAll(int level) {
  for (SHENGJI_TYPE& row : shengJi()->shengJiList) row.level = level;
}

// The maximum differs from row to row (3, 4 or 5), so one number passed to setAll() could not do
// this.
void setMax() {
  for (SHENGJI_TYPE& row : shengJi()->shengJiList) row.level = ShengJiManager::getMaxShengJi(row);
}

}  // namespace

TEST(ShengJi, ElevenRowsWithTheirMaximaAndACopyByName) {
  const char* const names[] = {"zhizuoxiaolv", "guidao_zhangjie1", "guidao_zhangjie2", "guidao_zhangjie3",
                               "guidao_zhangjie4", "guidao_zhangjie5", "jiemojiang", "shalajiang",
                               "weizengtang", "yinliao", "tuopan"};
  // Each maximum is one more than the number of non-zero prices in the row: "tuopan" has 500, 2000
  // and 4000, three steps, so level 4 is its top.
  const int maxima[] = {5, 4, 4, 4, 4, 4, 3, 3, 3, 3, 4};
  // ASSERT, since the loop below indexes the list up to 10.
  ASSERT_EQ(shengJi()->shengJiList.size(), 11u);
  for (size_t i = 0; i < 11; ++i) {
    const SHENGJI_TYPE& row = shengJi()->shengJiList[i];
    EXPECT_EQ(row.name, names[i]);
    EXPECT_EQ(row.level, 1);
    EXPECT_EQ(ShengJiManager::getMaxShengJi(row), maxima[i]) << row.name;
  }
  SHENGJI_TYPE copy = shengJi()->getShengJi("tuopan");
  EXPECT_EQ(copy.infoKey, "shengji2");
  EXPECT_EQ(copy.price[2], 4000);
  // getShengJi() returns a copy, so this must not reach the table; code that wants to raise a
  // level has to go through changeShengJiNum().
  copy.level = 3;
  EXPECT_EQ(shengJi()->getShengJi("tuopan").level, 1);

  // One character more than a real name: the lookup has to match the whole name, and a miss gives
  // an empty row.
  const SHENGJI_TYPE none = shengJi()->getShengJi("tuopan_");
  EXPECT_TRUE(none.name.empty());
  EXPECT_TRUE(none.infoKey.empty());
}

// The designed rows, entry by entry: a changed price or description key of
// any row must show.
TEST(ShengJi, EveryRowHoldsItsDesignedPricesAndInfoKey) {
  // price[k] buys the step from level k + 1 to k + 2. A row with fewer than four steps fills the
  // rest with 0, which means no step, not a free one.
  struct Row {
    const char* name;
    std::array<int, 4> price;
    const char* infoKey;
  };
  const Row rows[] = {
      {"zhizuoxiaolv", {100, 300, 2000, 6000}, "shengji6"},
      {"guidao_zhangjie1", {50, 100, 200, 0}, "shengji1"},
      {"guidao_zhangjie2", {400, 800, 1500, 0}, "shengji1"},
      {"guidao_zhangjie3", {1000, 1500, 2000, 0}, "shengji1"},
      {"guidao_zhangjie4", {6000, 8000, 10000, 0}, "shengji1"},
      {"guidao_zhangjie5", {10000, 20000, 30000, 0}, "shengji1"},
      {"jiemojiang", {800, 3000, 0, 0}, "shengji3"},
      {"shalajiang", {800, 4000, 0, 0}, "shengji3"},
      {"weizengtang", {1000, 4000, 0, 0}, "shengji4"},
      {"yinliao", {6000, 8000, 0, 0}, "shengji5"},
      {"tuopan", {500, 2000, 4000, 0}, "shengji2"},
  };
  // Stops here if the sizes differ, because the loop uses one index for both tables.
  ASSERT_EQ(shengJi()->shengJiList.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    const SHENGJI_TYPE& row = shengJi()->shengJiList[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(row.name, r.name);
    EXPECT_EQ(row.level, 1);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(row.price[k], r.price[k]) << "step " << k + 1 << " to " << k + 2;
    EXPECT_EQ(row.infoKey, r.infoKey);
  }
}

TEST(ShengJi, TheBadgeAsksWhetherTheCheapestNextStepIsAffordable) {
  struct Case {
    const char* what;
    // Sets up the levels of the case. The cases share one table, so each begins with setAll() or
    // setMax() to wipe what the case before it left.
    std::function<void()> levels;
    int coins;
    bool expected;
  };
  // In a new game the cheapest step is the 50 of "guidao_zhangjie1"; with that row at its top it
  // is the 100 of "zhizuoxiaolv". In the out-of-range cases only "tuopan" at level 2 has a next
  // step, so 2000 coins are enough and 1999 are not. A next price of 0 must be skipped, or it
  // would count as affordable at any balance.
  const Case cases[] = {
      {"new game, 100 coins", [] { setAll(1); }, 100, true},
      {"new game, 50 coins", [] { setAll(1); }, 50, true},
      {"new game, 49 coins", [] { setAll(1); }, 49, false},
      {"first counter at its top: 100", [] { setAll(1); setLevel("guidao_zhangjie1", 4); }, 99, false},
      {"first counter at its top, 100 coins", [] { setAll(1); setLevel("guidao_zhangjie1", 4); }, 100, true},
      // Next steps 2000 (chef), 4000 (plates), and 400 for the second
      // chapter's counter, which the list does not show yet.
      {"a locked row counts",
       [] {
         setAll(1);
         setLevel("guidao_zhangjie1", 4);
         setLevel("zhizuoxiaolv", 3);
         setLevel("tuopan", 3);
         for (const char* n : {"jiemojiang", "shalajiang"}) setLevel(n, 3);
         for (const char* n : {"weizengtang", "yinliao"}) setLevel(n, 3);
       },
       400, true},
      {"all at their maximum", [] { setMax(); }, 1000000, false},
      {"levels out of range add nothing", [] { setAll(0); setLevel("tuopan", 2); setLevel("yinliao", 7); }, 2000, true},
      {"levels out of range add nothing, 1999", [] { setAll(-1); setLevel("tuopan", 2); }, 1999, false},
  };
  for (const Case& c : cases) {
    c.levels();
    XinXiManager::getInstance()->setJinBi(c.coins);
    EXPECT_EQ(shengJi()->getIsShengJi(), c.expected) << c.what;
  }
  // Comes last because it empties the shared table, and nothing in this test fills it again.
  shengJi()->shengJiList.clear();
  XinXiManager::getInstance()->setJinBi(1000000);
  EXPECT_FALSE(shengJi()->getIsShengJi()) << "no rows";
}

TEST(ShengJi, ARaisedLevelIsSavedWithAllRows) {
  GameHarness h;
  // Stored before boot() so that the row loads at level 2. The later check shows that saving
  // "tuopan" writes this level back unchanged.
  h.storeInt("shengjiyinliao_num", 2);
  ASSERT_TRUE(h.boot());
  // Each call raises the level by one, so two calls take it from 1 to 3.
  shengJi()->changeShengJiNum("tuopan");
  shengJi()->changeShengJiNum("tuopan");
  EXPECT_EQ(shengJi()->getShengJi("tuopan").level, 3);
  Settings& s = Settings::getInstance();
  EXPECT_EQ(s.getIntegerForKey("shengjituopan_num", 0), 3);
  EXPECT_EQ(s.getIntegerForKey("shengjiyinliao_num", 0), 2);
  // This row was neither stored nor raised; it has a saved level only because a save writes the
  // whole table.
  EXPECT_EQ(s.getIntegerForKey("shengjizhizuoxiaolv_num", 0), 1);

  // An unknown name changes nothing, yet saves.
  s.setIntegerForKey("shengjitangwan_num", 1);
  // Puts a wrong value in the store behind the manager's back. Only a save of all rows from memory
  // can turn the 9 back into 3, which shows that the call with an unknown name still saves.
  s.setIntegerForKey("shengjituopan_num", 9);
  shengJi()->changeShengJiNum("tangwan");
  EXPECT_EQ(s.getIntegerForKey("shengjituopan_num", 0), 3);
}

// An old or edited store may hold levels no row can reach; read as they are,
// they would index the price table past its end.
TEST(ShengJi, SavedLevelsOutsideTheRangeLoadInsideIt) {
  GameHarness h;
  // The four stored levels cover both ends: far above the maximum, one above it (6 against 5),
  // zero, and negative. Loading pulls them to the nearest valid level: 4, 5, 1 and 1.
  h.storeInt("shengjiguidao_zhangjie1_num", 9);
  h.storeInt("shengjizhizuoxiaolv_num", 6);
  h.storeInt("shengjijiemojiang_num", 0);
  h.storeInt("shengjituopan_num", -7);
  h.storeInt("jinbi", 400);
  ASSERT_TRUE(h.boot());
  EXPECT_EQ(shengJi()->getShengJi("guidao_zhangjie1").level, 4);
  EXPECT_EQ(shengJi()->getShengJi("zhizuoxiaolv").level, 5);
  EXPECT_EQ(shengJi()->getShengJi("jiemojiang").level, 1);
  EXPECT_EQ(shengJi()->getShengJi("tuopan").level, 1);
  for (const SHENGJI_TYPE& row : shengJi()->shengJiList) {
    EXPECT_GE(row.level, 1) << row.name;
    EXPECT_LE(row.level, ShengJiManager::getMaxShengJi(row)) << row.name;
  }
  // The chef and the first counter at their tops: the cheapest step is the
  // second counter's 400.
  EXPECT_TRUE(shengJi()->getIsShengJi());
  // One coin under the 400 step. The next cheapest is 500 for "tuopan", so nothing is affordable.
  XinXiManager::getInstance()->setJinBi(399);
  EXPECT_FALSE(shengJi()->getIsShengJi());
}

TEST(ShengJi, TheNextPriceStaysInsideTheTable) {
  // A copy, so the levels tried below never touch the shared table.
  SHENGJI_TYPE row = shengJi()->getShengJi("zhizuoxiaolv");
  const struct {
    // A level from 1 up to one below the maximum reads price[level - 1], so level 3 costs price[2]
    // = 2000. Any other level gives 0 and must not index the array: level 0 would read entry -1,
    // and level 5 entry 4 of four.
    int level;
    int price;
  } cases[] = {{-2, 0}, {0, 0}, {1, 100}, {2, 300}, {3, 2000}, {4, 6000}, {5, 0}, {6, 0}, {100, 0}};
  for (const auto& c : cases) {
    row.level = c.level;
    EXPECT_EQ(ShengJiManager::getNextJiaGe(row), c.price) << "level " << c.level;
  }
  // A row that ends before the array does: at level 3 the index would still be valid, but there is
  // no step left to sell.
  row = shengJi()->getShengJi("jiemojiang");
  row.level = 3;
  EXPECT_EQ(ShengJiManager::getNextJiaGe(row), 0) << "its maximum";
}

TEST(ShengJiEffectsTable, EveryLevelHasAValue) {
  // Levels outside a row's range still give a usable value, though not always the nearest one. The
  // times fall back to their shortest, so level 0 gives 0.5 for the chef, the same as level 5. The
  // slots stop at 9 below and 12 above, and the sauce price returns to 10 on both sides.
  struct Case {
    int level;
    double chef;     // zhizuoxiaolv
    int slots;       // guidao
    int sauce;       // jiemojiang, shalajiang
    double soup;     // weizengtang
    double drink;    // yinliao
    double eating;   // tuopan
  };
  const Case cases[] = {
      {-1, 0.5, 9, 10, 2, 2, 0.5}, {0, 0.5, 9, 10, 2, 2, 0.5},  {1, 4, 9, 10, 4, 4, 3},
      {2, 3, 10, 20, 3, 3, 2},      {3, 2, 11, 30, 2, 2, 1},     {4, 1, 12, 10, 2, 2, 0.5},
      {5, 0.5, 12, 10, 2, 2, 0.5},  {9, 0.5, 12, 10, 2, 2, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_DOUBLE_EQ(ShengJiEffects::getZhiZuoShiJian(c.level), c.chef);
    EXPECT_EQ(ShengJiEffects::getGuiDaoNum(c.level), c.slots);
    EXPECT_EQ(ShengJiEffects::getJiangJiaGe(c.level), c.sauce);
    EXPECT_DOUBLE_EQ(ShengJiEffects::getZhuTangShiJian(c.level), c.soup);
    EXPECT_DOUBLE_EQ(ShengJiEffects::getYinLiaoShiJian(c.level), c.drink);
    EXPECT_DOUBLE_EQ(ShengJiEffects::getChiShiJian(c.level), c.eating);
  }
}

TEST(ShengJiEffectsTable, SlotsBowlsAndCupsInUse) {
  // Slots 1-9 always; 10, 11, 12 from levels 2, 3, 4.
  const struct {
    int slot;
    // -100 lies below every level tried, so those slots must show even at level -1. Slot 11 has 3
    // here: hidden at level 2, shown from level 3 on.
    int firstLevel;
  } slots[] = {{1, -100}, {9, -100}, {10, 2}, {11, 3}, {12, 4}};
  for (const auto& s : slots)
    for (int level = -1; level <= 6; ++level)
      EXPECT_EQ(ShengJiEffects::getIsGuiDaoShown(s.slot, level), level >= s.firstLevel)
          << "slot " << s.slot << ", level " << level;
  // The first `level` bowls and cups.
  for (int level = 0; level <= 4; ++level)
    for (int place = 1; place <= 3; ++place) {
      // The rule holds past both ends of the three places: level 0 shows none, and level 4 shows
      // no more than the three there are.
      EXPECT_EQ(ShengJiEffects::getIsTangWanShown(place, level), place <= level) << place << "/" << level;
      EXPECT_EQ(ShengJiEffects::getIsYinLiaoShown(place, level), place <= level) << place << "/" << level;
    }
}

TEST(ShengJiEffectsTable, PicturesByLevel) {
  EXPECT_EQ(ShengJiEffects::getGuiDaoName(3), "guidao_zhangjie3");
  // The chapter comes first and the level second: (3, 2) picks the folder zhangjie_3 and the file
  // guidao_2. Swapped arguments would still form a plausible path, so the two numbers differ here.
  EXPECT_EQ(ShengJiEffects::getGuiDaoImage(3, 2), "PNG/guanqia/zhangjie_3/guidao_2.png");
  EXPECT_EQ(ShengJiEffects::getJiangImage("jiemojiang", 2), "PNG/guanqia/zhangjie_4/jiemojiang_2.png");
  EXPECT_EQ(ShengJiEffects::getJiangImage("shalajiang", 3), "PNG/guanqia/zhangjie_4/shalajiang_3.png");
  EXPECT_EQ(ShengJiEffects::getTangGuoImage(1), "PNG/guanqia/zhangjie_4/tangguo_1.png");
  EXPECT_EQ(ShengJiEffects::getTangWanImage(2), "PNG/guanqia/zhangjie_4/tangwan_2.png");
  EXPECT_EQ(ShengJiEffects::getWanZhongTangImage(3), "PNG/guanqia/zhangjie_4/wanzhongtang_3.png");
  EXPECT_EQ(ShengJiEffects::getYinLiaoImage(2), "PNG/guanqia/zhangjie_4/yinliao_2.png");
  // The plate files have no underscore before the level, unlike the other pictures checked here.
  EXPECT_EQ(ShengJiEffects::getPanImage(4), "PNG/guanqia/zhangjie_1/pan4.png");
}

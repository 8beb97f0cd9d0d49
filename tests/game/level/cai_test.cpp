// The dish catalogue and the order rules: prices and pictures, the weight
// rows read from the order file, the chef's dishes, the items of an order,
// a dish's first level, and levels the file has no row for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "level/CaiManager.h"
#include "level/GuanKaManager.h"
#include "progression/ShengJiManager.h"
#include "shell/GameRand.h"
#include "support/game/GameHarness.h"

using kvt_test::GameHarness;

namespace {

using Row = std::vector<CAI_DINGDAN_GAILV_STYLE>;

// Writes straight into the upgrade list, so the new level holds for later reads in the same test.
// A name that matches no row changes nothing and reports nothing; a misspelt name would show up
// only as a wrong price or picture.
void setShengJi(const std::string& name, int level) {
  for (SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
    if (row.name == name) row.level = level;
}

// Every game test boots the game with the content pack; these then put the
// rows they need in place of the shipped ones.
class Cai : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use the managers without
  // checking the boot again.
  void SetUp() override { ASSERT_TRUE(h.boot()); }
  // The order-size test installs a random source that captures its loop variables by reference.
  // Dropping it here, before the fixture and its harness are destroyed, keeps a later draw from
  // calling into dead variables.
  void TearDown() override { GameRand::resetSource(); }

  // Level l's row, one entry per id with weight 10.
  static void setRows(const std::vector<std::vector<int32_t>>& levels) {
    // Replaces the whole table, so levels beyond the given rows end up with no row. For example,
    // {{1, 2}, {1, 10}} covers levels 1 and 2 and leaves level 3 without one.
    CaiManager* cai = CaiManager::getInstance();
    cai->dingDanGaiLvList.clear();
    for (const std::vector<int32_t>& level : levels) {
      Row row;
      for (int32_t id : level) row.push_back({id, 10});
      cai->dingDanGaiLvList.push_back(row);
    }
  }
  // The catalogue's list queries take no level argument and answer for the level chosen here, so
  // this has to come before them.
  static void choose(int level) { GuanKaManager::getInstance()->setXuanZeGuanKa(level); }

  GameHarness h;
};

}  // namespace

// Prices double with each tier of a family: id 1 costs 5 and id 4, three tiers up, costs 5 * 2 * 2
// * 2 = 40. The number that ends a dish's picture name is its tier.
TEST_F(Cai, PricesAndPicturesByIdAndUpgradeLevel) {
  struct Case {
    int id;
    const char* upgrade;  // set to `level` first, or null
    int level;
    int price;
    const char* image;
  };
  // Upgrades act differently by id. For the sauces 120 and 121 they set the price (10, 20, 30, and
  // back to 10 for the unknown level 9), while for 123 to 125 the price stays and the picture's
  // number follows the level. Ids outside the families fall back to price 5 and an empty picture
  // name.
  const Case cases[] = {
      {1, nullptr, 0, 5, "PNG/guanqia/zhangjie_1/shousi/haitaishousi_1.png"},
      {4, nullptr, 0, 40, "PNG/guanqia/zhangjie_1/shousi/haitaishousi_4.png"},
      {13, nullptr, 0, 64, "PNG/guanqia/zhangjie_1/shousi/shucaishousi_4.png"},
      {26, nullptr, 0, 960, "PNG/guanqia/zhangjie_1/shousi/sanwenyu_7.png"},
      {30, nullptr, 0, 6, "PNG/guanqia/zhangjie_2/shousi/rousongshousi_1.png"},
      {56, nullptr, 0, 960, "PNG/guanqia/zhangjie_2/shousi/manyushousi_7.png"},
      {60, nullptr, 0, 12, "PNG/guanqia/zhangjie_3/shousi/haidaishousi_2.png"},
      {64, nullptr, 0, 192, "PNG/guanqia/zhangjie_3/shousi/haidaishousi_6.png"},
      {72, nullptr, 0, 80, "PNG/guanqia/zhangjie_3/shousi/xiashousi_4.png"},
      {84, nullptr, 0, 1280, "PNG/guanqia/zhangjie_3/shousi/yuzishousi_7.png"},
      {90, nullptr, 0, 60, "PNG/guanqia/zhangjie_4/shousi/beijibei_3.png"},
      {101, nullptr, 0, 48, "PNG/guanqia/zhangjie_4/shousi/xiangjiao_4.png"},
      {110, nullptr, 0, 80, "PNG/guanqia/zhangjie_4/shousi/longxia_3.png"},
      {114, nullptr, 0, 1280, "PNG/guanqia/zhangjie_4/shousi/longxia_7.png"},
      {120, "jiemojiang", 1, 10, "PNG/guanqia/zhangjie_4/jiemojiang.png"},
      {120, "jiemojiang", 2, 20, "PNG/guanqia/zhangjie_4/jiemojiang.png"},
      {120, "jiemojiang", 3, 30, "PNG/guanqia/zhangjie_4/jiemojiang.png"},
      {121, "shalajiang", 2, 20, "PNG/guanqia/zhangjie_4/shalajiang.png"},
      {121, "shalajiang", 9, 10, "PNG/guanqia/zhangjie_4/shalajiang.png"},
      {122, nullptr, 0, 30, ""},
      {123, "weizengtang", 3, 5, "PNG/guanqia/zhangjie_4/tangwan_3.png"},
      {124, "weizengtang", 2, 5, "PNG/guanqia/zhangjie_4/wanzhongtang_2.png"},
      {125, "yinliao", 1, 50, "PNG/guanqia/zhangjie_4/yinliao_1.png"},
      {125, "yinliao", 2, 50, "PNG/guanqia/zhangjie_4/yinliao_2.png"},
      // Between and beyond the families.
      {5, nullptr, 0, 5, ""},
      {7, nullptr, 0, 5, ""},
      {27, nullptr, 0, 5, ""},
      {0, nullptr, 0, 5, ""},
      {126, nullptr, 0, 5, ""},
  };
  CaiManager* cai = CaiManager::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id) + (c.upgrade ? std::string(" at ") + std::to_string(c.level) : ""));
    // Has to run before both lookups, as either may depend on the level. The level carries over to
    // later cases, so a row that depends on one sets its own.
    if (c.upgrade) setShengJi(c.upgrade, c.level);
    EXPECT_EQ(cai->getCaiJiaGe(c.id), c.price);
    EXPECT_EQ(cai->getCaiImage(c.id), c.image);
  }
}

// A column's position, not its text, decides the dish id, and the ids have gaps: column 4 is id 4,
// column 5 is id 10 and column 9 is id 20. A weight below 1 yields no entry at all rather than an
// entry of weight 0.
TEST_F(Cai, ADataLineGivesOneEntryPerWeightOfAtLeastOne) {
  // Field 0 is the label; then 66 weight columns.
  auto line = [](std::vector<std::pair<size_t, std::string>> set, size_t width = 67) {
    // Columns are written without a bounds check below, so `width` must exceed the largest one
    // used. That is why the case with columns 67 and 68 asks for 69 fields.
    std::vector<std::string> fields(width, "0");
    fields[0] = "label";
    for (auto& [column, value] : set) fields[column] = value;
    return fields;
  };
  struct Case {
    const char* what;
    std::vector<std::string> fields;
    Row expected;
  };
  // The last four columns break the ascending order of ids: they stand for 122, 125, 120 and 121.
  // A short line is read as far as it goes, so {"1", "20", "0", "30"} gives weight 20 for id 1,
  // nothing for id 2 and 30 for id 3.
  const Case cases[] = {
      {"all zero", line({}), {}},
      {"weights in column order", line({{1, "35"}, {9, "5"}, {33, "60"}}), {{1, 35}, {20, 5}, {60, 60}}},
      {"no digits, empty, negative", line({{1, "x"}, {2, ""}, {3, "-4"}, {4, "7"}}), {{4, 7}}},
      {"atoi's prefix", line({{5, "12abc"}, {6, " 8"}}), {{10, 12}, {11, 8}}},
      {"the last four columns", line({{63, "1"}, {64, "2"}, {65, "3"}, {66, "4"}}),
       {{122, 1}, {125, 2}, {120, 3}, {121, 4}}},
      {"fields after the 66th", line({{66, "4"}, {67, "9"}, {68, "9"}}, 69), {{121, 4}}},
      {"a short line", {"1", "20", "0", "30"}, {{1, 20}, {3, 30}}},
      {"only a label", {"1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Row row = CaiManager::decodeDingDanRow(c.fields);
    // Fatal, because the loop below indexes both rows by the decoded row's size.
    ASSERT_EQ(row.size(), c.expected.size());
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i].caiId, c.expected[i].caiId) << i;
      EXPECT_EQ(row[i].gaiLv, c.expected[i].gaiLv) << i;
    }
  }
}

// Parsing and logging are separate matters: "-4" is a proper number and is dropped silently, while
// "12abc" is logged but still counts as 12. The limit itself, 10000, passes without a log line and
// 10001 is the first value to be cut and logged.
TEST_F(Cai, AFieldThatIsNotANumberOrTooBigIsLoggedAndWeightsAreHeldTo10000) {
  struct Case {
    const char* field;
    int weight;  // of column 5's id 10; 0: no entry
    const char* logged;  // a part of the log line, or null for none
  };
  const Case cases[] = {
      {"35", 35, nullptr},
      {"0", 0, nullptr},
      {"-4", 0, nullptr},
      {"", 0, nullptr},
      {"+7", 7, nullptr},
      {"10000", 10000, nullptr},
      {"-99999999999999999999", 0, nullptr},
      {"x", 0, "'x' is not a number, read as 0"},
      {"12abc", 12, "'12abc' is not a number, read as 12"},
      {" 8", 8, "' 8' is not a number, read as 8"},
      {"1.5", 1, "'1.5' is not a number, read as 1"},
      {"10001", 10000, "'10001' is out of range, read as 10000"},
      {"2147483647", 10000, "'2147483647' is out of range, read as 10000"},
      {"2147483648", 10000, "'2147483648' is out of range, read as 10000"},
      {"99999999999999999999999", 10000, "is out of range, read as 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("field '") + c.field + "'");
    std::vector<std::string> fields(67, "0");
    fields[0] = "label";
    fields[5] = c.field;
    // A fresh capture for each case, so the line count below covers this one decode.
    kvt::LogCapture logs;
    // The 7 is just the data line number that the log message has to repeat.
    const Row row = CaiManager::decodeDingDanRow(fields, 7);
    if (c.weight == 0) {
      EXPECT_TRUE(row.empty());
    } else {
      ASSERT_EQ(row.size(), 1u);
      EXPECT_EQ(row[0].caiId, 10);
      EXPECT_EQ(row[0].gaiLv, c.weight);
    }
    if (!c.logged) {
      // The streamed message is evaluated only when the check fails, and then at least one line
      // exists, so index 0 is valid.
      EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
      continue;
    }
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("PNG/cai.csv")) << logs.lines()[0];
    EXPECT_TRUE(logs.contains("data line 7, field 5")) << logs.lines()[0];
    EXPECT_TRUE(logs.contains(c.logged)) << logs.lines()[0];
  }
  // A line with many bad fields says so once, by its first.
  std::vector<std::string> fields(67, "?");
  // All 67 fields are "?", the label included, yet the message starts at field 1 and counts 66:
  // the label is not read as a weight.
  kvt::LogCapture logs;
  EXPECT_TRUE(CaiManager::decodeDingDanRow(fields, 3).empty());
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_TRUE(logs.contains("field 1 '?'")) << logs.lines()[0];
  EXPECT_TRUE(logs.contains("66 bad fields")) << logs.lines()[0];
  // The shipped file has nothing to tell.
  logs.clear();
  // The capture was cleared just before, so a match below can come only from this load and not
  // from the bad line above.
  CaiManager::getInstance()->loadData();
  EXPECT_FALSE(logs.contains("CaiManager"));
}

TEST_F(Cai, TheShippedFileGivesARowPerLevel) {
  CaiManager* cai = CaiManager::getInstance();
  // Fatal, since the checks below rely on a row for each of the levels 1 to 50.
  ASSERT_EQ(cai->dingDanGaiLvList.size(), 50u);
  choose(1);
  const Row first = cai->getDingDanCaiList();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].caiId, 1);
  EXPECT_EQ(first[0].gaiLv, 100);
  EXPECT_EQ(cai->getCaiChuXianDengJi(1), 1);
  // Every level's chef has something to make.
  for (int level = 1; level <= 50; ++level) {
    choose(level);
    EXPECT_FALSE(cai->getZhiZuoCaiList().empty()) << "level " << level;
  }
}

// Of the listed tiers of a family the smallest is made, whatever their order in the row: 23 and 21
// give 21, 114 and 112 give 112. The ids 120, 122 and 125 add nothing. The result runs by
// ascending id, so 11 precedes 21 although the row lists 21 first.
TEST_F(Cai, TheChefMakesEachListedFamilysSmallestTier) {
  setRows({{2, 1, 23, 21, 120, 122, 125, 11, 114, 112}, {121}});
  CaiManager* cai = CaiManager::getInstance();
  choose(1);
  EXPECT_EQ(cai->getZhiZuoCaiList(), (std::vector<int32_t>{1, 11, 21, 112}));
  // The level's own list, by contrast, keeps the row's order and includes the sauces, soup and
  // drink.
  EXPECT_EQ(cai->getGuanKaCaiList(), (std::vector<int32_t>{2, 1, 23, 21, 120, 122, 125, 11, 114, 112}));
  // Slot i takes entry i modulo the list.
  const int32_t slots[] = {1, 11, 21, 112, 1, 11};
  // Four dishes are listed, so slot 4 wraps to entry 0 (dish 1) and slot 5 to entry 1 (dish 11).
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cai->getZhiZuoCai(i), slots[i]) << "slot " << i;
  // A merge of two 21s needs 22 listed; of two 1s, 2.
  EXPECT_FALSE(cai->getIsGuanKaCai(22));
  // The row lists 2 itself, so merging two 1s is allowed; 22 is absent although both of its
  // neighbours are listed.
  EXPECT_TRUE(cai->getIsGuanKaCai(2));

  // Sauces alone: nothing for the chef, and no division by an empty list.
  choose(2);
  EXPECT_TRUE(cai->getZhiZuoCaiList().empty());
  // 0 is the id that means no dish.
  EXPECT_EQ(cai->getZhiZuoCai(0), 0);
  EXPECT_EQ(cai->getZhiZuoCai(7), 0);
}

TEST_F(Cai, ALevelWithoutARowOrdersNothing) {
  setRows({{1, 2}, {1, 10}});
  CaiManager* cai = CaiManager::getInstance();
  kvt::LogCapture log;
  // With two rows set, 3 is the first level past the end, 0 lies below the first row and 51 lies
  // beyond the shipped range too.
  for (int level : {3, 0, 51}) {
    SCOPED_TRACE("level " + std::to_string(level));
    choose(level);
    EXPECT_TRUE(cai->getDingDanCaiList().empty());
    EXPECT_TRUE(cai->getGuanKaCaiList().empty());
    EXPECT_FALSE(cai->getIsGuanKaCai(1));
    EXPECT_TRUE(cai->getZhiZuoCaiList().empty());
    EXPECT_EQ(cai->getZhiZuoCai(3), 0);
  }
  EXPECT_TRUE(log.contains("level 3 has no row"));
  // Level 3 was already reported in the loop, so asking for it again must leave the line count as
  // it is.
  const size_t lines = log.lines().size();
  choose(3);
  cai->getDingDanCaiList();
  EXPECT_EQ(log.lines().size(), lines) << "a missing row is logged once";

  // A frontier level past the file brings no news.
  for (GUANKA_TYPE& g : GuanKaManager::getInstance()->guanKaList) g.passed = g.id <= 2;
  // Levels 1 and 2 count as won, which makes level 3 the frontier, and it has no row to take news
  // from.
  cai->decodeJieSuoCai();
  EXPECT_TRUE(cai->jieSuoCaiList.empty());
}

// The first level of a dish is the lowest level whose row lists it: 3 is in rows 3 and 4 and gives
// 3. Dish 12 is in no row and gives 100, beyond all real levels.
TEST_F(Cai, FirstLevelOfADishAndTheNewsOfAFrontierLevel) {
  setRows({{1}, {1, 2}, {2, 10, 3}, {30, 10, 11, 3}});
  CaiManager* cai = CaiManager::getInstance();
  EXPECT_EQ(cai->getCaiChuXianDengJi(1), 1);
  EXPECT_EQ(cai->getCaiChuXianDengJi(3), 3);
  EXPECT_EQ(cai->getCaiChuXianDengJi(30), 4);
  EXPECT_EQ(cai->getCaiChuXianDengJi(12), 100);

  // Levels 1 and 2 won: level 3 is the frontier and brings 10 and 3.
  std::vector<GUANKA_TYPE>& levels = GuanKaManager::getInstance()->guanKaList;
  for (GUANKA_TYPE& g : levels) g.passed = g.id <= 2;
  // Row 3 is {2, 10, 3}. Dish 2 is left out because row 2 already had it, and the rest keep the
  // row's order.
  cai->decodeJieSuoCai();
  EXPECT_EQ(cai->jieSuoCaiList, (std::vector<int32_t>{10, 3}));
  // The list grows until the menu clears it; a second pass over the same
  // frontier adds nothing twice.
  cai->decodeJieSuoCai();
  // Index 2 is level 3, so the frontier moves to level 4. Of its row {30, 10, 11, 3}, 30 and 11
  // are new and get appended; 10 and 3 came with level 3.
  levels[2].passed = true;
  cai->decodeJieSuoCai();
  EXPECT_EQ(cai->jieSuoCaiList, (std::vector<int32_t>{10, 3, 30, 11}));
}

// Each band is tested on both sides of its cutoffs. For level 5 (5 | 9), a draw of 4 gives k = 5
// and one item, 5 gives k = 6 and two, 8 gives k = 9 and still two, and 9 gives k = 10 and three.
TEST_F(Cai, ItemsPerOrderAtTheBandBoundaries) {
  struct Case {
    int level;
    int rand;
    int items;
  };
  // k = rand % 10 + 1 in the middle bands.
  const Case cases[] = {
      {1, 0, 1},   {1, 1, 2},   {4, 10, 1},  {4, 11, 2},                              // rand % 2 + 1
      {5, 4, 1},   {5, 5, 2},   {5, 8, 2},   {5, 9, 3},   {14, 4, 1},  {14, 19, 3},  // 5 | 9
      {15, 2, 1},  {15, 3, 2},  {15, 6, 2},  {15, 7, 3},  {24, 2, 1},  {24, 7, 3},   // 3 | 7
      {25, 1, 1},  {25, 2, 2},  {25, 6, 2},  {25, 7, 3},  {35, 1, 1},  {35, 12, 2},  // 2 | 7
      {36, 0, 1},  {36, 1, 2},  {36, 6, 2},  {36, 7, 3},  {40, 10, 1}, {40, 17, 3},  // 1 | 7
      {41, 6, 2},  {41, 7, 3},  {44, 16, 2}, {44, 9, 3},                             // >= 7
      {45, 5, 2},  {45, 6, 3},  {48, 15, 2}, {48, 26, 3},                            // >= 6
      {49, 0, 2},  {49, 1, 3},  {50, 10, 2}, {50, 11, 3},                            // rand % 2 + 2
  };
  CaiManager* cai = CaiManager::getInstance();
  for (const Case& c : cases) {
    choose(c.level);
    int draws = 0;
    // The lambda refers to this iteration's `c` and `draws`, so it is replaced for each case and
    // reset in TearDown.
    GameRand::setSource([&] {
      ++draws;
      return c.rand;
    });
    EXPECT_EQ(cai->getGuanKaDianCaiNum(), c.items) << "level " << c.level << ", rand " << c.rand;
    // The source repeats the same number, so an extra draw would not alter the result; only the
    // counter reveals it.
    EXPECT_EQ(draws, 1) << "level " << c.level;
  }
}

TEST_F(Cai, EveryPictureOfAnItemIsInTheContentPack) {
  CaiManager* cai = CaiManager::getInstance();
  int pictures = 0;
  for (int level = 1; level <= 3; ++level) {
    // The pictures of 123 to 125 depend on these two upgrades, so the ids are walked once per
    // level to reach their variants.
    for (const char* name : {"weizengtang", "yinliao"}) setShengJi(name, level);
    for (int id = 1; id <= 125; ++id) {
      const std::string image = cai->getCaiImage(id);
      if (image.empty()) continue;
      ++pictures;
      EXPECT_TRUE(std::filesystem::exists(std::string(KVT_ASSET_DIR) + "/" + image)) << image;
    }
  }
  // Guards against a vacuous pass, since ids with an empty name are skipped above. Each of the
  // three walks must find 67 pictures; the 5 are 120, 121, 123, 124 and 125, as 122 has none.
  EXPECT_EQ(pictures, 3 * (62 + 5));
}

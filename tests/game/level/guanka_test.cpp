// The level catalogue: the table, lookups, the frontier level, and what a
// first and a repeat win change and save.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "kvt/io/Settings.h"
#include "level/CaiManager.h"
#include "level/GuanKaManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/RenWuManager.h"
#include "progression/ZhengJieManager.h"
#include "shell/LocalManager.h"
#include "support/game/GameHarness.h"

using kvt::Settings;
using kvt_test::GameHarness;

namespace {

GuanKaManager* guanKa() { return GuanKaManager::getInstance(); }
Settings& store() { return Settings::getInstance(); }

// Ids start at 1 and the list at 0. This reads the count in memory, while other checks read the
// saved value from the store.
int chengJiuNum(int id) { return ChengJiuManager::getInstance()->chengJiuList[static_cast<size_t>(id - 1)].num; }

// The items of `level` that no earlier level of the shipped file orders.
std::vector<int32_t> brought(int level) {
  // Works out the expected news independently of the manager, from the loaded rows. It therefore
  // needs a booted game and a level from 1 to 50.
  const auto& rows = CaiManager::getInstance()->dingDanGaiLvList;
  std::vector<int32_t> out;
  for (const CAI_DINGDAN_GAILV_STYLE& e : rows[static_cast<size_t>(level - 1)]) {
    bool earlier = false;
    // Rows 0 to level - 2 are the earlier levels: for level 11, rows 0 to 9. At level 1 the loop
    // does not run and the whole row counts as new.
    for (int r = 0; r < level - 1; ++r)
      for (const CAI_DINGDAN_GAILV_STYLE& f : rows[static_cast<size_t>(r)]) earlier = earlier || f.caiId == e.caiId;
    // Keeps row order, so the result can be compared directly with the manager's list of news.
    if (!earlier) out.push_back(e.caiId);
  }
  return out;
}

// The game booted on a store whose levels 1..`passed` are won; tasks 2, 7
// and 12 are the current set.
class Wins : public ::testing::Test {
 protected:
  void boot(int passed, int chapters) {
    // The wins and the chapter go into the store before the boot, because the managers take their
    // starting state from it. The key for level 9 is "guanka9_open".
    for (int id = 1; id <= passed; ++id) h.storeBool(LocalManager::key("guanka", id, "_open"), true);
    h.storeInt("max_zhangjie", chapters);
    ASSERT_TRUE(h.boot());
    ASSERT_EQ(CaiManager::getInstance()->dingDanGaiLvList.size(), 50u);
    // Fixes the task set and zeroes its counts, so that a win's effect on tasks can be stated
    // exactly: task 2 counts, task 1 does not.
    for (RENWU_TYPE& r : RenWuManager::getInstance()->renWuList) {
      r.num = 0;
      r.shuaxin = r.id == 2 || r.id == 7 || r.id == 12;
    }
  }
  GameHarness h;
};

}  // namespace

// Uses the plain manager without booting the game. The table is complete as soon as the instance
// exists, with no level won.
TEST(GuanKaCatalogue, FiftyLevelsAndTheirLookups) {
  const std::vector<GUANKA_TYPE>& levels = guanKa()->guanKaList;
  ASSERT_EQ(levels.size(), 50u);
  int byCustomers = 0, withCondition = 0, firstCondition = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const GUANKA_TYPE& g = levels[i];
    // The id is the index plus one. Other tests rely on this when they reach a level by position.
    EXPECT_EQ(g.id, static_cast<int>(i) + 1);
    EXPECT_FALSE(g.passed);
    EXPECT_TRUE(g.limitKey == "zong_ren" || g.limitKey == "zong_shijian") << g.id;
    static const std::set<std::string> goals = {"guoguan_ren", "guoguan_jinbi", "guoguan_liaoli", "guoguan_zan"};
    EXPECT_EQ(goals.count(g.goalKey), 1u) << g.id;
    if (g.limitKey == "zong_ren") ++byCustomers;
    if (g.conditionKey == "tiaojian_likai") {
      ++withCondition;
      // Zero is no level's id, so it can mean "not found yet", and only the first match is kept.
      if (!firstCondition) firstCondition = g.id;
    } else {
      EXPECT_EQ(g.conditionKey, "") << g.id;
    }
  }
  // The other 18 levels are limited by time; the check above allows no third kind.
  EXPECT_EQ(byCustomers, 32);
  EXPECT_EQ(withCondition, 19);
  EXPECT_EQ(firstCondition, 22);

  const GUANKA_TYPE l43 = guanKa()->getGuanKa(43);
  EXPECT_EQ(l43.id, 43);
  EXPECT_EQ(l43.limitKey, "zong_shijian");
  EXPECT_EQ(l43.limit, 80);
  EXPECT_EQ(l43.goalKey, "guoguan_jinbi");
  EXPECT_EQ(l43.goal, 3000);  // not the 5000 its words say
  EXPECT_EQ(l43.conditionKey, "tiaojian_likai");
  // Just below the table, just above it, and negative: each gives an empty record with id 0, which
  // is how a caller can tell that nothing was found.
  for (int id : {0, 51, -1}) {
    const GUANKA_TYPE none = guanKa()->getGuanKa(id);
    EXPECT_EQ(none.id, 0);
    EXPECT_TRUE(none.text.empty() && none.limitKey.empty() && none.goalKey.empty() && none.conditionKey.empty());
    EXPECT_EQ(none.limit, 0);
    EXPECT_EQ(none.goal, 0);
  }
  // A copy: changing it leaves the table alone.
  GUANKA_TYPE copy = guanKa()->getGuanKa(5);
  copy.passed = true;
  EXPECT_FALSE(guanKa()->getGuanKa(5).passed);
}

// The designed table, row by row: a changed limit, goal or condition of any
// one level must show.
TEST(GuanKaCatalogue, EveryRecordHoldsItsDesignedValues) {
  struct Row {
    int id;
    const char* text;
    const char* limitKey;
    int limit;
    const char* goalKey;
    int goal;
    const char* conditionKey;
  };
  // Words and numbers are separate fields and each is compared with its own column. The numbers
  // are not taken from the words: level 30 holds 14 where its text says 16.
  const Row rows[] = {
      {1, "接待2名关卡", "zong_ren", 2, "guoguan_ren", 2, ""},
      {2, "3名客人数量限制，赚取20金币", "zong_ren", 3, "guoguan_jinbi", 20, ""},
      {3, "30秒时间内赚取40金币", "zong_shijian", 30, "guoguan_jinbi", 40, ""},
      {4, "5名客人限制，获得8个赞", "zong_ren", 5, "guoguan_zan", 8, ""},
      {5, "6名客人限制，赚取60金币", "zong_ren", 6, "guoguan_jinbi", 60, ""},
      {6, "8名客人限制，卖出8份寿司", "zong_ren", 8, "guoguan_liaoli", 8, ""},
      {7, "50秒时间内，获得10个赞", "zong_shijian", 50, "guoguan_zan", 10, ""},
      {8, "10人限制内赚取100金币", "zong_ren", 10, "guoguan_jinbi", 100, ""},
      {9, "60秒时间内卖出10份料理", "zong_shijian", 60, "guoguan_liaoli", 10, ""},
      {10, "12名顾客限制，卖出16份料理", "zong_ren", 12, "guoguan_liaoli", 16, ""},
      {11, "10名顾客限制，服务8名顾客", "zong_ren", 10, "guoguan_ren", 8, ""},
      {12, "80秒时间内卖出13份料理", "zong_shijian", 80, "guoguan_liaoli", 13, ""},
      {13, "12名客人限制，赚取180金币", "zong_ren", 12, "guoguan_jinbi", 180, ""},
      {14, "14名客人限制，售出16份料理", "zong_ren", 14, "guoguan_liaoli", 16, ""},
      {15, "14名客人限制，赚取200金币", "zong_ren", 14, "guoguan_jinbi", 200, ""},
      {16, "14名客人限制，获得20个赞", "zong_ren", 14, "guoguan_zan", 20, ""},
      {17, "90秒时间内，赚取240金币", "zong_shijian", 90, "guoguan_jinbi", 240, ""},
      {18, "16名顾客限制，卖出20份料理", "zong_ren", 16, "guoguan_liaoli", 20, ""},
      {19, "17名顾客限制，赚取400金币", "zong_ren", 17, "guoguan_jinbi", 400, ""},
      {20, "100时间内，获得18个赞", "zong_shijian", 100, "guoguan_zan", 18, ""},
      {21, "10名客人限制，成功接待8名", "zong_ren", 10, "guoguan_ren", 8, ""},
      {22, "90时间限制内，成功接待10名顾客", "zong_shijian", 90, "guoguan_ren", 10, "tiaojian_likai"},
      {23, "14名顾客限制，赚取600金币", "zong_ren", 14, "guoguan_jinbi", 600, ""},
      {24, "15名顾客限制，获得22个赞", "zong_ren", 15, "guoguan_zan", 22, ""},
      {25, "90时间限制内，接待8名顾客", "zong_shijian", 90, "guoguan_ren", 8, "tiaojian_likai"},
      {26, "限制100秒时间内，完成10名顾客的需求", "zong_shijian", 100, "guoguan_ren", 10, "tiaojian_likai"},
      {27, "限制100秒时间内，赚取900金币", "zong_shijian", 100, "guoguan_jinbi", 900, ""},
      {28, "16名顾客限制内，卖出22份料理", "zong_ren", 16, "guoguan_liaoli", 22, ""},
      {29, "100秒时间内获得20个赞", "zong_shijian", 100, "guoguan_zan", 20, "tiaojian_likai"},
      {30, "16人限制，保持心情不低于1心接待所有客人", "zong_ren", 14, "guoguan_ren", 14, "tiaojian_likai"},
      {31, "10名顾客限制，获得14个赞", "zong_ren", 10, "guoguan_zan", 14, ""},
      {32, "90秒时间内售出15份料理", "zong_shijian", 90, "guoguan_liaoli", 15, ""},
      {33, "14人限制，售出20份料理", "zong_ren", 14, "guoguan_liaoli", 20, ""},
      {34, "100秒时间内赚取2500金币", "zong_shijian", 100, "guoguan_jinbi", 2500, "tiaojian_likai"},
      {35, "14名顾客限制，获得20个赞，不能有客人未完成订单离开", "zong_ren", 14, "guoguan_zan", 20, "tiaojian_likai"},
      {36, "10名顾客限制，赚取3000金币，不能出现上菜错误", "zong_ren", 10, "guoguan_jinbi", 3000, ""},
      {37, "10名顾客限制，卖出20份料理，不能有客人未完成订单离开", "zong_ren", 10, "guoguan_liaoli", 20, "tiaojian_likai"},
      {38, "110时间内，接待14名顾客，不能出现上菜错误", "zong_shijian", 110, "guoguan_ren", 14, ""},
      {39, "14名顾客限制，卖出22份料理，客人心情不能低于1心", "zong_ren", 14, "guoguan_liaoli", 22, "tiaojian_likai"},
      {40, "200秒时间内完成15名顾客需求，卖出26份料理", "zong_ren", 15, "guoguan_liaoli", 26, ""},
      {41, "10名顾客限制，赚取2000金币，不能上错料理", "zong_ren", 10, "guoguan_jinbi", 2000, "tiaojian_likai"},
      {42, "16名顾客限制，卖出30份料理，不能上错料理", "zong_ren", 16, "guoguan_liaoli", 30, "tiaojian_likai"},
      {43, "80秒时间内赚取5000金币，不能上错料理", "zong_shijian", 80, "guoguan_jinbi", 3000, "tiaojian_likai"},
      {44, "14名顾客限制，获得24个赞，不能上错料理，客人心情不能低于1心", "zong_ren", 14, "guoguan_zan", 24, "tiaojian_likai"},
      {45, "14名顾客限制，卖出30分料理，不能上错料理，客人心情不能低于1心", "zong_ren", 14, "guoguan_liaoli", 30, "tiaojian_likai"},
      {46, "100秒时间内，获得20个赞，不能上错料理", "zong_shijian", 100, "guoguan_zan", 20, "tiaojian_likai"},
      {47, "10名顾客限制，卖出22份料理，不能上错料理，客人心情不能低于1心", "zong_ren", 10, "guoguan_liaoli", 22, "tiaojian_likai"},
      {48, "14名顾客限制，获得26个赞，不能上错料理，客人心情不能低于1心", "zong_ren", 14, "guoguan_zan", 26, "tiaojian_likai"},
      {49, "120秒时间内，赚取10000金币，不能上错料理", "zong_shijian", 120, "guoguan_jinbi", 10000, "tiaojian_likai"},
      {50, "120秒时间内，获得30个赞，不能上错料理", "zong_shijian", 120, "guoguan_zan", 30, "tiaojian_likai"},
  };
  const std::vector<GUANKA_TYPE>& levels = guanKa()->guanKaList;
  // Fatal, since the loop indexes the manager's table by the length of this one.
  ASSERT_EQ(levels.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    const GUANKA_TYPE& g = levels[i];
    SCOPED_TRACE("level " + std::to_string(r.id));
    EXPECT_EQ(g.id, r.id);
    EXPECT_EQ(g.text, r.text);
    EXPECT_FALSE(g.passed);
    EXPECT_EQ(g.limitKey, r.limitKey);
    EXPECT_EQ(g.limit, r.limit);
    EXPECT_EQ(g.goalKey, r.goalKey);
    EXPECT_EQ(g.goal, r.goal);
    EXPECT_EQ(g.conditionKey, r.conditionKey);
  }
}

TEST(GuanKaCatalogue, TheFrontierIsTheLowestLevelNotWon) {
  struct Case {
    const char* what;
    std::vector<int> passed;
    int frontier;
  };
  std::vector<int> upTo9, upTo49, all, gap;
  for (int id = 1; id <= 50; ++id) {
    if (id <= 9) upTo9.push_back(id);
    if (id <= 49) upTo49.push_back(id);
    all.push_back(id);
    if (id != 17) gap.push_back(id);
  }
  // The lowest level not won decides, however many later ones are: with all but 17 won it is 17,
  // and with only 2 and 3 won it is 1. When nothing is left, the last level, 50, stays the
  // frontier.
  const Case cases[] = {
      {"none won", {}, 1},
      {"1-9 won", upTo9, 10},
      {"1-49 won", upTo49, 50},
      {"all won", all, 50},
      {"all but 17", gap, 17},
      {"later levels only", {2, 3}, 1},
  };
  for (const Case& c : cases) {
    // Sets the flag of every level, false as well as true, so no win carries over from the case
    // before.
    for (GUANKA_TYPE& g : guanKa()->guanKaList)
      g.passed = std::find(c.passed.begin(), c.passed.end(), g.id) != c.passed.end();
    EXPECT_EQ(guanKa()->getTongGuanGuanKa().id, c.frontier) << c.what;
  }
  std::vector<GUANKA_TYPE> kept;
  // Swapping takes the table out of the shared manager without copying it. The second swap below
  // must follow, or later users of the instance would find no levels.
  kept.swap(guanKa()->guanKaList);
  EXPECT_EQ(guanKa()->getTongGuanGuanKa().id, 0) << "an empty table";
  kept.swap(guanKa()->guanKaList);
}

TEST_F(Wins, Level10FirstWinOpensChapter2AndARepeatOnlyCountsAgain) {
  boot(9, 1);
  // Taken before the win, and required to be non-empty; otherwise the comparison of the news could
  // pass with two empty lists.
  const std::vector<int32_t> news = brought(11);
  ASSERT_FALSE(news.empty()) << "the shipped level 11 brings no dish";

  guanKa()->changeGuanKa(10);
  EXPECT_TRUE(guanKa()->getGuanKa(10).passed);
  EXPECT_TRUE(store().getBoolForKey("guanka10_open", false));
  EXPECT_TRUE(store().getBoolForKey("guanka9_open", false)) << "every flag is rewritten";
  EXPECT_TRUE(guanKa()->getIsNewGuanKa());
  EXPECT_FALSE(guanKa()->getIsTongGuan());
  // Level 10 was the only gap below 11, so winning it moves the frontier on by one.
  EXPECT_EQ(guanKa()->getTongGuanGuanKa().id, 11);
  EXPECT_EQ(CaiManager::getInstance()->jieSuoCaiList, news);
  ZhengJieManager* zhangJie = ZhengJieManager::getInstance();
  EXPECT_EQ(zhangJie->getZhangJie(), 2);
  EXPECT_TRUE(zhangJie->getIsZhangJieNew());
  EXPECT_EQ(store().getIntegerForKey("max_zhangjie", 0), 2);
  // The default of -1 tells a key that was never written from a saved zero. Achievement 1 counts
  // the level win; 2 to 6 are the chapter ones, and opening a chapter adds one to each.
  for (int id = 1; id <= 6; ++id) EXPECT_EQ(store().getIntegerForKey(LocalManager::key("chengjiu", id, "_num"), -1), 1) << id;
  EXPECT_EQ(store().getIntegerForKey("renwu2_num", -1), 1);
  // A saved 0, not the default: tasks outside the current set are written too, but do not count.
  EXPECT_EQ(store().getIntegerForKey("renwu1_num", -1), 0) << "not in the set";

  // The chapter screen has looked; the level is won again.
  guanKa()->setIsNewGuanKa(false);
  // These flags and the list stay as they are until their reader clears them. Without this reset,
  // the values left by the first win would hide whether the repeat sets them again.
  zhangJie->setIsZhangJieNew(false);
  CaiManager::getInstance()->jieSuoCaiList.clear();
  guanKa()->changeGuanKa(10);
  EXPECT_FALSE(guanKa()->getIsNewGuanKa());
  EXPECT_FALSE(zhangJie->getIsZhangJieNew());
  EXPECT_TRUE(CaiManager::getInstance()->jieSuoCaiList.empty());
  EXPECT_EQ(store().getIntegerForKey("max_zhangjie", 0), 2);
  EXPECT_EQ(chengJiuNum(2), 1) << "no chapter achievement on a repeat";
  EXPECT_EQ(chengJiuNum(1), 1) << "achievement 1 was reached at 1";
  // Unlike the achievements above, the task counts every win: one from the first and one from the
  // repeat.
  EXPECT_EQ(store().getIntegerForKey("renwu2_num", -1), 2);
}

TEST_F(Wins, Level50FirstWinSetsAllClearAndReportsTheLastChapter) {
  boot(48, 5);
  guanKa()->changeGuanKa(49);
  // A copy, because the manager's own list may change with the next win and is compared with this
  // state later.
  const std::vector<int32_t> news = CaiManager::getInstance()->jieSuoCaiList;
  EXPECT_EQ(news, brought(50));

  // Winning level 49 raised this flag as well. It is lowered so that the check below shows the
  // effect of level 50 alone.
  guanKa()->setIsNewGuanKa(false);
  guanKa()->changeGuanKa(50);
  EXPECT_TRUE(store().getBoolForKey("guanka50_open", false));
  EXPECT_TRUE(guanKa()->getIsNewGuanKa());
  // All-clear comes with the first win of the last level; the win of level 10 in the test above
  // leaves it false.
  EXPECT_TRUE(guanKa()->getIsTongGuan());
  EXPECT_EQ(guanKa()->getTongGuanGuanKa().id, 50);
  // Level 50 stays the frontier, so its news are collected again: once.
  EXPECT_EQ(CaiManager::getInstance()->jieSuoCaiList, news);
  // addZhangJie(6): the chapter achievements, no new chapter.
  ZhengJieManager* zhangJie = ZhengJieManager::getInstance();
  EXPECT_EQ(zhangJie->getZhangJie(), 5);
  EXPECT_FALSE(zhangJie->getIsZhangJieNew());
  // Still 1 after two wins in this test: level 49 ends no chapter, so only level 50 counted here.
  for (int id = 2; id <= 6; ++id) EXPECT_EQ(store().getIntegerForKey(LocalManager::key("chengjiu", id, "_num"), -1), 1) << id;

  // Both flags are lowered again, so the second win of level 50 would be seen if it raised either.
  guanKa()->setIsNewGuanKa(false);
  guanKa()->setIsTongGuan(false);
  guanKa()->changeGuanKa(50);
  EXPECT_FALSE(guanKa()->getIsNewGuanKa());
  EXPECT_FALSE(guanKa()->getIsTongGuan());
  EXPECT_EQ(chengJiuNum(2), 1);
  // The frontier is still level 50, and its news must not be added a second time.
  EXPECT_EQ(CaiManager::getInstance()->jieSuoCaiList, news);
}

TEST_F(Wins, AnUnknownLevelStillCountsTheWin) {
  boot(0, 1);
  // The table ends at 50, so 77 finds no record. The checks below split the work of a win:
  // achievement 1 and the current task count it without a record, while the new-level flag, the
  // news, level 1's saved flag and the chapter stay as they were.
  guanKa()->changeGuanKa(77);
  EXPECT_EQ(store().getIntegerForKey("chengjiu1_num", -1), 1);
  EXPECT_EQ(store().getIntegerForKey("renwu2_num", -1), 1);
  EXPECT_FALSE(guanKa()->getIsNewGuanKa());
  EXPECT_TRUE(CaiManager::getInstance()->jieSuoCaiList.empty());
  EXPECT_FALSE(store().getBoolForKey("guanka1_open", false));
  EXPECT_EQ(ZhengJieManager::getInstance()->getZhangJie(), 1);
}

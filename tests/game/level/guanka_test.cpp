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

int chengJiuNum(int id) { return ChengJiuManager::getInstance()->chengJiuList[static_cast<size_t>(id - 1)].num; }

// The items of `level` that no earlier level of the shipped file orders.
std::vector<int32_t> brought(int level) {
  const auto& rows = CaiManager::getInstance()->dingDanGaiLvList;
  std::vector<int32_t> out;
  for (const CAI_DINGDAN_GAILV_STYLE& e : rows[static_cast<size_t>(level - 1)]) {
    bool earlier = false;
    for (int r = 0; r < level - 1; ++r)
      for (const CAI_DINGDAN_GAILV_STYLE& f : rows[static_cast<size_t>(r)]) earlier = earlier || f.caiId == e.caiId;
    if (!earlier) out.push_back(e.caiId);
  }
  return out;
}

// The game booted on a store whose levels 1..`passed` are won; tasks 2, 7
// and 12 are the current set.
class Wins : public ::testing::Test {
 protected:
  void boot(int passed, int chapters) {
    for (int id = 1; id <= passed; ++id) h.storeBool(LocalManager::key("guanka", id, "_open"), true);
    h.storeInt("max_zhangjie", chapters);
    ASSERT_TRUE(h.boot());
    ASSERT_EQ(CaiManager::getInstance()->dingDanGaiLvList.size(), 50u);
    for (RENWU_TYPE& r : RenWuManager::getInstance()->renWuList) {
      r.num = 0;
      r.shuaxin = r.id == 2 || r.id == 7 || r.id == 12;
    }
  }
  GameHarness h;
};

}  // namespace

TEST(GuanKaCatalogue, FiftyLevelsAndTheirLookups) {
  const std::vector<GUANKA_TYPE>& levels = guanKa()->guanKaList;
  ASSERT_EQ(levels.size(), 50u);
  int byCustomers = 0, withCondition = 0, firstCondition = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const GUANKA_TYPE& g = levels[i];
    EXPECT_EQ(g.id, static_cast<int>(i) + 1);
    EXPECT_FALSE(g.passed);
    EXPECT_TRUE(g.limitKey == "zong_ren" || g.limitKey == "zong_shijian") << g.id;
    static const std::set<std::string> goals = {"guoguan_ren", "guoguan_jinbi", "guoguan_liaoli", "guoguan_zan"};
    EXPECT_EQ(goals.count(g.goalKey), 1u) << g.id;
    if (g.limitKey == "zong_ren") ++byCustomers;
    if (g.conditionKey == "tiaojian_likai") {
      ++withCondition;
      if (!firstCondition) firstCondition = g.id;
    } else {
      EXPECT_EQ(g.conditionKey, "") << g.id;
    }
  }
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
  const Case cases[] = {
      {"none won", {}, 1},
      {"1-9 won", upTo9, 10},
      {"1-49 won", upTo49, 50},
      {"all won", all, 50},
      {"all but 17", gap, 17},
      {"later levels only", {2, 3}, 1},
  };
  for (const Case& c : cases) {
    for (GUANKA_TYPE& g : guanKa()->guanKaList)
      g.passed = std::find(c.passed.begin(), c.passed.end(), g.id) != c.passed.end();
    EXPECT_EQ(guanKa()->getTongGuanGuanKa().id, c.frontier) << c.what;
  }
  std::vector<GUANKA_TYPE> kept;
  kept.swap(guanKa()->guanKaList);
  EXPECT_EQ(guanKa()->getTongGuanGuanKa().id, 0) << "an empty table";
  kept.swap(guanKa()->guanKaList);
}

TEST_F(Wins, Level10FirstWinOpensChapter2AndARepeatOnlyCountsAgain) {
  boot(9, 1);
  const std::vector<int32_t> news = brought(11);
  ASSERT_FALSE(news.empty()) << "the shipped level 11 brings no dish";

  guanKa()->changeGuanKa(10);
  EXPECT_TRUE(guanKa()->getGuanKa(10).passed);
  EXPECT_TRUE(store().getBoolForKey("guanka10_open", false));
  EXPECT_TRUE(store().getBoolForKey("guanka9_open", false)) << "every flag is rewritten";
  EXPECT_TRUE(guanKa()->getIsNewGuanKa());
  EXPECT_FALSE(guanKa()->getIsTongGuan());
  EXPECT_EQ(guanKa()->getTongGuanGuanKa().id, 11);
  EXPECT_EQ(CaiManager::getInstance()->jieSuoCaiList, news);
  ZhengJieManager* zhangJie = ZhengJieManager::getInstance();
  EXPECT_EQ(zhangJie->getZhangJie(), 2);
  EXPECT_TRUE(zhangJie->getIsZhangJieNew());
  EXPECT_EQ(store().getIntegerForKey("max_zhangjie", 0), 2);
  for (int id = 1; id <= 6; ++id) EXPECT_EQ(store().getIntegerForKey(LocalManager::key("chengjiu", id, "_num"), -1), 1) << id;
  EXPECT_EQ(store().getIntegerForKey("renwu2_num", -1), 1);
  EXPECT_EQ(store().getIntegerForKey("renwu1_num", -1), 0) << "not in the set";

  // The chapter screen has looked; the level is won again.
  guanKa()->setIsNewGuanKa(false);
  zhangJie->setIsZhangJieNew(false);
  CaiManager::getInstance()->jieSuoCaiList.clear();
  guanKa()->changeGuanKa(10);
  EXPECT_FALSE(guanKa()->getIsNewGuanKa());
  EXPECT_FALSE(zhangJie->getIsZhangJieNew());
  EXPECT_TRUE(CaiManager::getInstance()->jieSuoCaiList.empty());
  EXPECT_EQ(store().getIntegerForKey("max_zhangjie", 0), 2);
  EXPECT_EQ(chengJiuNum(2), 1) << "no chapter achievement on a repeat";
  EXPECT_EQ(chengJiuNum(1), 1) << "achievement 1 was reached at 1";
  EXPECT_EQ(store().getIntegerForKey("renwu2_num", -1), 2);
}

TEST_F(Wins, Level50FirstWinSetsAllClearAndReportsTheLastChapter) {
  boot(48, 5);
  guanKa()->changeGuanKa(49);
  const std::vector<int32_t> news = CaiManager::getInstance()->jieSuoCaiList;
  EXPECT_EQ(news, brought(50));

  guanKa()->setIsNewGuanKa(false);
  guanKa()->changeGuanKa(50);
  EXPECT_TRUE(store().getBoolForKey("guanka50_open", false));
  EXPECT_TRUE(guanKa()->getIsNewGuanKa());
  EXPECT_TRUE(guanKa()->getIsTongGuan());
  EXPECT_EQ(guanKa()->getTongGuanGuanKa().id, 50);
  // Level 50 stays the frontier, so its news are collected again: once.
  EXPECT_EQ(CaiManager::getInstance()->jieSuoCaiList, news);
  // addZhangJie(6): the chapter achievements, no new chapter.
  ZhengJieManager* zhangJie = ZhengJieManager::getInstance();
  EXPECT_EQ(zhangJie->getZhangJie(), 5);
  EXPECT_FALSE(zhangJie->getIsZhangJieNew());
  for (int id = 2; id <= 6; ++id) EXPECT_EQ(store().getIntegerForKey(LocalManager::key("chengjiu", id, "_num"), -1), 1) << id;

  guanKa()->setIsNewGuanKa(false);
  guanKa()->setIsTongGuan(false);
  guanKa()->changeGuanKa(50);
  EXPECT_FALSE(guanKa()->getIsNewGuanKa());
  EXPECT_FALSE(guanKa()->getIsTongGuan());
  EXPECT_EQ(chengJiuNum(2), 1);
  EXPECT_EQ(CaiManager::getInstance()->jieSuoCaiList, news);
}

TEST_F(Wins, AnUnknownLevelStillCountsTheWin) {
  boot(0, 1);
  guanKa()->changeGuanKa(77);
  EXPECT_EQ(store().getIntegerForKey("chengjiu1_num", -1), 1);
  EXPECT_EQ(store().getIntegerForKey("renwu2_num", -1), 1);
  EXPECT_FALSE(guanKa()->getIsNewGuanKa());
  EXPECT_TRUE(CaiManager::getInstance()->jieSuoCaiList.empty());
  EXPECT_FALSE(store().getBoolForKey("guanka1_open", false));
  EXPECT_EQ(ZhengJieManager::getInstance()->getZhangJie(), 1);
}

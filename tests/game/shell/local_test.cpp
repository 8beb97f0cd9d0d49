// The saved state: what a first start loads, the spelling and type of every
// key, whole-group writes, a store carried from one process to the next, and
// saved values brought back into range as they are loaded.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/Settings.h"
#include "level/GuanKaManager.h"
#include "platform/CollectionManager.h"
#include "platform/DailyManager.h"
#include "platform/LanguageManager.h"
#include "platform/TrophyManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/PiFuManager.h"
#include "progression/RenWuManager.h"
#include "progression/ShengJiManager.h"
#include "progression/XinXiManager.h"
#include "progression/ZhengJieManager.h"
#include "shell/LocalManager.h"
#include "shell/SoundManager.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

Settings& store() { return Settings::getInstance(); }

// A key is present when two different defaults read the same value.
bool hasInt(const std::string& key) { return store().getIntegerForKey(key, -1) == store().getIntegerForKey(key, -2); }
// False and true are the only two defaults a flag can have, so an absent key answers differently
// to the two reads and a stored one answers the same. The integer form works alike: a stored -1
// still counts as present, because both reads return -1, while an absent key gives -1 and then -2.
bool hasBool(const std::string& key) { return store().getBoolForKey(key, false) == store().getBoolForKey(key, true); }

// Only used to build the expected keys of the upgrade group: "tuopan" becomes "shengjituopan_num".
// The names must match the row names in shengJiList, since the writer's keys are checked against
// them.
const char* const kShengJiNames[] = {"zhizuoxiaolv", "guidao_zhangjie1", "guidao_zhangjie2", "guidao_zhangjie3",
                                     "guidao_zhangjie4", "guidao_zhangjie5", "jiemojiang", "shalajiang",
                                     "weizengtang", "yinliao", "tuopan"};

// Finds the row by name and returns a reference into the live list, so a test can both read a
// level and change it in place before calling a writer.
SHENGJI_TYPE& shengJi(const std::string& name) {
  for (SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
    if (row.name == name) return row;
  ADD_FAILURE() << "no upgrade " << name;
  // An unknown name records a failure and then hands out this dummy row, so the caller can finish
  // its expression. It is static because the returned reference has to outlive the call.
  static SHENGJI_TYPE none;
  return none;
}

// Collects the ids whose shuaxin flag is set. The set keeps them in ascending order, which
// oneTaskPerGroup relies on when it walks them.
std::set<int> activeTasks() {
  std::set<int> ids;
  for (const RENWU_TYPE& r : RenWuManager::getInstance()->renWuList)
    if (r.shuaxin) ids.insert(r.id);
  return ids;
}

// Every tutorial besides the main one finished.
void finishSideTutorials(XinShouManager* x) {
  // Each final index sits just below the first index of the next tutorial: 35 before 36, 41 before
  // 42, 44 before 45. All eight differ, so two swapped keys would show in the store. Both callers
  // follow this with writeLocal_XinShou2, which stores the eight as one group.
  x->setRenWuXinShouIndex(35);
  x->setPiFuXinShouIndex(41);
  x->setTiaoJianXinShouIndex(44);
  x->setDiErZhangXinShouIndex(47);
  x->setZanTingXinShouIndex(50);
  x->setZhuTangXinShouIndex(53);
  x->setYinLiaoXinShouIndex(56);
  x->setJieMoJiangXinShouIndex(59);
}

// One active task in each of the groups 1-5, 6-10, 11-15.
bool oneTaskPerGroup(const std::set<int>& ids) {
  // Must come first: with exactly three ids the two increments below stay inside the set.
  if (ids.size() != 3) return false;
  auto it = ids.begin();
  // Relies on ascending order and on && running left to right, as each ++it moves on to the next
  // group. {2, 7, 14} passes; {1, 2, 12} fails at the second id, because 2 is below 6.
  return *it >= 1 && *it <= 5 && *++it >= 6 && *it <= 10 && *++it >= 11 && *it <= 15;
}

// A store of its own, without a booted game: the writers only need the
// managers and the store.
class SavedKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvt-local-XXXXXX").string();
    // mkdtemp overwrites the X characters in place with a unique suffix, so it needs the string's
    // own writable buffer, and the folder name is only known after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    ASSERT_TRUE(store().open(_dir + "/settings.db"));
  }
  void TearDown() override {
    // The store is closed before its folder is deleted, so the database file is no longer in use
    // when it goes and the next test can open a store of its own.
    store().close();
    // With an error code, remove_all reports a failed deletion here instead of throwing out of the
    // teardown.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::string _dir;
};

}  // namespace

// The managers can be reached before the game boots, so wrong values are planted in them first. A
// loader that skipped absent keys would leave them standing: coins set to 7 have to come out as
// 100, and the "tuopan" level of 3 as 1.
TEST(SavedState, AnEmptyStoreLoadsEveryDefaultOverTheBuiltInValues) {
  GameHarness h;
  // Built-in values that an absent key must still replace.
  GuanKaManager::getInstance()->guanKaList[4].passed = true;
  shengJi("tuopan").level = 3;
  XinXiManager::getInstance()->setJinBi(7);
  PiFuManager::getInstance()->piFuList[1].dengji = 2;
  ChengJiuManager::getInstance()->chengJiuList[0].num = 9;
  TrophyManager::getInstance()->trophyList[2].open = true;
  SoundManager::getInstance()->setSoundFlag(false);
  ASSERT_TRUE(h.boot());

  // This and the next helpers fold a whole list into one yes or no, so that a list fits in a
  // single row of the table below.
  auto allLevels = [](bool passed) {
    for (const GUANKA_TYPE& g : GuanKaManager::getInstance()->guanKaList)
      if (g.passed != passed) return false;
    // The size is part of the answer, because an empty list would otherwise count as having every
    // entry right.
    return GuanKaManager::getInstance()->guanKaList.size() == 50;
  };
  auto allUpgradesAt1 = [] {
    for (const SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
      if (row.level != 1) return false;
    return ShengJiManager::getInstance()->shengJiList.size() == 11;
  };
  auto allSkinsAt1 = [] {
    for (const PIFU_TYPE& p : PiFuManager::getInstance()->piFuList)
      if (p.dengji != 1 || p.shiyong != 1) return false;
    return PiFuManager::getInstance()->piFuList.size() == 5;
  };
  auto allAchievementsAt0 = [] {
    for (const CHENGJIU_TYPE& c : ChengJiuManager::getInstance()->chengJiuList)
      if (c.num != 0) return false;
    return ChengJiuManager::getInstance()->chengJiuList.size() == 22;
  };
  auto allTasksAt0 = [] {
    for (const RENWU_TYPE& r : RenWuManager::getInstance()->renWuList)
      if (r.num != 0) return false;
    return RenWuManager::getInstance()->renWuList.size() == 15;
  };
  // Three lists and the calendar time share one answer; a single open entry or a trophy moved off
  // (0, 0) turns it false.
  auto publisherModulesClosed = [] {
    for (const COLLECT_TYPE& c : CollectionManager::getInstance()->collectList)
      if (c.open) return false;
    for (const TROPHY_TYPE& t : TrophyManager::getInstance()->trophyList)
      if (t.open || t.x != 0 || t.y != 0) return false;
    for (const DAILY_TYPE& d : DailyManager::getInstance()->dailyList)
      if (d.open) return false;
    return DailyManager::getInstance()->getDailyTime() == 0;
  };

  XinShouManager* x = XinShouManager::getInstance();
  SoundManager* sound = SoundManager::getInstance();
  // Flags, counts, enum values and indices are all compared as int, with false as 0 and true as 1.
  // The std::function column lets lambdas with and without captures share one table.
  struct Case {
    const char* what;
    std::function<int()> actual;
    int expected;
  };
  const Case cases[] = {
      // Language 0 asks the Java part, which cannot answer here: the
      // language stays where it starts and nothing is saved.
      {"language stays", [] { return static_cast<int>(LanguageManager::getInstance()->getCurrentLanguage()); }, 2},
      {"\"language\" not written", [] { return hasInt("language") ? 1 : 0; }, 0},
      {"music on", [&] { return sound->getSoundFlag(); }, 1},
      {"effects on", [&] { return sound->getSoundEffectFlag(); }, 1},
      {"vibration on", [&] { return sound->getSoundZhenFlag(); }, 1},
      {"no level passed", [&] { return allLevels(false); }, 1},
      {"coins", [] { return XinXiManager::getInstance()->getJinBi(); }, 100},
      {"chapters unlocked", [] { return ZhengJieManager::getInstance()->getZhangJie(); }, 1},
      {"chapter shown", [] { return ZhengJieManager::getInstance()->getCurrentZhangJie(); }, 1},
      {"upgrades at level 1", [&] { return allUpgradesAt1(); }, 1},
      {"skins owned and used at 1", [&] { return allSkinsAt1(); }, 1},
      {"achievements at 0", [&] { return allAchievementsAt0(); }, 1},
      {"tasks at 0", [&] { return allTasksAt0(); }, 1},
      {"collection, trophies, calendar closed", [&] { return publisherModulesClosed(); }, 1},
      {"task refresh time", [] { return RenWuManager::getInstance()->getRenWuShuaXinTime(); }, 0},
      {"main tutorial", [&] { return x->xinShouIndex; }, 0},
      {"task tutorial", [&] { return x->getRenWuXinShouIndex(); }, 31},
      {"skin tutorial", [&] { return x->getPiFuXinShouIndex(); }, 36},
      {"condition tutorial", [&] { return x->getTiaoJianXinShouIndex(); }, 42},
      {"second chapter tutorial", [&] { return x->getDiErZhangXinShouIndex(); }, 45},
      {"pause tutorial", [&] { return x->getZanTingXinShouIndex(); }, 48},
      {"soup tutorial", [&] { return x->getZhuTangXinShouIndex(); }, 51},
      {"drinks tutorial", [&] { return x->getYinLiaoXinShouIndex(); }, 54},
      {"sauce tutorial", [&] { return x->getJieMoJiangXinShouIndex(); }, 57},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual(), c.expected) << c.what;

  // No task was active, so start-up drew a first set and saved it.
  const std::set<int> drawn = activeTasks();
  // The draw is not fixed, so the test checks the shape of the set, one task from each group, and
  // not particular ids.
  EXPECT_TRUE(oneTaskPerGroup(drawn));
  for (int id = 1; id <= 15; ++id) {
    // The default passed in is the opposite of the expected answer, so a key that was never
    // written fails. For a drawn id the default is false while true is expected.
    EXPECT_EQ(store().getBoolForKey(LocalManager::key("renwu", id, "_shuaxin"), !drawn.count(id)), drawn.count(id) == 1)
        << id;
    EXPECT_TRUE(hasInt(LocalManager::key("renwu", id, "_num"))) << id;
  }
}

// Sets all the fields, runs the writers and then reads the store directly, without loading
// anything back. The keys in the table are spelled out in full and not built with
// LocalManager::key, so a change in how that helper joins its parts would show here.
TEST_F(SavedKeys, EveryWriterStoresItsKeysSpelledAndTypedAsTheGameReadsThem) {
  // A distinct value in every field, so that a swapped key shows.
  LanguageManager::getInstance()->setCurrentLanguage(LANGUAGE_XIBANYAYU);  // saves "language" itself
  SoundManager* sound = SoundManager::getInstance();
  sound->setSoundFlag(false);
  sound->setSoundEffectFlag(true);
  sound->setSoundZhenFlag(false);
  for (COLLECT_TYPE& c : CollectionManager::getInstance()->collectList) c.open = c.id % 2 == 0;
  for (TROPHY_TYPE& t : TrophyManager::getInstance()->trophyList) {
    // The two coordinates get different bases, so swapping the x and y keys would be caught:
    // trophy 3 must store 103 and 203.
    t.x = 100 + t.id;
    t.y = 200 + t.id;
    t.open = t.id % 3 == 0;
  }
  DailyManager::getInstance()->setDailyTime(17);
  for (DAILY_TYPE& d : DailyManager::getInstance()->dailyList) d.open = d.day <= 2;
  for (CHENGJIU_TYPE& c : ChengJiuManager::getInstance()->chengJiuList) c.num = 300 + c.id;
  // Level 12 checks a two-digit id and level 50 the end of the list, while level 1 stays false to
  // show that the flag is not simply set for all.
  for (GUANKA_TYPE& g : GuanKaManager::getInstance()->guanKaList) g.passed = g.id == 12 || g.id == 50;
  int level = 0;
  // Levels follow list position: the first row gets 10 and the eleventh 20. The expected values
  // below therefore depend on the order of shengJiList. Several of these levels are higher than
  // loading accepts, which does no harm because nothing is loaded in this test.
  for (SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList) row.level = 10 + level++;
  XinXiManager::getInstance()->setJinBi(4321);
  ZhengJieManager::getInstance()->setZhangJie(4);
  ZhengJieManager::getInstance()->setCurrentZhangJie(3);
  for (RENWU_TYPE& r : RenWuManager::getInstance()->renWuList) {
    r.num = 400 + r.id;
    r.shuaxin = r.id == 15;
  }
  RenWuManager::getInstance()->setRenWuShuaXinTime(99);
  for (PIFU_TYPE& p : PiFuManager::getInstance()->piFuList) {
    p.dengji = 3;
    // Gives 2 for skin 1, 3 for skin 2, 1 for skin 3 and 3 for skin 5, so it never exceeds the
    // owned level of 3 set above and mostly differs from it.
    p.shiyong = p.id % 3 + 1;
  }
  XinShouManager* x = XinShouManager::getInstance();
  x->setXinShouIndex(23);  // a save point: saves "xinshou" itself
  finishSideTutorials(x);

  // The writers store what the managers hold at the moment of the call, so they have to run after
  // all the fields above are set.
  LocalManager* local = LocalManager::getInstance();
  local->writeLocal_Sound();
  local->writeLocal_Collect();
  local->writeLocal_Trophy();
  local->writeLocal_Daily();
  local->writeLocal_ChengJiu();
  local->writeLocal_GuanKa();
  local->writeLocal_ShengJi();
  local->writeLocal_XinXi();
  local->writeLocal_ZhangJie();
  local->writeLocal_RenWu();
  local->writeLocal_PiFu();
  local->writeLocal_XinShou2();

  // Chooses the typed getter for a key. A value written with the wrong type should not pass just
  // because its number looks right.
  enum Kind { Int, Bool };
  struct Case {
    const char* key;
    Kind kind;
    int value;
  };
  const Case cases[] = {
      {"language", Int, 5},
      {"sound_flag", Bool, 0},
      {"soundeffect_flag", Bool, 1},
      {"soundzhen_flag", Bool, 0},
      {"collection1_open", Bool, 0},
      {"collection2_open", Bool, 1},
      {"collection12_open", Bool, 1},
      {"trophy1_x", Int, 101},
      {"trophy3_x", Int, 103},
      {"trophy3_y", Int, 203},
      {"trophy3_open", Bool, 1},
      {"trophy9_y", Int, 209},
      {"trophy9_open", Bool, 1},
      {"dailyTime", Int, 17},
      {"daily1_open", Bool, 1},
      {"daily7_open", Bool, 0},
      {"chengjiu1_num", Int, 301},
      {"chengjiu22_num", Int, 322},
      {"guanka1_open", Bool, 0},
      {"guanka12_open", Bool, 1},
      {"guanka50_open", Bool, 1},
      {"shengjizhizuoxiaolv_num", Int, 10},
      {"shengjiguidao_zhangjie1_num", Int, 11},
      {"shengjiguidao_zhangjie2_num", Int, 12},
      {"shengjiguidao_zhangjie3_num", Int, 13},
      {"shengjiguidao_zhangjie4_num", Int, 14},
      {"shengjiguidao_zhangjie5_num", Int, 15},
      {"shengjijiemojiang_num", Int, 16},
      {"shengjishalajiang_num", Int, 17},
      {"shengjiweizengtang_num", Int, 18},
      {"shengjiyinliao_num", Int, 19},
      {"shengjituopan_num", Int, 20},
      {"jinbi", Int, 4321},
      {"max_zhangjie", Int, 4},
      {"current_zhangjie", Int, 3},
      {"renwu1_num", Int, 401},
      {"renwu1_shuaxin", Bool, 0},
      {"renwu15_num", Int, 415},
      {"renwu15_shuaxin", Bool, 1},
      {"renwu_shuaxintime", Int, 99},
      {"pifu1_dengji", Int, 3},
      {"pifu1_shiyong", Int, 2},
      {"pifu5_shiyong", Int, 3},
      {"xinshou", Int, 23},
      {"renwu_xinshou", Int, 35},
      {"pifu_xinshou", Int, 41},
      {"tiaojian_xinshou", Int, 44},
      {"dierzhang_xinshou", Int, 47},
      {"zanting_xinshou", Int, 50},
      {"zhutang_xinshou", Int, 53},
      {"yinliao_xinshou", Int, 56},
      {"jiemojiang_xinshou", Int, 59},
  };
  for (const Case& c : cases) {
    if (c.kind == Int) {
      EXPECT_TRUE(hasInt(c.key)) << c.key;
      // Presence is checked separately above, so this default only shapes the failure message when
      // a key is missing.
      EXPECT_EQ(store().getIntegerForKey(c.key, -1), c.value) << c.key;
    } else {
      EXPECT_TRUE(hasBool(c.key)) << c.key;
      // As the default is the negation of the expected flag, a missing key cannot give the right
      // answer by accident.
      EXPECT_EQ(store().getBoolForKey(c.key, !c.value), c.value != 0) << c.key;
    }
  }
}

// Starts from the fixture's empty store and runs the writers one after another. After each one its
// own keys must exist and those of writers still to come must not. Groups already written say
// nothing about the current writer, so only later groups are searched for stray keys.
TEST_F(SavedKeys, AWriterRewritesItsWholeGroupAndNothingElse) {
  struct Group {
    const char* writer;
    std::function<void()> write;
    std::vector<std::string> keys;
  };
  // Builds the keys for ids counted from 1: ids("trophy", 9, "_x") gives "trophy1_x" up to
  // "trophy9_x".
  auto ids = [](const char* prefix, int last, const char* suffix) {
    std::vector<std::string> keys;
    for (int id = 1; id <= last; ++id) keys.push_back(prefix + std::to_string(id) + suffix);
    return keys;
  };
  // The first list is taken by value, so it can be extended and returned while the caller's lists
  // stay unchanged.
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<std::string> shengji;
  for (const char* name : kShengJiNames) shengji.push_back(std::string("shengji") + name + "_num");
  // The order of the rows is the order in which the writers run, so a row's place decides which
  // other groups it is checked against: the first against all the rest, the last against none. A
  // new writer needs a row here with every key it stores.
  const Group groups[] = {
      {"Language", [] { LocalManager::getInstance()->writeLocal_Language(); }, {"language"}},
      {"Sound", [] { LocalManager::getInstance()->writeLocal_Sound(); }, {"sound_flag", "soundeffect_flag", "soundzhen_flag"}},
      {"Collect", [] { LocalManager::getInstance()->writeLocal_Collect(); }, ids("collection", 12, "_open")},
      {"Trophy", [] { LocalManager::getInstance()->writeLocal_Trophy(); },
       join(join(ids("trophy", 9, "_x"), ids("trophy", 9, "_y")), ids("trophy", 9, "_open"))},
      {"Daily", [] { LocalManager::getInstance()->writeLocal_Daily(); },
       join({"dailyTime", "dailyDate"}, ids("daily", 7, "_open"))},
      {"ChengJiu", [] { LocalManager::getInstance()->writeLocal_ChengJiu(); }, ids("chengjiu", 22, "_num")},
      {"GuanKa", [] { LocalManager::getInstance()->writeLocal_GuanKa(); }, ids("guanka", 50, "_open")},
      {"ShengJi", [] { LocalManager::getInstance()->writeLocal_ShengJi(); }, shengji},
      {"XinXi", [] { LocalManager::getInstance()->writeLocal_XinXi(); }, {"jinbi"}},
      {"ZhangJie", [] { LocalManager::getInstance()->writeLocal_ZhangJie(); }, {"max_zhangjie", "current_zhangjie"}},
      {"RenWu", [] { LocalManager::getInstance()->writeLocal_RenWu(); },
       join(join(ids("renwu", 15, "_num"), ids("renwu", 15, "_shuaxin")), {"renwu_shuaxintime"})},
      {"PiFu", [] { LocalManager::getInstance()->writeLocal_PiFu(); }, join(ids("pifu", 5, "_dengji"), ids("pifu", 5, "_shiyong"))},
      {"XinShou", [] { LocalManager::getInstance()->writeLocal_XinShou(); }, {"xinshou"}},
      {"XinShou2", [] { LocalManager::getInstance()->writeLocal_XinShou2(); },
       {"renwu_xinshou", "pifu_xinshou", "tiaojian_xinshou", "dierzhang_xinshou", "zanting_xinshou",
        "zhutang_xinshou", "yinliao_xinshou", "jiemojiang_xinshou"}},
  };
  // The key lists carry no types, so a key counts as present when it can be read back under either
  // one.
  auto present = [](const std::string& k) { return hasInt(k) || hasBool(k); };

  // One record changed, as a first win of level 12 changes one flag: the
  // writer still stores every key of its group, and no key of a later group.
  GuanKaManager::getInstance()->guanKaList[11].passed = true;
  for (size_t g = 0; g < std::size(groups); ++g) {
    groups[g].write();
    for (const std::string& k : groups[g].keys) EXPECT_TRUE(present(k)) << groups[g].writer << ": " << k;
    for (size_t later = g + 1; later < std::size(groups); ++later)
      for (const std::string& k : groups[later].keys)
        EXPECT_FALSE(present(k)) << groups[g].writer << " wrote " << k;
  }
  // List index 11 is level 12, so only that level may read true. The default is true, which makes
  // any other level fail if its key is missing; that of level 12 was already checked in the loop
  // above.
  for (int id = 1; id <= 50; ++id)
    EXPECT_EQ(store().getBoolForKey(LocalManager::key("guanka", id, "_open"), true), id == 12) << id;
}

// The harness exists before the fork so that both processes share one data folder, but neither has
// booted yet. The parent's managers thus never see the child's changes, and whatever the parent
// finds after its own boot must have come through the store.
TEST(SavedState, WhatOneProcessWritesTheNextLoads) {
  GameHarness h;  // the data folder both processes use
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first run: play changes the state, then the process ends without
    // any orderly exit, as when Android kills the app.
    bool ok = h.boot();
    LanguageManager::getInstance()->setCurrentLanguage(LANGUAGE_FAYU);
    SoundManager::getInstance()->setSoundEffectFlag(false);
    LocalManager::getInstance()->writeLocal_Sound();
    // Index 2 is level 3. Level 4 is left unwon, and the parent checks both, so a writer or reader
    // that shifted ids by one would be noticed.
    GuanKaManager::getInstance()->guanKaList[2].passed = true;
    LocalManager::getInstance()->writeLocal_GuanKa();
    shengJi("tuopan").level = 3;
    LocalManager::getInstance()->writeLocal_ShengJi();
    XinXiManager::getInstance()->setJinBi(345);
    LocalManager::getInstance()->writeLocal_XinXi();
    PiFuManager::getInstance()->piFuList[1].dengji = 3;
    // Kept below the owned level of 3, because loading cuts a used level that is higher than the
    // owned one.
    PiFuManager::getInstance()->piFuList[1].shiyong = 2;
    LocalManager::getInstance()->writeLocal_PiFu();
    // A negative coordinate has to survive the round trip.
    TrophyManager::getInstance()->trophyList[3].x = -40;
    LocalManager::getInstance()->writeLocal_Trophy();
    // Progress on the set drawn at start; a redraw would zero it.
    for (RENWU_TYPE& r : RenWuManager::getInstance()->renWuList)
      if (r.shuaxin) r.num = 1;
    LocalManager::getInstance()->writeLocal_RenWu();
    GuanKaManager::getInstance()->guanKaList[0].passed = true;  // step 11 stands only with level 1 won
    LocalManager::getInstance()->writeLocal_GuanKa();
    XinShouManager::getInstance()->setXinShouIndex(11);  // a save point
    XinShouManager::getInstance()->setXinShouIndex(12);  // held in memory only
    XinShouManager::getInstance()->setPiFuXinShouIndex(41);
    LocalManager::getInstance()->writeLocal_XinShou2();
    // Ends the child on the spot. Destructors do not run, so the harness cannot delete the folder
    // the parent is about to load from, and the child does not go on into the parent's half of the
    // test. The boot result travels in the exit status, the one thing the parent can see.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read, so this comes before WEXITSTATUS. Both
  // are fatal checks, since the loaded values mean nothing unless the first run finished.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  // The next run.
  ASSERT_TRUE(h.boot());
  EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), LANGUAGE_FAYU);
  EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());
  EXPECT_FALSE(SoundManager::getInstance()->getSoundEffectFlag());
  EXPECT_TRUE(GuanKaManager::getInstance()->guanKaList[2].passed);
  EXPECT_FALSE(GuanKaManager::getInstance()->guanKaList[3].passed);
  EXPECT_EQ(shengJi("tuopan").level, 3);
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 345);
  EXPECT_EQ(PiFuManager::getInstance()->piFuList[1].dengji, 3);
  EXPECT_EQ(PiFuManager::getInstance()->piFuList[1].shiyong, 2);
  EXPECT_EQ(TrophyManager::getInstance()->trophyList[3].x, -40);
  // Step 12 was never saved, so the next run resumes from save point 11.
  EXPECT_EQ(XinShouManager::getInstance()->xinShouIndex, 11);
  EXPECT_EQ(XinShouManager::getInstance()->getPiFuXinShouIndex(), 41);
  // The saved set was kept, progress and all.
  const std::set<int> kept = activeTasks();
  EXPECT_TRUE(oneTaskPerGroup(kept));
  // The child set the active tasks to 1, so a 1 on exactly the kept ids shows that the set was
  // loaded and not drawn anew.
  for (const RENWU_TYPE& r : RenWuManager::getInstance()->renWuList) EXPECT_EQ(r.num, kept.count(r.id) ? 1 : 0) << r.id;
}

// Puts all the bad values into the store at once, boots a single time and checks each value as the
// game then holds it, together with whether the log named its key.
TEST(SavedState, ValuesOutOfRangeAreBroughtBackAsTheyAreLoaded) {
  GameHarness h;
  struct Case {
    const char* key;
    int stored;
    std::function<int()> loaded;
    int expected;
    bool logged;
  };
  // Returns a function and not a number, because the table is built before the boot and the level
  // must be read after it.
  auto level = [](const char* name) { return [name] { return shengJi(name).level; }; };
  // Takes a zero-based list index, so key "pifu2_..." goes with skin(1, ...). The flag selects the
  // level in use over the level owned.
  auto skin = [](size_t i, bool inUse) {
    return [i, inUse] {
      const PIFU_TYPE& p = PiFuManager::getInstance()->piFuList[i];
      return inUse ? p.shiyong : p.dengji;
    };
  };
  auto zhangJie = [](bool shown) {
    return [shown] {
      ZhengJieManager* z = ZhengJieManager::getInstance();
      return shown ? z->getCurrentZhangJie() : z->getZhangJie();
    };
  };
  // Rows for one skin act together. Skin 2 has its owned level cut from 5 to 3, after which a used
  // level of 3 is allowed; skin 3 owns 2, so its used level of 3 drops to 2. Upper limits differ
  // between upgrades: 5, 4 and 3 in the first three rows. A language of 99 is not cut to the
  // nearest valid one but ends at 2, where a first start also stays.
  const Case cases[] = {
      {"shengjizhizuoxiaolv_num", 5, level("zhizuoxiaolv"), 5, false},  // its maximum
      {"shengjiguidao_zhangjie1_num", 5, level("guidao_zhangjie1"), 4, true},
      {"shengjijiemojiang_num", 9, level("jiemojiang"), 3, true},
      {"shengjituopan_num", 0, level("tuopan"), 1, true},
      {"shengjiyinliao_num", -3, level("yinliao"), 1, true},
      {"max_zhangjie", 7, zhangJie(false), 5, true},
      {"current_zhangjie", 0, zhangJie(true), 1, true},
      {"pifu1_dengji", 3, skin(0, false), 3, false},
      {"pifu2_dengji", 5, skin(1, false), 3, true},
      {"pifu2_shiyong", 3, skin(1, true), 3, false},
      {"pifu3_dengji", 2, skin(2, false), 2, false},
      {"pifu3_shiyong", 3, skin(2, true), 2, true},  // more than is owned
      {"pifu4_shiyong", -1, skin(3, true), 1, true},
      {"language", 99, [] { return static_cast<int>(LanguageManager::getInstance()->getCurrentLanguage()); }, 2, true},
      {"jinbi", -50, [] { return XinXiManager::getInstance()->getJinBi(); }, -50, false},  // no bounds
  };
  for (const Case& c : cases) h.storeInt(c.key, c.stored);
  // Capturing starts after the values are stored and before the boot, so the lines searched below
  // come from start-up.
  LogCapture log;
  ASSERT_TRUE(h.boot());
  for (const Case& c : cases) {
    EXPECT_EQ(c.loaded(), c.expected) << c.key;
    // The key is searched for with its quotes, so a longer key that merely contains it does not
    // match. Values that were in range must not be mentioned at all.
    EXPECT_EQ(log.contains(std::string("\"") + c.key + "\""), c.logged) << c.key;
  }
}

TEST(SavedState, ASavedTaskSetThatIsNotOnePerGroupIsDrawnAgain) {
  struct Case {
    const char* what;
    std::vector<int> active;
    bool redrawn;
  };
  const Case cases[] = {
      {"a whole set stays", {2, 7, 14}, false},
      {"one group only", {3}, true},
      {"two tasks of one group", {1, 2, 12}, true},
      {"a group missing", {4, 9}, true},
  };
  for (const Case& c : cases) {
    // The managers keep their state once a game has booted, so a second boot in the same process
    // would not start from scratch.
    const pid_t child = fork();  // a fresh game for each case
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Created inside the child, so each case gets a data folder of its own, unlike in the
      // two-process tests.
      GameHarness h;
      for (int id : c.active) {
        // Only the listed tasks are stored; the other ids stay absent and load as inactive.
        h.storeBool(LocalManager::key("renwu", id, "_shuaxin"), true);
        h.storeInt(LocalManager::key("renwu", id, "_num"), 1);
      }
      if (!h.boot()) _exit(2);
      const std::set<int> now = activeTasks();
      const std::set<int> saved(c.active.begin(), c.active.end());
      // For a set that must stay, the comparison is true and redrawn is false; for one that must
      // change, it is the other way round, so the two have to differ. A broken set can never equal
      // the new one, because the new one has already passed the group check.
      bool ok = oneTaskPerGroup(now) && (now == saved) != c.redrawn;
      // Whatever is active now is also what the store holds.
      for (int id = 1; id <= 15; ++id)
        ok = ok && store().getBoolForKey(LocalManager::key("renwu", id, "_shuaxin"), false) == (now.count(id) == 1);
      std::error_code ec;
      std::filesystem::remove_all(h.dataDir(), ec);  // _exit skips the harness's own clean-up
      // A failed expectation recorded in the child would never reach the parent's report, so the
      // verdict is gathered in ok and passed on as the exit status.
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Not fatal, so one failing case is named and the remaining ones still run.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what;
  }
}

TEST_F(SavedKeys, TheMainTutorialIndexIsSavedOnlyAtItsSavePoints) {
  struct Case {
    int index;
    bool saved;
  };
  const Case cases[] = {{5, false}, {6, true}, {7, false}, {11, true}, {19, true},
                        {23, true}, {30, true}, {31, false}, {-1, false}};
  XinShouManager* x = XinShouManager::getInstance();
  for (const Case& c : cases) {
    // None of the indices tried is 1000, so finding it afterwards proves that nothing was written.
    // It is put back for every case, or an earlier save could pass for the current one.
    store().setIntegerForKey("xinshou", 1000);
    x->setXinShouIndex(c.index);
    // The index in memory changes in every case, even when the store is left alone.
    EXPECT_EQ(x->xinShouIndex, c.index);
    EXPECT_EQ(store().getIntegerForKey("xinshou", -1), c.saved ? c.index : 1000) << c.index;
  }
}

namespace {

// One saved value as the game holds it after start-up, with the default a
// first start loads for it.
struct Loaded {
  // The key is both the name in failure messages and what pairs a value in one process with the
  // same value in the next, so it has to be unique.
  std::string key;
  int value;
  int byDefault;
};

// Every value that readLocal loads, read back from the managers.
std::vector<Loaded> everyLoadedValue() {
  // Runs in both processes, in the child after its changes and in the parent after loading, so the
  // two lists hold the same keys. A newly saved value must be added here, and the expected count
  // in the test below raised with it.
  std::vector<Loaded> out;
  auto add = [&](std::string key, int value, int byDefault) { out.push_back({std::move(key), value, byDefault}); };
  // The default is 0 because that is what an absent key loads; the manager's own language on a
  // first start is 2, as the first test shows.
  add("language", LanguageManager::getInstance()->getCurrentLanguage(), 0);
  SoundManager* sound = SoundManager::getInstance();
  add("sound_flag", sound->getSoundFlag(), 1);
  add("soundeffect_flag", sound->getSoundEffectFlag(), 1);
  add("soundzhen_flag", sound->getSoundZhenFlag(), 1);
  for (const COLLECT_TYPE& c : CollectionManager::getInstance()->collectList)
    add(LocalManager::key("collection", c.id, "_open"), c.open, 0);
  for (const TROPHY_TYPE& t : TrophyManager::getInstance()->trophyList) {
    add(LocalManager::key("trophy", t.id, "_x"), t.x, 0);
    add(LocalManager::key("trophy", t.id, "_y"), t.y, 0);
    add(LocalManager::key("trophy", t.id, "_open"), t.open, 0);
  }
  add("dailyTime", DailyManager::getInstance()->getDailyTime(), 0);
  for (const DAILY_TYPE& d : DailyManager::getInstance()->dailyList)
    add(LocalManager::key("daily", d.day, "_open"), d.open, 0);
  for (const CHENGJIU_TYPE& c : ChengJiuManager::getInstance()->chengJiuList)
    add(LocalManager::key("chengjiu", c.id, "_num"), c.num, 0);
  for (const GUANKA_TYPE& g : GuanKaManager::getInstance()->guanKaList)
    add(LocalManager::key("guanka", g.id, "_open"), g.passed, 0);
  for (const SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
    add("shengji" + row.name + "_num", row.level, 1);
  add("jinbi", XinXiManager::getInstance()->getJinBi(), 100);
  add("max_zhangjie", ZhengJieManager::getInstance()->getZhangJie(), 1);
  add("current_zhangjie", ZhengJieManager::getInstance()->getCurrentZhangJie(), 1);
  for (const RENWU_TYPE& r : RenWuManager::getInstance()->renWuList) {
    add(LocalManager::key("renwu", r.id, "_num"), r.num, 0);
    add(LocalManager::key("renwu", r.id, "_shuaxin"), r.shuaxin, 0);
  }
  add("renwu_shuaxintime", RenWuManager::getInstance()->getRenWuShuaXinTime(), 0);
  for (const PIFU_TYPE& p : PiFuManager::getInstance()->piFuList) {
    add(LocalManager::key("pifu", p.id, "_dengji"), p.dengji, 1);
    add(LocalManager::key("pifu", p.id, "_shiyong"), p.shiyong, 1);
  }
  XinShouManager* x = XinShouManager::getInstance();
  add("xinshou", x->xinShouIndex, 0);
  add("renwu_xinshou", x->getRenWuXinShouIndex(), 31);
  add("pifu_xinshou", x->getPiFuXinShouIndex(), 36);
  add("tiaojian_xinshou", x->getTiaoJianXinShouIndex(), 42);
  add("dierzhang_xinshou", x->getDiErZhangXinShouIndex(), 45);
  add("zanting_xinshou", x->getZanTingXinShouIndex(), 48);
  add("zhutang_xinshou", x->getZhuTangXinShouIndex(), 51);
  add("yinliao_xinshou", x->getYinLiaoXinShouIndex(), 54);
  add("jiemojiang_xinshou", x->getJieMoJiangXinShouIndex(), 57);
  return out;
}

// Every loaded value away from its default, each group saved by its writer.
// Values stay inside what loading accepts; a task set keeps one active task
// per group (a whole set is the only kind start-up keeps).
void moveEveryValueAwayAndSave() {
  // Works group by group, changing the managers and then calling that group's writer, since a
  // writer stores only what is already set.
  LocalManager* local = LocalManager::getInstance();
  LanguageManager::getInstance()->setCurrentLanguage(LANGUAGE_FAYU);  // saves itself
  SoundManager* sound = SoundManager::getInstance();
  sound->setSoundFlag(false);
  sound->setSoundEffectFlag(false);
  sound->setSoundZhenFlag(false);
  local->writeLocal_Sound();
  for (COLLECT_TYPE& c : CollectionManager::getInstance()->collectList) c.open = true;
  local->writeLocal_Collect();
  for (TROPHY_TYPE& t : TrophyManager::getInstance()->trophyList) {
    t.x = 100 + t.id;
    t.y = -200 - t.id;
    t.open = true;
  }
  local->writeLocal_Trophy();
  DailyManager::getInstance()->setDailyTime(202612);
  for (DAILY_TYPE& d : DailyManager::getInstance()->dailyList) d.open = true;
  local->writeLocal_Daily();
  for (CHENGJIU_TYPE& c : ChengJiuManager::getInstance()->chengJiuList) c.num = 300 + c.id;
  local->writeLocal_ChengJiu();
  for (GUANKA_TYPE& g : GuanKaManager::getInstance()->guanKaList) g.passed = true;
  local->writeLocal_GuanKa();
  // The maximum differs from row to row, so it is asked for each one. It is the highest level that
  // loading leaves alone, and it must lie above the default of 1 for the test to mean anything.
  for (SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList) row.level = ShengJiManager::getMaxShengJi(row);
  local->writeLocal_ShengJi();
  XinXiManager::getInstance()->setJinBi(4321);
  local->writeLocal_XinXi();
  ZhengJieManager::getInstance()->setZhangJie(4);
  ZhengJieManager::getInstance()->setCurrentZhangJie(3);
  local->writeLocal_ZhangJie();
  for (RENWU_TYPE& r : RenWuManager::getInstance()->renWuList) {
    r.num = 400 + r.id;
    // One id from each of the groups 1-5, 6-10 and 11-15. Any other mix would be drawn again at
    // the next start, and the saved flags would not come back.
    r.shuaxin = r.id == 2 || r.id == 9 || r.id == 15;
  }
  RenWuManager::getInstance()->setRenWuShuaXinTime(20261227);
  local->writeLocal_RenWu();
  for (PIFU_TYPE& p : PiFuManager::getInstance()->piFuList) {
    p.dengji = 3;
    // Gives 3 for odd ids and 2 for even ones: never the default of 1, and never above the owned
    // level of 3, which loading would cut.
    p.shiyong = 2 + p.id % 2;
  }
  local->writeLocal_PiFu();
  XinShouManager* x = XinShouManager::getInstance();
  x->setXinShouIndex(19);  // a save point: saves "xinshou" itself
  finishSideTutorials(x);
  local->writeLocal_XinShou2();
}

}  // namespace

// A key spelt one way by a writer and another by the reader passes every
// test of one process and silently resets a returning player: so every
// value goes through the store into a fresh process.
TEST(SavedState, EveryLoadedValueComesBackInTheNextProcess) {
  GameHarness h;
  // Worked out before the fork, so both processes know the path. The file carries what the child's
  // managers held, independently of the store being tested.
  const std::string written = h.dataDir() + "/written.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!h.boot()) _exit(1);
    moveEveryValueAwayAndSave();
    FILE* f = std::fopen(written.c_str(), "w");
    if (!f) _exit(2);
    // One key and one number per line. The keys contain no spaces, which the reading side needs in
    // order to split them.
    for (const Loaded& l : everyLoadedValue()) std::fprintf(f, "%s %d\n", l.key.c_str(), l.value);
    // Has to happen before _exit, which does not flush stdio buffers; without it the parent could
    // read a short or empty file.
    std::fclose(f);
    _exit(0);  // no orderly exit
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::map<std::string, int> before;
  FILE* f = std::fopen(written.c_str(), "r");
  ASSERT_NE(f, nullptr);
  // Room for the 127 characters the scan below may store, plus the terminating zero.
  char key[128];
  int value = 0;
  while (std::fscanf(f, "%127s %d", key, &value) == 2) before[key] = value;
  std::fclose(f);

  ASSERT_TRUE(h.boot());
  const std::vector<Loaded> after = everyLoadedValue();
  // 1 language, 3 sound flags, 12 collections, 9 trophies x 3, the calendar
  // and its 7 days, 22 achievements, 50 levels, 11 upgrades, coins, 2 chapter
  // counts, 15 tasks x 2 and their time, 5 skins x 2, 9 tutorial indices.
  EXPECT_EQ(after.size(), 1u + 3 + 12 + 27 + 1 + 7 + 22 + 50 + 11 + 1 + 2 + 30 + 1 + 10 + 9);
  // A map keeps one entry per key, so a key listed twice would also make the sizes differ here.
  EXPECT_EQ(before.size(), after.size());
  for (const Loaded& l : after) {
    // Fatal, because the lookups below would otherwise insert a zero for a missing key and compare
    // against that.
    ASSERT_TRUE(before.count(l.key)) << l.key;
    EXPECT_EQ(l.value, before[l.key]) << l.key << " did not come back";
    // Twelve of the fifteen tasks are saved as inactive, which is also their default, so they are
    // excused from the next check. "renwu_shuaxintime" contains the same text, but its saved value
    // is not zero, so it is still checked.
    const bool inactiveTask = l.key.find("_shuaxin") != std::string::npos && before[l.key] == 0;
    if (!inactiveTask) {
      // Guards the test itself: a value left at its default would seem to come back even if the
      // reader looked under a different key.
      EXPECT_NE(before[l.key], l.byDefault) << l.key << " was left at its default";
    }
  }
}

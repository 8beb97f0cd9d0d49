/*
 * Copies the game's progress between kvt::Settings and the managers that own it, keeping no state
 * of its own. readLocal gives every value a default for a store that lacks its key, and the
 * writers save each group under the same key strings, so a key must be changed on both sides at
 * once. The record loops go over lists the managers already hold, so those lists must be filled
 * before readLocal runs. Inside readLocal the order matters too: the level results are loaded
 * before the "xinshou" step, which is checked against them.
 */
#include "shell/LocalManager.h"

#include <algorithm>
#include <new>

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
#include "shell/SoundManager.h"
#include "shell/XinShouManager.h"

using kvt::Settings;

namespace {

// Upper bound for both chapter values. If a sixth chapter is added without raising it, a saved 6
// loads as 5.
constexpr int kZhangJieCount = 5;

Settings& store() { return Settings::getInstance(); }

// `value` inside [low, high]; a value outside is logged under `key`.
int clampLoaded(const std::string& key, int value, int low, int high) {
  // Only the returned value is corrected; the store keeps the old one. A "max_zhangjie" of 9 is
  // used as 5 and logged again at each start until writeLocal_ZhangJie replaces it. std::clamp
  // needs low <= high.
  if (value >= low && value <= high) return value;
  const int kept = std::clamp(value, low, high);
  kvt::log("LocalManager: \"%s\" = %d is out of %d..%d, using %d", key.c_str(), value, low, high, kept);
  return kept;
}

// The set the task popup shows needs exactly one active task in each group.
bool isWholeRenWuSet(const std::vector<RENWU_TYPE>& tasks) {
  // The size is tested first because the loops below index the list by position. Group g takes the
  // kGroupSize entries from g * kGroupSize on, so with groups of 3, group 1 would be entries 3 to
  // 5; the list must keep its tasks in group order.
  if (tasks.size() != static_cast<size_t>(RenWuManager::kGroups * RenWuManager::kGroupSize)) return false;
  for (int g = 0; g < RenWuManager::kGroups; ++g) {
    int active = 0;
    for (int i = 0; i < RenWuManager::kGroupSize; ++i)
      if (tasks[static_cast<size_t>(g * RenWuManager::kGroupSize + i)].shuaxin) ++active;
    // A group with no active task fails just like one with two.
    if (active != 1) return false;
  }
  return true;
}

}  // namespace

LocalManager* LocalManager::getInstance() {
  // Built on the first call and not deleted, so the pointer stays valid until the process ends. If
  // the allocation fails, nothrow new gives null, and later calls return that same null.
  static LocalManager* instance = new (std::nothrow) LocalManager();
  return instance;
}

std::string LocalManager::key(const char* prefix, int id, const char* suffix) {
  return prefix + std::to_string(id) + suffix;
}

void LocalManager::readLocal() {
  Settings& s = store();

  int language = s.getIntegerForKey("language", 0);
  // clampLoaded is not used here because the nearest value would be a wrong language: a saved 20
  // becomes LANGUAGE_NONE, not 13. The check must come before the cast to LANGUAGE_TYPE below.
  if (language < LANGUAGE_NONE || language > LANGUAGE_DEYU) {
    kvt::log("LocalManager: \"language\" = %d is no language, using 0", language);
    language = LANGUAGE_NONE;
  }
  LanguageManager::getInstance()->setCurrentLanguage(static_cast<LANGUAGE_TYPE>(language));

  SoundManager* sound = SoundManager::getInstance();
  sound->setSoundFlag(s.getBoolForKey("sound_flag", true));
  sound->setSoundEffectFlag(s.getBoolForKey("soundeffect_flag", true));
  sound->setSoundZhenFlag(s.getBoolForKey("soundzhen_flag", true));

  for (COLLECT_TYPE& c : CollectionManager::getInstance()->collectList)
    c.open = s.getBoolForKey(key("collection", c.id, "_open"), false);

  for (TROPHY_TYPE& t : TrophyManager::getInstance()->trophyList) {
    t.x = s.getIntegerForKey(key("trophy", t.id, "_x"), 0);
    t.y = s.getIntegerForKey(key("trophy", t.id, "_y"), 0);
    t.open = s.getBoolForKey(key("trophy", t.id, "_open"), false);
  }

  DailyManager* daily = DailyManager::getInstance();
  daily->setDailyTime(s.getIntegerForKey("dailyTime", 0));
  daily->setDailyDate(s.getIntegerForKey("dailyDate", 0));
  for (DAILY_TYPE& d : daily->dailyList) d.open = s.getBoolForKey(key("daily", d.day, "_open"), false);

  for (CHENGJIU_TYPE& c : ChengJiuManager::getInstance()->chengJiuList)
    c.num = s.getIntegerForKey(key("chengjiu", c.id, "_num"), 0);

  // The `passed` flag is stored under the suffix "_open". Renaming the key would make every level
  // in existing saves read as not passed.
  for (GUANKA_TYPE& g : GuanKaManager::getInstance()->guanKaList)
    g.passed = s.getBoolForKey(key("guanka", g.id, "_open"), false);

  for (SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList) {
    // The key holds the row's name, so renaming a row loses its saved level, which then reads as
    // 1. The upper bound is asked for each row, since the maximum can differ between rows.
    const std::string k = "shengji" + row.name + "_num";
    row.level = clampLoaded(k, s.getIntegerForKey(k, 1), 1, ShengJiManager::getMaxShengJi(row));
  }

  // The 100 applies only while the key is missing; a saved 0 stays 0.
  XinXiManager::getInstance()->setJinBi(s.getIntegerForKey("jinbi", 100));

  ZhengJieManager* zhangJie = ZhengJieManager::getInstance();
  zhangJie->setZhangJie(clampLoaded("max_zhangjie", s.getIntegerForKey("max_zhangjie", 1), 1, kZhangJieCount));
  zhangJie->setCurrentZhangJie(
      clampLoaded("current_zhangjie", s.getIntegerForKey("current_zhangjie", 1), 1, kZhangJieCount));

  RenWuManager* renWu = RenWuManager::getInstance();
  for (RENWU_TYPE& r : renWu->renWuList) {
    r.num = s.getIntegerForKey(key("renwu", r.id, "_num"), 0);
    r.shuaxin = s.getBoolForKey(key("renwu", r.id, "_shuaxin"), false);
  }
  renWu->setRenWuShuaXinTime(s.getIntegerForKey("renwu_shuaxintime", 0));
  // No active task at all is what a new store gives, so it passes without a log line; only a list
  // with at least one active task has to be a whole set.
  const bool anyActive = std::any_of(renWu->renWuList.begin(), renWu->renWuList.end(),
                                     [](const RENWU_TYPE& r) { return r.shuaxin; });
  if (anyActive && !isWholeRenWuSet(renWu->renWuList)) {
    // Left alone, start-up would keep a set the task popup cannot show.
    kvt::log("LocalManager: the saved task set is not one task per group; a new set is drawn");
    // Only the active marks in memory are cleared. The progress counts just loaded stay, and the
    // store is unchanged until writeLocal_RenWu runs.
    for (RENWU_TYPE& r : renWu->renWuList) r.shuaxin = false;
  }

  for (PIFU_TYPE& p : PiFuManager::getInstance()->piFuList) {
    const std::string dengji = key("pifu", p.id, "_dengji");
    const std::string shiyong = key("pifu", p.id, "_shiyong");
    // dengji has to be loaded first because it is the upper bound for shiyong: a saved dengji of 2
    // with a shiyong of 3 gives 2 for both.
    p.dengji = clampLoaded(dengji, s.getIntegerForKey(dengji, 1), 1, PiFuManager::kMaxDengJi);
    p.shiyong = clampLoaded(shiyong, s.getIntegerForKey(shiyong, 1), 1, p.dengji);
  }

  XinShouManager* xinShou = XinShouManager::getInstance();
  // Levels are loaded by now. A store saved at a step whose level is not won
  // resumes at that level's button, and the chapter screen opens on its
  // overlay at the start of a run.
  const int storedXinShou = s.getIntegerForKey("xinshou", 0);
  const GuanKaManager* guanKa = GuanKaManager::getInstance();
  // The stored step is only an input here; the step used also depends on whether levels 1 and 2
  // are passed. Moving this above the loop over guanKaList would judge it by results not yet
  // loaded.
  const int xinShouIndex = XinShouManager::indexForLevelsPassed(storedXinShou, guanKa->getGuanKa(1).passed,
                                                                guanKa->getGuanKa(2).passed, true);
  if (xinShouIndex != storedXinShou)
    kvt::log("LocalManager: \"xinshou\" = %d is past a level not won, using %d", storedXinShou, xinShouIndex);
  xinShou->setXinShouIndex(xinShouIndex);
  // Eight separate counters, each with its own default for a missing key, from 31 for the first to
  // 57 for the last. writeLocal_XinShou2 saves the same eight, so a new one needs a line in both
  // methods.
  xinShou->setRenWuXinShouIndex(s.getIntegerForKey("renwu_xinshou", 31));
  xinShou->setPiFuXinShouIndex(s.getIntegerForKey("pifu_xinshou", 36));
  xinShou->setTiaoJianXinShouIndex(s.getIntegerForKey("tiaojian_xinshou", 42));
  xinShou->setDiErZhangXinShouIndex(s.getIntegerForKey("dierzhang_xinshou", 45));
  xinShou->setZanTingXinShouIndex(s.getIntegerForKey("zanting_xinshou", 48));
  xinShou->setZhuTangXinShouIndex(s.getIntegerForKey("zhutang_xinshou", 51));
  xinShou->setYinLiaoXinShouIndex(s.getIntegerForKey("yinliao_xinshou", 54));
  xinShou->setJieMoJiangXinShouIndex(s.getIntegerForKey("jiemojiang_xinshou", 57));
}

void LocalManager::writeLocal_Language() {
  // The enum is saved as its integer, so reordering LANGUAGE_TYPE would change what existing saves
  // mean.
  store().setIntegerForKey("language", LanguageManager::getInstance()->getCurrentLanguage());
}

void LocalManager::writeLocal_Sound() {
  SoundManager* sound = SoundManager::getInstance();
  store().setBoolForKey("sound_flag", sound->getSoundFlag());
  store().setBoolForKey("soundeffect_flag", sound->getSoundEffectFlag());
  store().setBoolForKey("soundzhen_flag", sound->getSoundZhenFlag());
}

void LocalManager::writeLocal_Collect() {
  for (const COLLECT_TYPE& c : CollectionManager::getInstance()->collectList)
    store().setBoolForKey(key("collection", c.id, "_open"), c.open);
}

void LocalManager::writeLocal_Trophy() {
  for (const TROPHY_TYPE& t : TrophyManager::getInstance()->trophyList) {
    // The position is saved for a trophy that is not open as well, so it comes back unchanged at
    // the next load.
    store().setIntegerForKey(key("trophy", t.id, "_x"), t.x);
    store().setIntegerForKey(key("trophy", t.id, "_y"), t.y);
    store().setBoolForKey(key("trophy", t.id, "_open"), t.open);
  }
}

void LocalManager::writeLocal_Daily() {
  DailyManager* daily = DailyManager::getInstance();
  store().setIntegerForKey("dailyTime", daily->getDailyTime());
  store().setIntegerForKey("dailyDate", daily->getDailyDate());
  // These records are keyed by day. Two records with the same day would share one key, and the
  // later one in the list would win.
  for (const DAILY_TYPE& d : daily->dailyList) store().setBoolForKey(key("daily", d.day, "_open"), d.open);
}

void LocalManager::writeLocal_ChengJiu() {
  for (const CHENGJIU_TYPE& c : ChengJiuManager::getInstance()->chengJiuList)
    store().setIntegerForKey(key("chengjiu", c.id, "_num"), c.num);
}

void LocalManager::writeLocal_GuanKa() {
  for (const GUANKA_TYPE& g : GuanKaManager::getInstance()->guanKaList)
    store().setBoolForKey(key("guanka", g.id, "_open"), g.passed);
}

void LocalManager::writeLocal_ShengJi() {
  // The key is built by hand here and in readLocal, because key() takes a number and these rows go
  // by name; both spellings must match.
  for (const SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
    store().setIntegerForKey("shengji" + row.name + "_num", row.level);
}

void LocalManager::writeLocal_XinXi() { store().setIntegerForKey("jinbi", XinXiManager::getInstance()->getJinBi()); }

void LocalManager::writeLocal_ZhangJie() {
  ZhengJieManager* zhangJie = ZhengJieManager::getInstance();
  // getZhangJie() belongs to "max_zhangjie" and getCurrentZhangJie() to "current_zhangjie", the
  // same pairing as in readLocal.
  store().setIntegerForKey("max_zhangjie", zhangJie->getZhangJie());
  store().setIntegerForKey("current_zhangjie", zhangJie->getCurrentZhangJie());
}

void LocalManager::writeLocal_RenWu() {
  RenWuManager* renWu = RenWuManager::getInstance();
  // Inactive tasks are written too. Saving only the active ones would leave old true flags in the
  // store, and a group with two of them would make readLocal drop the whole set.
  for (const RENWU_TYPE& r : renWu->renWuList) {
    store().setIntegerForKey(key("renwu", r.id, "_num"), r.num);
    store().setBoolForKey(key("renwu", r.id, "_shuaxin"), r.shuaxin);
  }
  store().setIntegerForKey("renwu_shuaxintime", renWu->getRenWuShuaXinTime());
}

void LocalManager::writeLocal_PiFu() {
  for (const PIFU_TYPE& p : PiFuManager::getInstance()->piFuList) {
    // Both levels are saved together because the next load limits shiyong by dengji; a raised
    // shiyong saved alone would be cut back to the old dengji.
    store().setIntegerForKey(key("pifu", p.id, "_dengji"), p.dengji);
    store().setIntegerForKey(key("pifu", p.id, "_shiyong"), p.shiyong);
  }
}

void LocalManager::writeLocal_XinShou() {
  // Saves the main step alone; the other eight counters have their own writer below, so a change
  // to one of those must call writeLocal_XinShou2 instead.
  store().setIntegerForKey("xinshou", XinShouManager::getInstance()->xinShouIndex);
}

void LocalManager::writeLocal_XinShou2() {
  XinShouManager* x = XinShouManager::getInstance();
  store().setIntegerForKey("renwu_xinshou", x->getRenWuXinShouIndex());
  store().setIntegerForKey("pifu_xinshou", x->getPiFuXinShouIndex());
  store().setIntegerForKey("tiaojian_xinshou", x->getTiaoJianXinShouIndex());
  store().setIntegerForKey("dierzhang_xinshou", x->getDiErZhangXinShouIndex());
  store().setIntegerForKey("zanting_xinshou", x->getZanTingXinShouIndex());
  store().setIntegerForKey("zhutang_xinshou", x->getZhuTangXinShouIndex());
  store().setIntegerForKey("yinliao_xinshou", x->getYinLiaoXinShouIndex());
  store().setIntegerForKey("jiemojiang_xinshou", x->getJieMoJiangXinShouIndex());
}

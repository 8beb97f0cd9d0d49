/*
 * Builds the table of fifty levels, answers lookups from it and records wins. Lookups hand out
 * copies, so changing a returned record leaves the table as it was; changeGuanKa sets the passed
 * flag in guanKaList itself. A win first goes to achievements and tasks, and on a level's first
 * win also to the passed flag, the new-level flag, the dishes and the chapters. getTongGuanGuanKa
 * reads the same flags, so the frontier moves on as soon as one is set.
 */
#include "level/GuanKaManager.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "level/CaiManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/RenWuManager.h"
#include "progression/ZhengJieManager.h"
#include "shell/LocalManager.h"

// The static local is set up once, by the first call, and the table is filled before the pointer
// is handed out. Nothing here deletes the object, so it lives as long as the program.
GuanKaManager* GuanKaManager::getInstance() {
  static GuanKaManager* instance = [] {
    GuanKaManager* m = new (std::nothrow) GuanKaManager();
    if (m) m->initGuanKa();
    return m;
  }();
  return instance;
}

// Row 22 reads: a limit of 90 seconds, a goal of 10 customers served, and the level is lost when
// "tiaojian_likai" is reported. Other code compares the keys as exact strings, so a new key needs
// its handling there too. Keep the rows in id order, since getTongGuanGuanKa takes the first row
// that fits.
void GuanKaManager::initGuanKa() {
  // id, goal in words, passed, limit key, limit, goal key, goal, condition key
  const GUANKA_TYPE levels[] = {
      {1, "接待2名关卡", false, "zong_ren", 2, "guoguan_ren", 2, ""},
      {2, "3名客人数量限制，赚取20金币", false, "zong_ren", 3, "guoguan_jinbi", 20, ""},
      {3, "30秒时间内赚取40金币", false, "zong_shijian", 30, "guoguan_jinbi", 40, ""},
      {4, "5名客人限制，获得8个赞", false, "zong_ren", 5, "guoguan_zan", 8, ""},
      {5, "6名客人限制，赚取60金币", false, "zong_ren", 6, "guoguan_jinbi", 60, ""},
      {6, "8名客人限制，卖出8份寿司", false, "zong_ren", 8, "guoguan_liaoli", 8, ""},
      {7, "50秒时间内，获得10个赞", false, "zong_shijian", 50, "guoguan_zan", 10, ""},
      {8, "10人限制内赚取100金币", false, "zong_ren", 10, "guoguan_jinbi", 100, ""},
      {9, "60秒时间内卖出10份料理", false, "zong_shijian", 60, "guoguan_liaoli", 10, ""},
      {10, "12名顾客限制，卖出16份料理", false, "zong_ren", 12, "guoguan_liaoli", 16, ""},
      {11, "10名顾客限制，服务8名顾客", false, "zong_ren", 10, "guoguan_ren", 8, ""},
      {12, "80秒时间内卖出13份料理", false, "zong_shijian", 80, "guoguan_liaoli", 13, ""},
      {13, "12名客人限制，赚取180金币", false, "zong_ren", 12, "guoguan_jinbi", 180, ""},
      {14, "14名客人限制，售出16份料理", false, "zong_ren", 14, "guoguan_liaoli", 16, ""},
      {15, "14名客人限制，赚取200金币", false, "zong_ren", 14, "guoguan_jinbi", 200, ""},
      {16, "14名客人限制，获得20个赞", false, "zong_ren", 14, "guoguan_zan", 20, ""},
      {17, "90秒时间内，赚取240金币", false, "zong_shijian", 90, "guoguan_jinbi", 240, ""},
      {18, "16名顾客限制，卖出20份料理", false, "zong_ren", 16, "guoguan_liaoli", 20, ""},
      {19, "17名顾客限制，赚取400金币", false, "zong_ren", 17, "guoguan_jinbi", 400, ""},
      {20, "100时间内，获得18个赞", false, "zong_shijian", 100, "guoguan_zan", 18, ""},
      {21, "10名客人限制，成功接待8名", false, "zong_ren", 10, "guoguan_ren", 8, ""},
      {22, "90时间限制内，成功接待10名顾客", false, "zong_shijian", 90, "guoguan_ren", 10, "tiaojian_likai"},
      {23, "14名顾客限制，赚取600金币", false, "zong_ren", 14, "guoguan_jinbi", 600, ""},
      {24, "15名顾客限制，获得22个赞", false, "zong_ren", 15, "guoguan_zan", 22, ""},
      {25, "90时间限制内，接待8名顾客", false, "zong_shijian", 90, "guoguan_ren", 8, "tiaojian_likai"},
      {26, "限制100秒时间内，完成10名顾客的需求", false, "zong_shijian", 100, "guoguan_ren", 10, "tiaojian_likai"},
      {27, "限制100秒时间内，赚取900金币", false, "zong_shijian", 100, "guoguan_jinbi", 900, ""},
      {28, "16名顾客限制内，卖出22份料理", false, "zong_ren", 16, "guoguan_liaoli", 22, ""},
      {29, "100秒时间内获得20个赞", false, "zong_shijian", 100, "guoguan_zan", 20, "tiaojian_likai"},
      {30, "16人限制，保持心情不低于1心接待所有客人", false, "zong_ren", 14, "guoguan_ren", 14, "tiaojian_likai"},
      {31, "10名顾客限制，获得14个赞", false, "zong_ren", 10, "guoguan_zan", 14, ""},
      {32, "90秒时间内售出15份料理", false, "zong_shijian", 90, "guoguan_liaoli", 15, ""},
      {33, "14人限制，售出20份料理", false, "zong_ren", 14, "guoguan_liaoli", 20, ""},
      {34, "100秒时间内赚取2500金币", false, "zong_shijian", 100, "guoguan_jinbi", 2500, "tiaojian_likai"},
      {35, "14名顾客限制，获得20个赞，不能有客人未完成订单离开", false, "zong_ren", 14, "guoguan_zan", 20, "tiaojian_likai"},
      {36, "10名顾客限制，赚取3000金币，不能出现上菜错误", false, "zong_ren", 10, "guoguan_jinbi", 3000, ""},
      {37, "10名顾客限制，卖出20份料理，不能有客人未完成订单离开", false, "zong_ren", 10, "guoguan_liaoli", 20, "tiaojian_likai"},
      {38, "110时间内，接待14名顾客，不能出现上菜错误", false, "zong_shijian", 110, "guoguan_ren", 14, ""},
      {39, "14名顾客限制，卖出22份料理，客人心情不能低于1心", false, "zong_ren", 14, "guoguan_liaoli", 22, "tiaojian_likai"},
      {40, "200秒时间内完成15名顾客需求，卖出26份料理", false, "zong_ren", 15, "guoguan_liaoli", 26, ""},
      {41, "10名顾客限制，赚取2000金币，不能上错料理", false, "zong_ren", 10, "guoguan_jinbi", 2000, "tiaojian_likai"},
      {42, "16名顾客限制，卖出30份料理，不能上错料理", false, "zong_ren", 16, "guoguan_liaoli", 30, "tiaojian_likai"},
      {43, "80秒时间内赚取5000金币，不能上错料理", false, "zong_shijian", 80, "guoguan_jinbi", 3000, "tiaojian_likai"},
      {44, "14名顾客限制，获得24个赞，不能上错料理，客人心情不能低于1心", false, "zong_ren", 14, "guoguan_zan", 24, "tiaojian_likai"},
      {45, "14名顾客限制，卖出30分料理，不能上错料理，客人心情不能低于1心", false, "zong_ren", 14, "guoguan_liaoli", 30, "tiaojian_likai"},
      {46, "100秒时间内，获得20个赞，不能上错料理", false, "zong_shijian", 100, "guoguan_zan", 20, "tiaojian_likai"},
      {47, "10名顾客限制，卖出22份料理，不能上错料理，客人心情不能低于1心", false, "zong_ren", 10, "guoguan_liaoli", 22, "tiaojian_likai"},
      {48, "14名顾客限制，获得26个赞，不能上错料理，客人心情不能低于1心", false, "zong_ren", 14, "guoguan_zan", 26, "tiaojian_likai"},
      {49, "120秒时间内，赚取10000金币，不能上错料理", false, "zong_shijian", 120, "guoguan_jinbi", 10000, "tiaojian_likai"},
      {50, "120秒时间内，获得30个赞，不能上错料理", false, "zong_shijian", 120, "guoguan_zan", 30, "tiaojian_likai"},
  };
  // Appends without clearing, so a second run would leave two records for an id: getGuanKa would
  // see the first, while changeGuanKa would visit both.
  guanKaList.insert(guanKaList.end(), std::begin(levels), std::end(levels));
}

GUANKA_TYPE GuanKaManager::getGuanKa(int id) const {
  for (const GUANKA_TYPE& g : guanKaList)
    if (g.id == id) return g;
  // The empty record's keys match no limit, goal or condition key, so a caller that compares keys
  // simply takes no branch.
  return GUANKA_TYPE();
}

GUANKA_TYPE GuanKaManager::getTongGuanGuanKa() const {
  // With levels 1 to 12 passed, the loop stops at 13. With the whole table passed it still stops
  // at 50, because the id test holds there whatever the flag says.
  for (const GUANKA_TYPE& g : guanKaList)
    if (!g.passed || g.id >= 50) return g;
  return GUANKA_TYPE();
}

// The steps before the loop don't look at the level, so they count a repeat win as well. The loop
// then acts on a record that has this id and isn't passed yet, which makes its body run once in a
// level's life.
void GuanKaManager::changeGuanKa(int id) {
  LocalManager* local = LocalManager::getInstance();
  ChengJiuManager::getInstance()->changeChengJiu(1, 1);
  local->writeLocal_ChengJiu();
  for (int task = 1; task <= 3; ++task) RenWuManager::getInstance()->changeRenWu(task, 1);
  local->writeLocal_RenWu();

  for (GUANKA_TYPE& g : guanKaList) {
    if (g.id != id || g.passed) continue;
    g.passed = true;
    // The flag must be set before this save, or the win would be written as not passed.
    local->writeLocal_GuanKa();
    setIsNewGuanKa(true);
    // Takes no level id, so it comes after the flag is set: from then on getTongGuanGuanKa answers
    // with the next level.
    CaiManager::getInstance()->decodeJieSuoCai();
    // The last level of a chapter opens the one after it: level 20 closes chapter 2 and passes 3.
    // Level 50 passes 6, one past the five chapters, to report the fifth as done.
    switch (id) {
      case 10: ZhengJieManager::getInstance()->addZhangJie(2); break;
      case 20: ZhengJieManager::getInstance()->addZhangJie(3); break;
      case 30: ZhengJieManager::getInstance()->addZhangJie(4); break;
      case 40: ZhengJieManager::getInstance()->addZhangJie(5); break;
      case 50:
        setIsTongGuan(true);
        ZhengJieManager::getInstance()->addZhangJie(6);
        break;
      default: break;
    }
  }
}

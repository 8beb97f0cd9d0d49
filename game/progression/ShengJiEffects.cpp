/*
 * Turns an upgrade level into times, prices, visible places and picture paths. The functions hold
 * no state and do not depend on the order of calls. Image paths are built from the level
 * unchecked, so each reachable level needs its picture file.
 */
#include "progression/ShengJiEffects.h"

namespace {
const char* const kZhangJie4 = "PNG/guanqia/zhangjie_4/";

std::string zhangJie4Image(const std::string& stem, int level) {
  return kZhangJie4 + stem + std::to_string(level) + ".png";
}

// 4, 3, 2 s at levels 1, 2 and any other: the soup pot and the cups.
double stationShiJian(int level) {
  if (level == 1) return 4.0;
  if (level == 2) return 3.0;
  return 2.0;
}
}  // namespace

// The default also catches 0 and negative levels, which get the shortest time.
double ShengJiEffects::getZhiZuoShiJian(int level) {
  switch (level) {
    case 1: return 4.0;
    case 2: return 3.0;
    case 3: return 2.0;
    case 4: return 1.0;
    default: return 0.5;
  }
}

int ShengJiEffects::getGuiDaoNum(int level) {
  int slots = 0;
  // Counted through getIsGuiDaoShown, so the number and the slots drawn can't disagree: 9 at level
  // 1, 10 at 2, 11 at 3, 12 from 4.
  for (int slot = 1; slot <= 12; ++slot)
    if (getIsGuiDaoShown(slot, level)) ++slots;
  return slots;
}

bool ShengJiEffects::getIsGuiDaoShown(int slot, int level) {
  // By the formula below slot 9 would need level 1; this line keeps it in use at level 0 too.
  if (slot <= 9) return true;
  return level >= slot - 8;  // slot 10 from level 2, 11 from 3, 12 from 4
}

std::string ShengJiEffects::getGuiDaoName(int chapter) { return "guidao_zhangjie" + std::to_string(chapter); }

std::string ShengJiEffects::getGuiDaoImage(int chapter, int level) {
  return "PNG/guanqia/zhangjie_" + std::to_string(chapter) + "/guidao_" + std::to_string(level) + ".png";
}

int ShengJiEffects::getJiangJiaGe(int level) {
  if (level == 2) return 20;
  if (level == 3) return 30;
  return 10;
}

std::string ShengJiEffects::getJiangImage(const std::string& name, int level) {
  // "jiemojiang" at level 2 gives "PNG/guanqia/zhangjie_4/jiemojiang_2.png".
  return zhangJie4Image(name + "_", level);
}

// At level 2 places 1 and 2 are in use and place 3 is not.
bool ShengJiEffects::getIsTangWanShown(int place, int level) { return place <= level; }
// The soup and the cups share stationShiJian, so a change there alters both.
double ShengJiEffects::getZhuTangShiJian(int level) { return stationShiJian(level); }
std::string ShengJiEffects::getTangGuoImage(int level) { return zhangJie4Image("tangguo_", level); }
std::string ShengJiEffects::getTangWanImage(int level) { return zhangJie4Image("tangwan_", level); }
std::string ShengJiEffects::getWanZhongTangImage(int level) { return zhangJie4Image("wanzhongtang_", level); }

bool ShengJiEffects::getIsYinLiaoShown(int cup, int level) { return cup <= level; }
double ShengJiEffects::getYinLiaoShiJian(int level) { return stationShiJian(level); }
std::string ShengJiEffects::getYinLiaoImage(int level) { return zhangJie4Image("yinliao_", level); }

double ShengJiEffects::getChiShiJian(int level) {
  switch (level) {
    case 1: return 3.0;
    case 2: return 2.0;
    case 3: return 1.0;
    default: return 0.5;
  }
}

std::string ShengJiEffects::getPanImage(int level) {
  // No underscore stands before the level here, unlike the other picture names: level 2 is
  // "pan2.png".
  return "PNG/guanqia/zhangjie_1/pan" + std::to_string(level) + ".png";
}

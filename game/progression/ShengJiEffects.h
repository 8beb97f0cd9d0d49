#pragma once
// What each upgrade level does in play, as pure functions of the level. The
// level screen reads a row's level (ShengJiManager::getShengJi(name).level)
// each time it builds a station or starts a timer and asks here for the
// value; nothing keeps a copy. Every rule gives a value for every level,
// including levels no row can reach, so an odd saved level never breaks a
// station.
#include <string>

class ShengJiEffects {
 public:
  // "zhizuoxiaolv": seconds the chef needs per dish: 4, 3, 2, 1 at levels
  // 1 to 4, 0.5 at any other level.
  static double getZhiZuoShiJian(int level);

  // "guidao_zhangjie<n>", in the levels of chapter n: the counter slots in
  // use of its twelve. Slot 10 needs level 2, slot 11 level 3, slot 12
  // level 4; slots 1 to 9 are always in use.
  static int getGuiDaoNum(int level);
  static bool getIsGuiDaoShown(int slot, int level);
  // The row that upgrades the counter of `chapter` ("guidao_zhangjie3").
  static std::string getGuiDaoName(int chapter);
  // "PNG/guanqia/zhangjie_<chapter>/guidao_<level>.png".
  static std::string getGuiDaoImage(int chapter, int level);

  // "jiemojiang", "shalajiang": price of that sauce (dishes 120, 121): 20 at
  // level 2, 30 at level 3, 10 at any other level.
  static int getJiangJiaGe(int level);
  // The station picture: "PNG/guanqia/zhangjie_4/<name>_<level>.png".
  static std::string getJiangImage(const std::string& name, int level);

  // "weizengtang": the first `level` bowl places (from 1) are in use.
  static bool getIsTangWanShown(int place, int level);
  // Seconds the soup cooks: 4 at level 1, 3 at level 2, 2 at any other.
  static double getZhuTangShiJian(int level);
  // "PNG/guanqia/zhangjie_4/tangguo_<level>.png", "tangwan_", "wanzhongtang_".
  static std::string getTangGuoImage(int level);
  static std::string getTangWanImage(int level);
  static std::string getWanZhongTangImage(int level);

  // "yinliao": the first `level` cups (from 1) are shown.
  static bool getIsYinLiaoShown(int cup, int level);
  // Seconds to refill a cup: 4 at level 1, 3 at level 2, 2 at any other.
  static double getYinLiaoShiJian(int level);
  // "PNG/guanqia/zhangjie_4/yinliao_<level>.png": the station's cups and
  // the drink dish 125.
  static std::string getYinLiaoImage(int level);

  // "tuopan": seconds a served customer eats: 3, 2, 1 at levels 1 to 3,
  // 0.5 at any other level.
  static double getChiShiJian(int level);
  // The plate at the seats: "PNG/guanqia/zhangjie_1/pan<level>.png".
  static std::string getPanImage(int level);
};

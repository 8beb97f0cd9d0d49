#pragma once
// The values one screen leaves for another during a run: start-up and banner
// flags, ad flags, the suggested-apps counter, the installed-app list, the
// look counter of entering customers and the dress-up choices. None of it is
// saved; a new run starts from the values below. Setters store what they are
// given: no range checks, no side effects.
//
// Every field has a virtual getter and setter, declared in field order,
// getter first.
#include <string>
#include <vector>

#include "kvt/base/Ref.h"

namespace kvt {
class RenderTexture;
}

// Declares one field with its accessor pair, keeping the accessors in field
// order.
#define KVT_DATA_FIELD(Type, Name, Start)                    \
 public:                                                     \
  virtual Type get##Name() const { return _##Name; }         \
  virtual void set##Name(Type value) { _##Name = value; }    \
                                                             \
 private:                                                    \
  Type _##Name = Start;

class DataManager {
 public:
  static DataManager* getInstance();
  virtual ~DataManager() = default;

  // The non-empty pieces of `text` between occurrences of `delimiter`
  // (matched as a whole): ",a,,b," gives [a, b]. An empty delimiter is a
  // caller's mistake; it is logged and the whole text is one piece.
  static std::vector<std::string> getStringVector(const std::string& text, const std::string& delimiter);

  KVT_DATA_FIELD(bool, FirstHome, false)
  KVT_DATA_FIELD(bool, IsCommon, false)

  // Make-up choices of the dress-up kit.
  KVT_DATA_FIELD(int, HuaZhuangMeiMao1, 1)
  KVT_DATA_FIELD(int, HuaZhuangMeiMao2, 1)
  KVT_DATA_FIELD(int, HuaZhuangMeiMao3, 1)
  KVT_DATA_FIELD(int, HuaZhuangYanYing, 1)
  KVT_DATA_FIELD(int, HuaZhuangYanXian, 1)
  KVT_DATA_FIELD(int, HuaZhuangJieMao1, 1)
  KVT_DATA_FIELD(int, HuaZhuangJieMao2, 1)
  KVT_DATA_FIELD(int, HuaZhuangJieMao3, 1)
  KVT_DATA_FIELD(int, HuaZhuangSaiHong, 1)
  KVT_DATA_FIELD(int, HuaZhuangKouHong, 1)

  // Dress-up choices.
  KVT_DATA_FIELD(int, ZhuangBanYanJing, 1)
  KVT_DATA_FIELD(int, ZhuangBanTouFa, 1)
  KVT_DATA_FIELD(int, ZhuangBanTouShi, 0)
  KVT_DATA_FIELD(int, ZhuangBanErHuan, 0)
  KVT_DATA_FIELD(int, ZhuangBanXiangLian, 0)
  KVT_DATA_FIELD(int, ZhuangBanXieZi, 1)
  KVT_DATA_FIELD(int, ZhuangBanWaZi, 0)
  KVT_DATA_FIELD(int, ZhuangBanShouChi, 0)
  KVT_DATA_FIELD(int, ZhuangBanShangYi, 0)
  KVT_DATA_FIELD(int, ZhuangBanXiaYi, 0)
  KVT_DATA_FIELD(int, ZhuangBanLianYiQun, 4)
  KVT_DATA_FIELD(int, ZhuangBanWeiJin, 0)
  KVT_DATA_FIELD(int, ZhuangBanTouSha, 1)
  KVT_DATA_FIELD(int, ZhuangBanShouTao, 1)
  KVT_DATA_FIELD(int, ZhuangBanWaiTao, 0)
  KVT_DATA_FIELD(int, ZhuangBanXieBeiBao, 0)
  KVT_DATA_FIELD(int, ZhuangBanShiShangShouBao, 0)
  KVT_DATA_FIELD(int, ZhuangBanDaPaiPiBao, 0)
  KVT_DATA_FIELD(int, ZhuangBanShouZhuo, 0)
  KVT_DATA_FIELD(int, ZhuangBanMoJing, 0)
  KVT_DATA_FIELD(int, ZhuangBanGaoGenXie, 0)
  KVT_DATA_FIELD(int, ZhuangBanLiangXie, 0)
  KVT_DATA_FIELD(int, ZhuangBanYunDongXie, 0)
  KVT_DATA_FIELD(int, ZhuangBanXueZi, 0)

 public:
  // The saved face picture of the dress-up kit. Not owned: the handle is
  // weak, so once the picture's node is gone the getter answers null rather
  // than a dangling pointer.
  virtual kvt::RenderTexture* getSaveFace() const;
  virtual void setSaveFace(kvt::RenderTexture* value);

 private:
  kvt::WeakRef<kvt::RenderTexture> _SaveFace;

  // Look counter of entering customers: 0 at a level's start, then 1..10.
  KVT_DATA_FIELD(int, JinRuRenWu, 0)
  // Unused: the chosen level lives in GuanKaManager.
  KVT_DATA_FIELD(int, XuanZeGuanKa, 0)
  KVT_DATA_FIELD(bool, GuanKaQuanBuJieShu, false)
  KVT_DATA_FIELD(bool, GuanKaShiBai, false)
  // The chapter-open overlay was already shown this run.
  KVT_DATA_FIELD(bool, ZhangJieOpen, false)
  KVT_DATA_FIELD(bool, ISAPPQUEST, false)
  // Once the player closes the banner it stays closed for the run.
  KVT_DATA_FIELD(bool, BannerClose, false)
  KVT_DATA_FIELD(bool, BannerCloseTime, true)
  KVT_DATA_FIELD(bool, InterstitialSuccess, false)

 public:
  // Package names of the installed apps; the getter hands out a copy, the
  // setter replaces the list.
  virtual std::vector<std::string> getAppList() const { return _AppList; }
  virtual void setAppList(const std::vector<std::string>& value) { _AppList = value; }

 private:
  std::vector<std::string> _AppList;

  // Level entries since the last suggested-apps popup.
  KVT_DATA_FIELD(int, CainixihuanIndex, 0)

 private:
  DataManager() = default;
};

#undef KVT_DATA_FIELD

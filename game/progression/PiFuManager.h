#pragma once
// The restaurant skins, one record per chapter, three levels each. Level 1
// is owned from the start. LocalManager saves every record's owned level and
// level in use ("pifu" id "_dengji", "pifu" id "_shiyong").
#include <cstdint>
#include <vector>

// One chapter's skin.
struct PIFU_TYPE {
  int32_t id = 0;        // 1 to 5; the middle of its settings keys
  int32_t zhangjie = 0;  // the chapter, equal to id; records are looked up by it
  int32_t dengji = 1;    // highest level owned, 1 to 3
  int32_t price2 = 0;
  int32_t price3 = 0;
  int32_t shiyong = 1;  // level in use, 1 to dengji
};

class PiFuManager {
 public:
  static constexpr int kMaxDengJi = 3;

  static PiFuManager* getInstance();
  virtual ~PiFuManager() = default;

  // Appends the five records, each owned and in use at level 1. Run once, by
  // the first getInstance.
  void initPiFu();

  virtual bool getIsPiFuNew() const { return _isPiFuNew; }
  virtual void setIsPiFuNew(bool value) { _isPiFuNew = value; }

  std::vector<PIFU_TYPE> piFuList;

 private:
  PiFuManager() = default;
  bool _isPiFuNew = false;
};

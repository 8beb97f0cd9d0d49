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

  // A copy of the first record of the chapter; of the last record when no
  // record has that chapter.
  PIFU_TYPE getPiFu(int zhangjie) const;
  // The next level of the chapter's skin is owned and put in use, then the
  // group is saved. No record of that chapter: nothing, no save.
  void changePiFu(int zhangjie);
  // The chapter's skin level `level` is put in use, then the group is saved.
  // No record of that chapter: nothing, no save.
  void changePiFuShiYong(int zhangjie, int level);

  virtual bool getIsPiFuNew() const { return _isPiFuNew; }
  virtual void setIsPiFuNew(bool value) { _isPiFuNew = value; }

  std::vector<PIFU_TYPE> piFuList;

 private:
  PiFuManager() = default;
  PIFU_TYPE* find(int zhangjie);
  bool _isPiFuNew = false;
};

#pragma once
// The twenty-two achievements. LocalManager saves every record's progress
// ("chengjiu" id "_num"); being reached is num >= target and is not stored.
#include <cstdint>
#include <string>
#include <vector>

// One achievement; copied by value.
struct CHENGJIU_TYPE {
  int32_t id = 0;
  std::string name;  // "chengjiu" + id: the key of its text
  int32_t num = 0;   // progress; may pass target
  int32_t target = 0;
};

class ChengJiuManager {
 public:
  static ChengJiuManager* getInstance();
  virtual ~ChengJiuManager() = default;

  // Appends the twenty-two records at 0. Run once, by the first getInstance.
  void initChengJiu();

  // Advances every record with this id that is not yet reached by n; one
  // that gets there becomes the newest reached. Does not save: the caller
  // writes right after.
  void changeChengJiu(int id, int n);

  // A copy of the record with this id; one with an empty name when none has
  // it.
  CHENGJIU_TYPE getChengJiu(int id) const;

  // The newest reached achievement (0: none pending) and the one whose
  // celebration was shown; neither is saved.
  virtual int getChengJiuNew() const { return _chengJiuNew; }
  virtual void setChengJiuNew(int id) { _chengJiuNew = id; }
  virtual int getChengJiuNewChuXian() const { return _chengJiuNewChuXian; }
  virtual void setChengJiuNewChuXian(int id) { _chengJiuNewChuXian = id; }

  // The achievement table, ids 1 to 22 in order.
  std::vector<CHENGJIU_TYPE> chengJiuList;

 private:
  ChengJiuManager() = default;
  int _chengJiuNew = 0;
  int _chengJiuNewChuXian = 0;
};

#pragma once
// The fifteen tasks and the current set: one task from each of the groups
// 1-5, 6-10 and 11-15 is active at a time. LocalManager saves every task's
// progress and active flag, then the refresh time, as one group.
#include <cstdint>
#include <string>
#include <vector>

// One task; copied by value.
struct RENWU_TYPE {
  int32_t id = 0;
  std::string name;  // "renwu" + id: the key of its text
  int32_t num = 0;   // progress, 0 up to target
  int32_t target = 0;
  bool shuaxin = false;  // belongs to the current set
};

class RenWuManager {
 public:
  static constexpr int kGroupSize = 5;
  static constexpr int kGroups = 3;

  static RenWuManager* getInstance();
  virtual ~RenWuManager() = default;

  // Appends the fifteen tasks, none active. Run once, by the first
  // getInstance.
  void initRenWu();

  // Draws a new set unless one is active (`force` draws anyway): every task
  // back to 0 and inactive, one task per group made active, the refresh time
  // 0, then the group is saved.
  virtual void addRenWu(bool force);
  // Moves a task of the current set on by n, up to its target; when every
  // task of the set is complete the task button gets its badge. Does not
  // save: the caller writes right after.
  void changeRenWu(int id, int n);

  // Copies of the tasks of the current set, in id order (so group 1 first).
  std::vector<RENWU_TYPE> getCurrentRenWuList() const;

  virtual int getRenWuShuaXinTime() const { return _shuaXinTime; }
  virtual void setRenWuShuaXinTime(int value) { _shuaXinTime = value; }
  virtual bool getIsRenWuNew() const { return _isRenWuNew; }
  virtual void setIsRenWuNew(bool value) { _isRenWuNew = value; }

  // The task table, ids 1 to 15 in order.
  std::vector<RENWU_TYPE> renWuList;

 private:
  RenWuManager() = default;
  int _shuaXinTime = 0;
  bool _isRenWuNew = false;
};

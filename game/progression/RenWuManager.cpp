/*
 * Holds the task table and the progress of the active set. A draw resets the table, marks one task
 * per group and saves at once, whereas progress made through changeRenWu only reaches storage when
 * its caller saves. Readers get copies of the active tasks, so they must ask again after a change.
 */
#include "progression/RenWuManager.h"

#include <algorithm>

#include <new>

#include "shell/GameRand.h"
#include "shell/LocalManager.h"

RenWuManager* RenWuManager::getInstance() {
  static RenWuManager* instance = [] {
    // If memory runs out the pointer is null, and that null is kept for later calls.
    RenWuManager* m = new (std::nothrow) RenWuManager();
    if (m) m->initRenWu();
    return m;
  }();
  return instance;
}

void RenWuManager::initRenWu() {
  // Position i is the target of id i + 1, so id 4 needs 5 and id 10 needs 500.
  const int32_t targets[kGroups * kGroupSize] = {1, 2, 3, 5, 10, 15, 10, 20, 30, 500, 1000, 2000, 3, 6, 9};
  for (int i = 0; i < kGroups * kGroupSize; ++i) {
    RENWU_TYPE task;
    task.id = i + 1;
    task.name = "renwu" + std::to_string(task.id);
    task.target = targets[i];
    renWuList.push_back(task);
  }
}

void RenWuManager::addRenWu(bool force) {
  if (!force) {
    for (const RENWU_TYPE& task : renWuList)
      if (task.shuaxin) return;  // the current set stays
  }
  for (RENWU_TYPE& task : renWuList) {
    task.num = 0;
    task.shuaxin = false;
  }
  // The three draws in group order: a task of 1-5, of 6-10, of 11-15.
  for (int group = 0; group < kGroups; ++group) {
    // In the second group a draw of 7 gives 7 % 5 + 5 = index 7, which is id 8.
    const size_t at = static_cast<size_t>(gameRand() % kGroupSize + group * kGroupSize);
    if (at < renWuList.size()) renWuList[at].shuaxin = true;
  }
  setRenWuShuaXinTime(0);
  LocalManager::getInstance()->writeLocal_RenWu();
}

void RenWuManager::changeRenWu(int id, int n) {
  for (RENWU_TYPE& r : renWuList) {
    if (r.id != id || !r.shuaxin || r.num >= r.target) continue;
    // Capped: at 18 of 20, adding 5 gives 20.
    r.num = std::min(r.num + n, r.target);
  }
  const bool done = std::all_of(renWuList.begin(), renWuList.end(),
                                [](const RENWU_TYPE& r) { return !r.shuaxin || r.num >= r.target; });
  if (done) setIsRenWuNew(true);
}

std::vector<RENWU_TYPE> RenWuManager::getCurrentRenWuList() const {
  std::vector<RENWU_TYPE> set;
  for (const RENWU_TYPE& r : renWuList)
    if (r.shuaxin) set.push_back(r);
  return set;
}

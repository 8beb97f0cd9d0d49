// The task and achievement steps that wins, merges and likes call.
#include <gtest/gtest.h>

#include "progression/ChengJiuManager.h"
#include "progression/RenWuManager.h"

namespace {

// Ids start at 1 and the list is in id order, so id - 1 is the index. The reference is to the live
// record, which lets a test set its progress.
RENWU_TYPE& task(int id) { return RenWuManager::getInstance()->renWuList[static_cast<size_t>(id - 1)]; }
CHENGJIU_TYPE& achievement(int id) { return ChengJiuManager::getInstance()->chengJiuList[static_cast<size_t>(id - 1)]; }

// The current set: tasks 1, 10 and 13, one of each group.
void useSet(int a, int b, int c) {
  // Tasks not named leave the set, and counts and badge are cleared, because the manager is a
  // singleton and keeps what earlier tests did.
  for (RENWU_TYPE& r : RenWuManager::getInstance()->renWuList) {
    r.shuaxin = r.id == a || r.id == b || r.id == c;
    r.num = 0;
  }
  RenWuManager::getInstance()->setIsRenWuNew(false);
}

}  // namespace

TEST(RenWuSteps, AdvanceUpToTheTargetAndBadgeACompleteSet) {
  useSet(1, 10, 13);
  RenWuManager* m = RenWuManager::getInstance();
  task(10).num = 300;  // of 500
  // 300 + 400 would be 700, so the count stops at the target of 500.
  m->changeRenWu(10, 400);
  EXPECT_EQ(task(10).num, 500) << "no overflow past the target";
  EXPECT_FALSE(m->getIsRenWuNew());
  m->changeRenWu(2, 1);  // not in the set
  EXPECT_EQ(task(2).num, 0);
  m->changeRenWu(1, 1);
  m->changeRenWu(1, 5);  // already complete
  EXPECT_EQ(task(1).num, task(1).target);
  EXPECT_FALSE(m->getIsRenWuNew());
  m->changeRenWu(13, 3);
  EXPECT_TRUE(m->getIsRenWuNew()) << "every task of the set is complete";
}

TEST(ChengJiuSteps, AReachedAchievementStopsAndTheLastReachedIsNewest) {
  ChengJiuManager* m = ChengJiuManager::getInstance();
  achievement(16).num = 39;  // of 40
  // 39 + 2 gives 41 of 40: unlike a task, an achievement is not cut to its target.
  m->changeChengJiu(16, 2);
  EXPECT_EQ(achievement(16).num, 41) << "the last step may pass the target";
  EXPECT_EQ(m->getChengJiuNew(), 16);
  m->changeChengJiu(16, 2);
  EXPECT_EQ(achievement(16).num, 41) << "a reached achievement does not move";
  m->changeChengJiu(99, 1);  // no such record
  m->changeChengJiu(1, 1);
  m->changeChengJiu(7, 1);
  // The order of reaching is 16, 1, 7, so the answer is neither the highest id nor the first
  // reached.
  EXPECT_EQ(m->getChengJiuNew(), 7) << "the last reached in call order";
}

// Chapter progress: a fresh start, a chapter opened, and the report after
// the last chapter.
#include <gtest/gtest.h>

#include "kvt/io/Settings.h"
#include "progression/ChengJiuManager.h"
#include "progression/ZhengJieManager.h"
#include "shell/LocalManager.h"
#include "support/game/GameHarness.h"

using kvt::Settings;
using kvt_test::GameHarness;

namespace {
// Checks how the stored chapter counts and chapter achievements change when a chapter is opened.
// Each test stores its starting values, boots the harness, calls the manager, then reads both the
// live getters and the saved settings, so a change that is made in memory but not written also
// fails.
ZhengJieManager* zhangJie() { return ZhengJieManager::getInstance(); }
// The fallback of -1 tells a key that was never written from one saved as 0.
int savedChengJiu(int id) { return Settings::getInstance().getIntegerForKey(LocalManager::key("chengjiu", id, "_num"), -1); }
}  // namespace

TEST(ZhengJie, AFreshStartHasOneChapterOnItsFirstPage) {
  GameHarness h;
  ASSERT_TRUE(h.boot());
  EXPECT_EQ(zhangJie()->getZhangJie(), 1);
  EXPECT_EQ(zhangJie()->getCurrentZhangJie(), 1);
  EXPECT_FALSE(zhangJie()->getIsZhangJieNew());
}

TEST(ZhengJie, OpeningAChapterSavesBothCountsAndTheChapterAchievements) {
  GameHarness h;
  h.storeInt("max_zhangjie", 2);
  h.storeInt("current_zhangjie", 2);
  // Seeds achievement 3 part of the way, so the result depends on adding to a stored count.
  h.storeInt("chengjiu3_num", 1);  // one chapter done already
  ASSERT_TRUE(h.boot());
  zhangJie()->addZhangJie(3);
  EXPECT_EQ(zhangJie()->getZhangJie(), 3);
  EXPECT_TRUE(zhangJie()->getIsZhangJieNew());
  Settings& s = Settings::getInstance();
  EXPECT_EQ(s.getIntegerForKey("max_zhangjie", 0), 3);
  EXPECT_EQ(s.getIntegerForKey("current_zhangjie", 0), 2) << "the page stays until the screen turns it";
  // Achievements 2-6 want 1, 2, 3, 4, 5 chapters; 2 was reached before.
  const int expected[] = {0, 1, 2, 1, 1, 1};
  // The table starts at achievement 1, hence id - 1: achievement 3 reads expected[2], which is 2,
  // its stored 1 plus this chapter.
  for (int id = 2; id <= 6; ++id) EXPECT_EQ(savedChengJiu(id), expected[id - 1]) << "achievement " << id;
  EXPECT_EQ(ChengJiuManager::getInstance()->getChengJiuNew(), 3) << "the chapter-2 achievement is reached now";
  EXPECT_EQ(savedChengJiu(1), 0);
}

TEST(ZhengJie, TheLastChapterDoneCountsButOpensNothing) {
  GameHarness h;
  h.storeInt("max_zhangjie", 5);
  h.storeInt("current_zhangjie", 4);
  ASSERT_TRUE(h.boot());
  // Chapter 6 lies past the stored maximum of 5, so the achievements advance while both chapter
  // counts stay put.
  zhangJie()->addZhangJie(6);
  EXPECT_EQ(zhangJie()->getZhangJie(), 5);
  EXPECT_FALSE(zhangJie()->getIsZhangJieNew());
  for (int id = 2; id <= 6; ++id) EXPECT_EQ(savedChengJiu(id), 1) << "achievement " << id;
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("current_zhangjie", 0), 4);
}

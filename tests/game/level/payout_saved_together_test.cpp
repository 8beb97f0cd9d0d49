// A won level's payout is saved with the win it pays for: a kill at any write
// of the win leaves the next start with the coins, the passed level, the
// chapter it opens and its achievements, or with none of them (never coins
// for a level that must be won, and paid, again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/LevelFixture.h"
#include "kvt/io/Settings.h"
#include "support/game/KillSweep.h"

using namespace kvt;

namespace {

using Saved = std::vector<int>;

int stored(const std::string& key, int fallback) { return Settings::getInstance().getIntegerForKey(key, fallback); }

class Payout : public kvt_test::LevelFixture {};

TEST_F(Payout, TheCoinsOfAWonLevelAreSavedWithTheWin) {
  store("jinbi", 100);
  for (int id = 1; id <= 9; ++id) h.storeBool("guanka" + std::to_string(id) + "_open", true);
  open(10);
  bar()->setJinBi(55);
  view->setIsEnd(true);
  const auto results = kvt_test::killAtEveryWrite([&] { view->addChengGong(); }, [] {
    return Saved{stored("jinbi", -1), stored("guanka10_open", 0), stored("max_zhangjie", 1),
                 stored("chengjiu1_num", 0), stored("chengjiu2_num", 0)};
  });
  const Saved before{100, 0, 1, 0, 0};
  const Saved after{155, 1, 2, 1, 1};
  ASSERT_GE(results.size(), 3u) << "the win should have several writes to kill";
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE("killed at write " + std::to_string(i + 1));
    EXPECT_TRUE(results[i] == before || results[i] == after) << ::testing::PrintToString(results[i]);
  }
  EXPECT_EQ(results.front(), before);
  EXPECT_EQ(results.back(), after);
}

}  // namespace

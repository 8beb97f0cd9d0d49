// `kelvatrope play --bot`: the automatic player, from an empty store, plays
// levels 1-10 with seed 1 and wins each within three tries; the store then
// holds the passed levels, the coins its report adds up to and the finished
// tutorial. A new process on the same data folder goes on from the frontier.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "kvt/io/Settings.h"

namespace fs = std::filesystem;

namespace {

struct Try {
  int level = 0;
  bool won = false;
  int coins = 0;
  int served = 0;
};

struct Report {
  std::string out;
  std::vector<Try> tries;
  int purseBefore = -1, earned = 0, spent = 0, purseAfter = -1;
};

Report run(const fs::path& root, const std::string& args) {
  const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope play --bot --no-pictures --no-promo-server" +
                          " --data " + (root / "data").string() + " --out " + (root / "out").string() + " " + args +
                          " 2>&1";
  Report r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  EXPECT_EQ(::pclose(p), 0) << r.out;
  const std::regex line(R"(bot: level (\d+) (won|lost), coins (-?\d+), served (\d+), [0-9.]+ s)");
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), line); it != std::sregex_iterator(); ++it)
    r.tries.push_back({std::stoi((*it)[1]), (*it)[2] == "won", std::stoi((*it)[3]), std::stoi((*it)[4])});
  std::smatch m;
  const std::regex summary(R"(bot summary: .* purse (\d+) \+ earned (-?\d+) - spent (\d+) = (\d+))");
  if (std::regex_search(r.out, m, summary)) {
    r.purseBefore = std::stoi(m[1]);
    r.earned = std::stoi(m[2]);
    r.spent = std::stoi(m[3]);
    r.purseAfter = std::stoi(m[4]);
  }
  return r;
}

class BotCampaign : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("kvt_bot_campaign_" + std::to_string(::getpid()));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(BotCampaign, WinsLevelsOneToTenFromAnEmptyStoreWithinThreeTriesEach) {
  const Report r = run(root, "--seed 1 --levels 1-10");
  ASSERT_FALSE(r.tries.empty()) << r.out;
  std::map<int, int> tries;
  std::map<int, bool> won;
  int coins = 0;
  for (const Try& t : r.tries) {
    ++tries[t.level];
    EXPECT_FALSE(won[t.level]) << "level " << t.level << " played again after its win";
    won[t.level] = won[t.level] || t.won;
    coins += t.coins;
    if (t.won) EXPECT_GT(t.served, 0) << "level " << t.level;
  }
  for (int level = 1; level <= 10; ++level) {
    EXPECT_TRUE(won[level]) << "level " << level << "\n" << r.out;
    EXPECT_LE(tries[level], 3) << "level " << level;
  }
  EXPECT_EQ(tries.size(), 10u);
  EXPECT_EQ(r.earned, coins);
  EXPECT_EQ(r.purseAfter, r.purseBefore + r.earned - r.spent);

  kvt::Settings& s = kvt::Settings::getInstance();
  ASSERT_TRUE(s.open((root / "data" / "settings.db").string()));
  for (int level = 1; level <= 10; ++level)
    EXPECT_TRUE(s.getBoolForKey("guanka" + std::to_string(level) + "_open", false)) << level;
  EXPECT_FALSE(s.getBoolForKey("guanka11_open", false));
  EXPECT_EQ(s.getIntegerForKey("jinbi", -1), r.purseAfter);
  // The main tutorial ends at 30 once its last popup has been followed.
  EXPECT_EQ(s.getIntegerForKey("xinshou", -1), 30);
}

TEST_F(BotCampaign, ANewProcessOnTheSameDataGoesOnFromTheFrontier) {
  // Past the tutorial (it ends on the way into level 3), which otherwise
  // leads a returning player back to its own step.
  const Report first = run(root, "--seed 1 --levels 1-3");
  ASSERT_FALSE(first.tries.empty()) << first.out;
  ASSERT_EQ(first.tries.back().level, 3) << first.out;
  ASSERT_TRUE(first.tries.back().won) << first.out;
  {
    kvt::Settings& s = kvt::Settings::getInstance();
    ASSERT_TRUE(s.open((root / "data" / "settings.db").string()));
    EXPECT_EQ(s.getIntegerForKey("jinbi", -1), first.purseAfter);
    EXPECT_EQ(s.getIntegerForKey("xinshou", -1), 30);
    s.close();
  }
  const Report second = run(root, "--seed 1 --levels 4-4");
  ASSERT_FALSE(second.tries.empty()) << second.out;
  EXPECT_EQ(second.tries.front().level, 4) << second.out;
  EXPECT_EQ(second.out.find("the frontier is level"), std::string::npos) << second.out;
  // No consent view again: the agreement was kept.
  EXPECT_EQ(second.out.find("screen: YinSiView"), std::string::npos) << second.out;
}

}  // namespace

// The monkey on the host: random taps, drags, back keys, pauses, Java
// callbacks with hostile texts and a web service in random fault modes; the
// game keeps running and leaves a sound store within its table. Runs of a
// few seeds, bounded in wall time for a busy machine; CI runs a long one
// under the sanitizers.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kvt/io/Settings.h"

namespace fs = std::filesystem;

namespace {

struct HostRun {
  int status = -1;
  std::string out;
};

HostRun host(const std::string& args) {
  const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope " + args + " 2>&1";
  HostRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  r.status = ::pclose(p);
  return r;
}

class MonkeyData : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("kvt_monkey_" + std::to_string(::getpid()));
    fs::remove_all(data);
  }
  void TearDown() override { fs::remove_all(data); }
  fs::path data;
};

class Monkey : public MonkeyData, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Monkey, GameRunsOnAndTheStoreHoldsOnlyWhatItsTableAllows) {
  const HostRun r = host("monkey --events 20000 --max-seconds 120 --seed " + std::to_string(GetParam()) + " --data " +
                     data.string());
  ASSERT_TRUE(WIFEXITED(r.status)) << r.out;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.out;
  EXPECT_NE(r.out.find("monkey: ok"), std::string::npos) << r.out;
  // It got past the first screens.
  EXPECT_NE(r.out.find("ZhangJieView"), std::string::npos) << r.out;
  // A second run goes on from the store the first one left.
  const HostRun again = host("monkey --events 2000 --max-seconds 60 --seed " + std::to_string(GetParam() + 100) +
                         " --data " + data.string());
  EXPECT_EQ(again.status, 0) << again.out;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u));

// A returning player: the level, upgrade and skin screens get the events.
TEST_F(MonkeyData, ReturningPlayer) {
  const HostRun r = host("monkey --returning --events 20000 --max-seconds 120 --seed 5 --data " + data.string());
  ASSERT_TRUE(WIFEXITED(r.status)) << r.out;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.out;
  EXPECT_NE(r.out.find("monkey: ok"), std::string::npos) << r.out;
  // Deep screens: a level's start popup (levels open through it, under the
  // upgrade list) or the level itself.
  EXPECT_TRUE(r.out.find("KaiShiView") != std::string::npos || r.out.find("GuanKa") != std::string::npos) << r.out;
}

// Played through: between bursts of random events the automatic player plays
// on, and now and then lets a level run out. A returning player's run gets
// to levels' ends, both kinds, and on to a later chapter. Bounded by events
// only, so a slow machine makes it slower, never different.
TEST_F(MonkeyData, PlayedThroughItReachesLevelEndsAndLaterChapters) {
  const HostRun r = host("monkey --returning --play-through --events 10000 --seed 7 --data " + data.string());
  ASSERT_TRUE(WIFEXITED(r.status)) << r.out;
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.out;
  EXPECT_NE(r.out.find("monkey: ok"), std::string::npos) << r.out;
  const size_t popups = r.out.find("  popups:");
  ASSERT_NE(popups, std::string::npos) << r.out;
  const std::string popupLine = r.out.substr(popups, r.out.find('\n', popups) - popups);
  for (const char* popup : {"ChengGongView", "ShiBaiView"})
    EXPECT_NE(popupLine.find(popup), std::string::npos) << popup << "\n" << r.out;
  // The returning store starts in chapter 2; the third chapter's level view.
  EXPECT_NE(r.out.find("GuanKa3View"), std::string::npos) << r.out;
}

// The store check is not vacuous: values no writer of the game makes are
// reported, and the run fails.
TEST_F(MonkeyData, StoreCheckReportsValuesOutsideTheTable) {
  fs::create_directories(data);
  kvt::Settings& s = kvt::Settings::getInstance();
  ASSERT_TRUE(s.open((data / "settings.db").string()));
  s.setIntegerForKey("xinshou", 7);
  s.setIntegerForKey("pifu2_dengji", 9);
  s.setIntegerForKey("guanka3_open", 1);
  s.setBoolForKey("not_a_game_key", true);
  s.close();
  const HostRun r = host("monkey --events 0 --data " + data.string());
  ASSERT_TRUE(WIFEXITED(r.status)) << r.out;
  EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.out;
  for (const char* fault : {"'xinshou' = 7 is outside", "'pifu2_dengji' = 9 is outside", "'guanka3_open' is not a bool",
                            "key 'not_a_game_key' is none"})
    EXPECT_NE(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
}

TEST(MonkeyOptions, BadValuesAreRefusedByName) {
  for (const char* args : {"--events -1", "--events 1.5", "--seed 4294967296", "--max-seconds inf", "--bogus 1"}) {
    const HostRun r = host(std::string("monkey ") + args);
    ASSERT_TRUE(WIFEXITED(r.status)) << args;
    EXPECT_NE(WEXITSTATUS(r.status), 0) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("usage"), std::string::npos) << args << "\n" << r.out;
  }
}

}  // namespace

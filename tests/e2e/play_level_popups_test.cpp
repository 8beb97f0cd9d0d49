// `kelvatrope play` through the level popups: the chapter screen's start
// popup into a level and its pause popup; a lost level revived by a watched
// video and lost again without a second revive.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvt/render/Image.h"

namespace fs = std::filesystem;

namespace {

// Runs the real host binary in a shell with a scripted config and judges each run by its exit
// status, its printed log and the PNG files it leaves. A test passes JSON and options to the play
// helper, which writes the config under a temporary root, starts the host with its data and output
// folders there, and returns everything printed. The tests then search or count log lines, and one
// of them also opens pictures from the output folder. The root belongs to one test and is wiped
// before and after it, so no stored progress carries over.
class PlayLevelPopups : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep the folder apart from those of tests running
    // at the same time.
    root = fs::temp_directory_path() / ("kvt_play_level_popups_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // Leaves status untouched when the shell can't be started, so callers preset it to -1 and a run
  // that never began can't pass for a success.
  std::string play(const std::string& config, const std::string& args, int& status) {
    const fs::path file = root / "config.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host reads it.
    std::ofstream(file) << config;
    // The shell splits args into separate options, and 2>&1 folds error messages into the text
    // that the tests search.
    const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope play --data " + (root / "data").string() +
                            " --out " + (root / "out").string() + " --config " + file.string() + " " + args + " 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // This is the raw wait status rather than the exit code (an exit of 1 typically reads as 256
    // on Linux), so compare it only with zero.
    status = ::pclose(p);
    return out;
  }
  static size_t count(const std::string& out, const std::string& what) {
    size_t n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
  }
  // The size is read only once loading has succeeded; a missing or unreadable file gives false.
  bool picture(const std::string& name) {
    kvt::Image img;
    return img.initWithImageFile((root / "out" / name).string()) && img.getWidth() == 720 && img.getHeight() == 1280;
  }
  fs::path root;
};

TEST_F(PlayLevelPopups, ALevelOpensThroughItsStartPopupAndPausesAndContinues) {
  int status = -1;
  const std::string out = play(R"({
    "settings": { "yinsi_agree": true, "guanka1_open": true, "guanka2_open": true, "xinshou": 30 },
    "taps": [ { "node": "screen/*/zhangjie/root/guanka/guanka3", "when": "shown", "after": 3 },
              { "node": "popup/*/*/close", "when": "shown", "after": 1 },
              { "node": "popup/*/*/guoguan_jinbi", "when": "shown", "after": 1 },
              { "node": "popup/*/*/kaishi", "when": "shown", "after": 1 },
              { "node": "screen/*/*/zanting", "when": "shown", "after": 3 },
              { "node": "popup/*/*/jixu", "when": "shown", "after": 1 } ] })",
                               "--scene chapter --seconds 40", status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("popup: KaiShiView"), std::string::npos) << out;
  EXPECT_NE(out.find("screen: GuanKa1View"), std::string::npos) << out;
  EXPECT_NE(out.find("popup: ZanTingView"), std::string::npos) << out;
  EXPECT_NE(out.find("taps 6"), std::string::npos) << out;
  // The whole file name has to match, including its number, so a change to these names needs a
  // change here.
  EXPECT_TRUE(picture("008-tap-guoguan_jinbi.png")) << out;
  EXPECT_TRUE(picture("012-popup-ZanTingView.png")) << out;
}

TEST_F(PlayLevelPopups, AWatchedVideoRevivesALostLevelOnce) {
  int status = -1;
  const std::string out = play(R"({ "video": { "delay": 2.5, "watched": true },
    "taps": [ { "node": "popup/*/*/fuhuo", "when": "shown", "after": 1 } ] })",
                               "--level 3 --seconds 100", status);
  ASSERT_EQ(status, 0) << out;
  // Two losses against a single video request are what show the revive: without it the level would
  // be lost once, and with a second one the video would be requested twice.
  EXPECT_EQ(count(out, "popup: ShiBaiView"), 2u) << out;
  EXPECT_EQ(count(out, "decision: level 3 lost"), 2u) << out;
  EXPECT_EQ(count(out, "java: showRewardVideo()"), 1u) << out;
  EXPECT_NE(out.find("popup: RewardVideoLoadingView"), std::string::npos) << out;
  EXPECT_NE(out.find("java -> onInterstitialCloseComplete"), std::string::npos) << out;
}

TEST_F(PlayLevelPopups, AVideoClosedEarlyRevivesNothing) {
  int status = -1;
  const std::string out = play(R"({ "video": { "delay": 1, "watched": false },
    "taps": [ { "node": "popup/*/*/fuhuo", "when": "shown", "after": 1 } ] })",
                               "--level 3 --seconds 80", status);
  ASSERT_EQ(status, 0) << out;
  // One loss and one popup, where the watched video gives two of each, show that play didn't
  // resume.
  EXPECT_EQ(count(out, "popup: ShiBaiView"), 1u) << out;
  EXPECT_EQ(count(out, "decision: level 3 lost"), 1u) << out;
}

TEST_F(PlayLevelPopups, ABadVideoConfigIsRefused) {
  int status = -1;
  const std::string out = play(R"({ "video": { "delay": -1 } })", "--level 3 --seconds 1", status);
  EXPECT_NE(status, 0) << out;
  // A host that never started would also leave a nonzero status, so it is this message that proves
  // the config was refused.
  EXPECT_NE(out.find("'video'"), std::string::npos) << out;
}

}  // namespace

// The host's creative-play kit stages: the config's "kit" list puts the
// colouring picture and the dress-up doll on the screen, each pictured; an
// unknown stage is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "kvt/render/Image.h"

namespace fs = std::filesystem;

namespace {

class KitStage : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("kvt_kit_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  int play(const std::string& config, std::string& out) {
    const fs::path f = root / "config.json";
    std::ofstream(f) << config;
    const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope play --seconds 12 --data " +
                            (root / "data").string() + " --out " + (root / "out").string() + " --config " +
                            f.string() + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    return ::pclose(p);
  }
  std::vector<std::string> pictures(const std::string& part) {
    std::vector<std::string> out;
    if (!fs::exists(root / "out")) return out;
    for (const auto& e : fs::directory_iterator(root / "out"))
      if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static int count(const kvt::Image& img, kvt::Color4B c) {
    int n = 0;
    for (int y = 0; y < img.getHeight(); ++y)
      for (int x = 0; x < img.getWidth(); ++x) n += img.getPixel(x, y) == c;
    return n;
  }
  fs::path root;
};

}  // namespace

TEST_F(KitStage, TheColouringPictureAndTheDollArePictured) {
  std::string out;
  ASSERT_EQ(play(R"({"settings": {"yinsi_agree": true}, "kit": ["tuse", "zhuangban"]})", out), 0) << out;
  const std::vector<std::string> shots = pictures("KitStage");
  ASSERT_EQ(shots.size(), 2u) << out;
  kvt::Image colouring, doll;
  ASSERT_TRUE(colouring.initWithImageFile(shots[0]));
  ASSERT_TRUE(doll.initWithImageFile(shots[1]));
  // The plate's rim was filled with its blue; the salmon with its orange.
  EXPECT_GT(count(colouring, {120, 190, 255, 255}), 5000);
  EXPECT_GT(count(colouring, {255, 120, 80, 255}), 200);
  // The doll's skin, its green top and its yellow skirt are on the screen.
  EXPECT_GT(count(doll, {255, 217, 191, 255}), 5000);
  EXPECT_GT(count(doll, {63, 207, 111, 255}), 2000);
  EXPECT_GT(count(doll, {255, 210, 63, 255}), 2000);
}

TEST_F(KitStage, AnUnknownStageIsRefused) {
  std::string out;
  EXPECT_NE(play(R"({"kit": ["tuse", "nosuch"]})", out), 0);
  EXPECT_NE(out.find("nosuch"), std::string::npos) << out;
  out.clear();
  EXPECT_NE(play(R"({"kit": "tuse"})", out), 0);
}

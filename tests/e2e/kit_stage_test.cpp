// The host's creative-play kit stages: the config's "kit" list puts the
// colouring picture and the dress-up doll on the screen, each pictured; an
// unknown stage is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

#include "kvt/render/Image.h"
#include "support/HostRun.h"

namespace fs = std::filesystem;

namespace {

class KitStage : public kvt_test::HostRunTest {
 protected:
  int play(const std::string& config, std::string& out) {
    const kvt_test::HostRun r = HostRunTest::play("--seconds 12 --config " + writeConfig(config));
    out += r.out;
    return r.status;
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

// `kelvatrope play` with the scripted taps of skins.json, tasks.json and
// menu.json opens each progression popup and pictures it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kvt/render/Image.h"

namespace fs = std::filesystem;

namespace {

std::string run(const fs::path& root, const std::string& config, int seconds) {
  const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope play --data " + (root / "data").string() +
                          " --out " + (root / "out").string() + " --seconds " + std::to_string(seconds) +
                          " --config " + std::string(KVT_SOURCE_DIR) + "/host/java_part/" + config + " 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(::pclose(p), 0) << out;
  return out;
}

// The picture file named on the output line that follows `after`.
std::string pictureAfter(const std::string& out, const std::string& after) {
  const size_t at = out.find(after);
  if (at == std::string::npos) return {};
  const size_t pic = out.find("picture: ", at);
  if (pic == std::string::npos) return {};
  const size_t end = out.find('\n', pic);
  return out.substr(pic + 9, end - pic - 9);
}

// Most pixels of the 9 x 9 box around (x, y) (from the top left) have `rgb`.
bool mostly(const kvt::Image& img, int x, int y, uint32_t rgb) {
  int hits = 0;
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const uint8_t* p = img.getData() + (static_cast<size_t>(y + dy) * img.getWidth() + (x + dx)) * 4;
      hits += ((p[0] << 16) | (p[1] << 8) | p[2]) == static_cast<int>(rgb);
    }
  return hits > 40;
}

class PlayPopups : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("kvt_play_popups_" + std::to_string(::getpid()));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void expectInOrder(const std::string& out, const std::vector<std::string>& steps) {
    size_t at = 0;
    for (const std::string& step : steps) {
      const size_t found = out.find(step, at);
      ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << out;
      at = found;
      const std::string picture = pictureAfter(out.substr(found), step);
      EXPECT_TRUE(fs::exists(picture)) << step << ": " << picture;
    }
  }
  fs::path root;
};

TEST_F(PlayPopups, TheSkinRunPicturesEverySkinPopupAndTheShortageNotice) {
  const std::string out = run(root, "skins.json", 40);
  expectInOrder(out, {"popup: PiFuView", "popup: PiFuKaiSuoView", "tap: popup/*/*/pifu/pifu1/pifu2#2/icon",
                      "popup: GouMaiBuZuView", "tap: popup/*/*/*/goumai", "tap: popup/*/*/pifu/pifu1/pifu1#1/shiyong",
                      "popup: PiFuKaiSuoView", "popup: ChengJiuOpenView"});
  kvt::Image img;
  ASSERT_TRUE(img.initWithImageFile(pictureAfter(out, "popup: GouMaiBuZuView")));
  EXPECT_TRUE(mostly(img, 120, 700, 0xfff0d0)) << "the notice's panel in the middle of the window";
}

TEST_F(PlayPopups, TheTaskRunPicturesTheClaimTheCelebrationTheWallAndADetail) {
  const std::string out = run(root, "tasks.json", 40);
  expectInOrder(out, {"popup: RenWuView", "tap: popup/*/*/jiangli", "popup: ChengJiuOpenView",
                      "tap: screen/chengjiu_view/*/biaoti", "popup: ChengJiuXiangQingView"});
}

TEST_F(PlayPopups, TheMenuRunPicturesTheMenuAndALockedDishsNotice) {
  const std::string out = run(root, "menu.json", 30);
  expectInOrder(out, {"popup: CaiDanView", "tap: popup/*/*/xiayiye", "popup: CaiDanSuoView"});
}

}  // namespace

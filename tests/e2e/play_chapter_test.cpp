// `kelvatrope play --scene chapter`: the run goes launch -> title -> chapter
// screen and pictures it; a store that has passed levels 1 to 12 pictures
// page 2.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kvt/render/Image.h"

namespace fs = std::filesystem;

namespace {

std::string run(const fs::path& root, const std::string& config) {
  const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope play --data " + (root / "data").string() +
                          " --out " + (root / "out").string() + " --seconds 15 --scene chapter --config " +
                          std::string(KVT_SOURCE_DIR) + "/host/java_part/" + config + " 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(::pclose(p), 0) << out;
  return out;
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

class PlayChapter : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("kvt_play_chapter_" + std::to_string(::getpid()));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(PlayChapter, ConsentGivenRunsThroughTheTitleToTheChapterScreen) {
  const std::string out = run(root, "consent-given.json");
  size_t at = 0;
  for (const char* step : {"screen: HomeView", "scene: chapter", "screen: ZhangJieView", "picture:", "tap: open",
                           "chapter-pages.png"}) {
    const size_t found = out.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << out;
    at = found;
  }
  kvt::Image img;
  ASSERT_TRUE(img.initWithImageFile((root / "out" / "chapter-pages.png").string()));
  ASSERT_EQ(img.getWidth(), 720);
  ASSERT_EQ(img.getHeight(), 1280);
}

TEST_F(PlayChapter, AStoreThatPassedLevelsOneToTwelvePicturesPageTwo) {
  const std::string out = run(root, "chapter-page2.json");
  kvt::Image img;
  ASSERT_TRUE(img.initWithImageFile((root / "out" / "chapter-pages.png").string())) << out;
  // The page's level buttons sit in two rows of five; the third of the top
  // row is level 13, the frontier (green); the first two, 11 and 12, are
  // passed (gold); the rest are locked (grey).
  const int top = 1280 - 529;
  EXPECT_TRUE(mostly(img, 320, top, 0x48b04a)) << "level 13 is the frontier";
  EXPECT_TRUE(mostly(img, 78, top, 0xf2b632)) << "level 11 is passed";
  EXPECT_TRUE(mostly(img, 442, top + 30, 0xa8a8a8)) << "level 14 is locked";
}

}  // namespace

// `kelvatrope play --scene chapter`: the run goes launch -> title -> chapter
// screen and pictures it; a store that has passed levels 1 to 12 pictures
// page 2.
#include <gtest/gtest.h>

#include <string>

#include "kvt/render/Image.h"
#include "support/HostRun.h"

namespace {

using kvt_test::mostly;

class PlayChapter : public kvt_test::HostRunTest {
 protected:
  std::string run(const std::string& config) {
    const kvt_test::HostRun r = play("--seconds 15 --scene chapter --config " + kvt_test::javaPartConfig(config));
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
  }
};

TEST_F(PlayChapter, ConsentGivenRunsThroughTheTitleToTheChapterScreen) {
  const std::string out = run("consent-given.json");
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
  const std::string out = run("chapter-page2.json");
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

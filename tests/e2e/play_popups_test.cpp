// `kelvatrope play` with the scripted taps of skins.json, tasks.json and
// menu.json opens each progression popup and pictures it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kvt/render/Image.h"
#include "support/HostRun.h"

namespace fs = std::filesystem;

namespace {

// The picture file named on the output line that follows `after`.
std::string pictureAfter(const std::string& out, const std::string& after) {
  const size_t at = out.find(after);
  // An empty result means that the step or a picture line after it is missing; callers then fail
  // when they test or load the path.
  if (at == std::string::npos) return {};
  const size_t pic = out.find("picture: ", at);
  if (pic == std::string::npos) return {};
  const size_t end = out.find('\n', pic);
  // The 9 is the length of "picture: ". For "picture: a.png" and a newline, pic is 0 and end is
  // 14, so 5 characters are taken: "a.png". Without a newline, substr stops at the end of the
  // text.
  return out.substr(pic + 9, end - pic - 9);
}

using kvt_test::mostly;

// Plays scripted tap configs and checks that popups and taps appear in the log in the expected
// order, each followed by a picture that exists on disk. A test gets the log from run, then hands
// it to expectInOrder, which walks it step by step and uses pictureAfter to find the file
// belonging to each one. The skin run also loads one picture and checks its colour.
class PlayPopups : public kvt_test::HostRunTest {
 protected:
  std::string run(const std::string& config, int seconds) {
    const kvt_test::HostRun r =
        play("--seconds " + std::to_string(seconds) + " --config " + kvt_test::javaPartConfig(config));
    // A bad exit status is recorded without stopping, so the log is still returned and the order
    // checks can show how far the run got.
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
  }
  void expectInOrder(const std::string& out, const std::vector<std::string>& steps) {
    size_t at = 0;
    for (const std::string& step : steps) {
      const size_t found = out.find(step, at);
      // A fatal failure here leaves only this helper; the calling test carries on with its next
      // statement.
      ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << out;
      // The next search starts at this match, not past it, so the same step listed twice in a row
      // would match one line twice.
      at = found;
      // Cutting the log at the match ties the picture to this occurrence. PiFuKaiSuoView is listed
      // twice in the skin run, and a search of the full log would return the first one's picture
      // both times.
      const std::string picture = pictureAfter(out.substr(found), step);
      EXPECT_TRUE(fs::exists(picture)) << step << ": " << picture;
    }
  }
};

TEST_F(PlayPopups, TheSkinRunPicturesEverySkinPopupAndTheShortageNotice) {
  const std::string out = run("skins.json", 40);
  expectInOrder(out, {"popup: PiFuView", "popup: PiFuKaiSuoView", "tap: popup/*/*/pifu/pifu1/pifu2#2/icon",
                      "popup: GouMaiBuZuView", "tap: popup/*/*/*/goumai", "tap: popup/*/*/pifu/pifu1/pifu1#1/shiyong",
                      "popup: PiFuKaiSuoView", "popup: ChengJiuOpenView"});
  kvt::Image img;
  ASSERT_TRUE(img.initWithImageFile(pictureAfter(out, "popup: GouMaiBuZuView")));
  EXPECT_TRUE(mostly(img, 120, 700, 0xfff0d0)) << "the notice's panel in the middle of the window";
}

TEST_F(PlayPopups, TheTaskRunPicturesTheClaimTheCelebrationTheWallAndADetail) {
  const std::string out = run("tasks.json", 40);
  expectInOrder(out, {"popup: RenWuView", "tap: popup/*/*/jiangli", "popup: ChengJiuOpenView",
                      "tap: screen/chengjiu_view/*/biaoti", "popup: ChengJiuXiangQingView"});
}

TEST_F(PlayPopups, TheMenuRunPicturesTheMenuAndALockedDishsNotice) {
  const std::string out = run("menu.json", 30);
  expectInOrder(out, {"popup: CaiDanView", "tap: popup/*/*/xiayiye", "popup: CaiDanSuoView"});
}

}  // namespace

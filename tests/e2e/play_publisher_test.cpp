// `kelvatrope play` with a config whose "open" list names the publisher's
// views that no screen opens: each is opened in turn and pictured, and each
// picture shows the view's own colours where its content sits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kvt/render/Image.h"
#include "support/HostRun.h"

namespace fs = std::filesystem;

namespace {

class PlayPublisher : public kvt_test::HostRunTest {
 protected:
  std::string run(const std::string& config) {
    const kvt_test::HostRun r = play("--seconds 43 --config " + kvt_test::javaPartConfig(config));
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
  }
};

// Share of the picture's pixels with this colour.
double share(const kvt::Image& img, uint32_t rgb) {
  size_t hits = 0;
  const size_t n = static_cast<size_t>(img.getWidth()) * img.getHeight();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = img.getData() + i * 4;
    hits += static_cast<uint32_t>((p[0] << 16) | (p[1] << 8) | p[2]) == rgb;
  }
  return static_cast<double>(hits) / static_cast<double>(n);
}

TEST_F(PlayPublisher, EachNamedViewIsOpenedAndPictured) {
  const std::string out = run("publisher-views.json");
  struct View {
    const char* name;
    uint32_t colour;  // a fill of its own scene file's pictures
    double least;     // share of the picture
  };
  const View views[] = {
      {"map", 0x7dcea0, 0.3},          // the land
      {"buttons", 0x7dcea0, 0.3},      // over the map screen
      {"collection", 0x85929e, 0.05},  // the backs of the closed cards
      {"card", 0x1abc9c, 0.01},        // card 5
      {"daily", 0xf5cba7, 0.05},       // the days to come
      {"trophy", 0xa04000, 0.3},       // the wall
      {"trophy-open", 0xf1c40f, 0.01}, // the new cup
      {"video-coins", 0x28b463, 0.01}, // the watch button
      {"screenshot", 0x1e8449, 0.01},  // the save button
      {"policy", 0x2874a6, 0.03},      // the close bar
      {"exit", 0xc0392b, 0.01},        // the exit button
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    EXPECT_NE(out.find(std::string("open: ") + v.name + " (at"), std::string::npos) << out;
    const fs::path picture = root / "out" / (std::string("view-") + v.name + ".png");
    ASSERT_TRUE(fs::exists(picture)) << out;
    kvt::Image img;
    ASSERT_TRUE(img.initWithImageFile(picture.string()));
    EXPECT_EQ(img.getWidth(), 720);
    EXPECT_EQ(img.getHeight(), 1280);
    EXPECT_GT(share(img, v.colour), v.least);
  }
  EXPECT_NE(out.find("tap: screen/*/level"), std::string::npos) << "the map's first place is tapped";
  EXPECT_NE(out.find("log: http yinsizhengce neirong:"), std::string::npos) << "the policy text came from the local web service";
}

}  // namespace

// --no-pictures holds for every kind of run that takes pictures: the opened
// views, the chapter pages and the promotion panels still open, unpictured.
TEST_F(PlayPublisher, NoPicturesMeansNoneOfTheOpenedViewsPagesOrPanels) {
  struct Case {
    const char* what;
    std::string args;
    const char* opened;  // a line that shows the run did its work
  };
  const Case cases[] = {
      {"views", "--seconds 43 --config " + kvt_test::javaPartConfig("publisher-views.json"), "open: policy"},
      {"chapter pages", "--seconds 20 --scene chapter --config " + kvt_test::javaPartConfig("consent-given.json"),
       "tap: open"},
      {"promotion panels", "--seconds 20 --show-promo --config " + kvt_test::javaPartConfig("consent-given.json"),
       "screen: HomeView"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root / "out");
    const kvt_test::HostRun r = play(c.args + " --no-pictures", std::string("data-") + c.what[0]);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(c.opened), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("picture: "), std::string::npos) << r.out;
    EXPECT_TRUE(picture(".png").empty()) << picture(".png");
  }
}

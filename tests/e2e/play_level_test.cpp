// `kelvatrope play --level N`: a level entered straight after start-up, its
// customers coming and going, its decision and its pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kvt/render/Image.h"
#include "support/HostRun.h"

namespace {

// Hides the base fixture's play and picture behind versions that suit a level run: exit status and
// output come back apart, and a picture is checked rather than located.
class PlayLevel : public kvt_test::HostRunTest {
 protected:
  // The output of the run, with its exit status.
  std::string play(const std::string& args, int& status) {
    // The qualified name is needed: a plain play would find only the two-argument one above and
    // not compile.
    const kvt_test::HostRun r = HostRunTest::play(args);
    status = r.status;
    return r.out;
  }
  static size_t count(const std::string& out, const std::string& what) { return kvt_test::countOf(out, what); }
  // True only when the file loads and measures 720 by 1280, so a picture of another size fails
  // too.
  bool picture(const std::string& name) {
    kvt::Image img;
    return img.initWithImageFile((root / "out" / name).string()) && img.getWidth() == 720 && img.getHeight() == 1280;
  }
};

TEST_F(PlayLevel, LevelOneSeatsItsTwoCustomersAndIsDecidedOnceBothHaveLeft) {
  int status = -1;
  const std::string out = play("--level 1 --seconds 60", status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("screen: GuanKa1View"), std::string::npos) << out;
  EXPECT_EQ(count(out, "arrival: "), 2u) << out;
  EXPECT_EQ(count(out, "departure: "), 2u) << out;
  EXPECT_NE(out.find("patience out"), std::string::npos) << out;
  EXPECT_NE(out.find("decision: level 1 lost, goal 0 of 2"), std::string::npos) << out;
  EXPECT_TRUE(picture("level01-1-opening.png")) << out;
  EXPECT_TRUE(picture("level01-2-bubble.png")) << out;
}

TEST_F(PlayLevel, LevelThirtyOneSeatsItsTenCustomersAsSeatsFreeAndIsDecidedAfterTheLast) {
  int status = -1;
  const std::string out = play("--level 31 --seconds 140", status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("screen: GuanKa4View"), std::string::npos) << out;
  EXPECT_EQ(count(out, "arrival: "), 10u) << out;
  EXPECT_EQ(count(out, "departure: "), 10u) << out;
  EXPECT_NE(out.find("decision: level 31 lost, goal 0 of 14"), std::string::npos) << out;
  // find gives npos, the largest size_t, when nothing matches, so a missing tenth arrival fails
  // here too; a missing decision is caught by the line before.
  EXPECT_LT(out.find("arrival: guest look 10"), out.find("decision: ")) << out;
  EXPECT_TRUE(picture("level31-3-full.png")) << out;
}

TEST_F(PlayLevel, NoPicturesMeansNoneOfTheLevelsEither) {
  int status = -1;
  const std::string out = play("--level 1 --seconds 60 --no-pictures", status);
  ASSERT_EQ(status, 0) << out;
  // The decision shows that the level ran to its end, so the lack of pictures is not down to a run
  // that stopped early.
  EXPECT_NE(out.find("decision: level 1 lost"), std::string::npos) << out;
  EXPECT_EQ(count(out, "picture: "), 0u) << out;
  for (const char* name : {"level01-1-opening.png", "level01-2-bubble.png", "level01-3-full.png"})
    EXPECT_FALSE(std::filesystem::exists(root / "out" / name)) << name << "\n" << out;
}

TEST_F(PlayLevel, AnUnknownLevelIsRefused) {
  // Starts at 0, the value the checks below reject, so a status left unset could not pass.
  int status = 0;
  play("--level 51", status);
  EXPECT_NE(status, 0);
  // A fraction must be refused as well, not cut down to level 2.
  play("--level 2.5", status);
  EXPECT_NE(status, 0);
}

}  // namespace

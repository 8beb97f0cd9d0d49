// Particle emission on a seeded generator: each variance of the file spreads
// what it varies, no variance keeps every particle alike, and one seed gives
// one picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "kvt/base/Ref.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Image.h"
#include "kvt/render/Renderer.h"
#include "render_support.h"

using namespace kvt;
using namespace kvt::test;

namespace {

constexpr double kFrame = 1.0 / 60;
const Size kWindow(200, 200);

// A hundred small white dots, all born in the first frame at the emitter
// (and no more after it), standing still and living ten seconds.
ParticleConfig alike() {
  ParticleConfig c;
  c.maxParticles = 100;
  c.emissionRate = 100 / kFrame;
  c.duration = kFrame / 2;
  c.life = 10;
  c.speed = 0;
  c.angle = 90;
  c.startSize = 4;
  c.startColor = {1, 1, 1, 1};
  c.endColor = {1, 1, 1, 1};
  return c;
}

// Some drawn pixel is clearly not grey: the start colours differ by channel.
bool anyTinted(const Image* image) {
  for (int y = 0; y < image->getHeight(); ++y)
    for (int x = 0; x < image->getWidth(); ++x) {
      const Color4B p = at(image, x, y);
      if (std::abs(p.r - p.g) > 40 || std::abs(p.g - p.b) > 40) return true;
    }
  return false;
}

class ParticleTest : public RenderTest {
 protected:
  // The system at the window's centre after `seconds` of updates.
  ParticleSystem* run(const ParticleConfig& c, double seconds, unsigned seed = 7) {
    ParticleSystem* p = ParticleSystem::createWithConfig(c);
    keep = p;
    p->seed(seed);
    p->setPosition(100, 100);
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) p->update(static_cast<float>(kFrame));
    return p;
  }
  Image* picture(const ParticleConfig& c, double seconds, unsigned seed = 7) {
    return Renderer::render(run(c, seconds, seed), kWindow);
  }
  RefPtr<ParticleSystem> keep;
};

// Where the particles end up: each variance alone scatters them, and with
// none they stay one dot (or one line) together.
struct PlaceCase {
  const char* what;
  std::function<void(ParticleConfig&)> vary;
  double seconds;
  int minWidth, minHeight;  // the ink box with the variance
  int maxWidth;             // the ink box without it
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }

class Placement : public ParticleTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Placement, EachVarianceScattersAndNoneKeepsThemTogether) {
  const PlaceCase& c = GetParam();
  ParticleConfig varied = alike();
  c.vary(varied);
  ParticleConfig plain = varied;
  plain.positionVariance = {0, 0};
  plain.speedVariance = 0;
  plain.angleVariance = 0;

  const Box spread = inkBox(picture(varied, c.seconds));
  EXPECT_GE(spread.width(), c.minWidth) << "from " << spread.x0 << " to " << spread.x1;
  EXPECT_GE(spread.height(), c.minHeight) << "from " << spread.y0 << " to " << spread.y1;
  const Box together = inkBox(picture(plain, c.seconds));
  EXPECT_FALSE(together.empty());
  EXPECT_LE(together.width(), c.maxWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Variances, Placement,
    ::testing::Values(
        PlaceCase{"Position", [](ParticleConfig& c) { c.positionVariance = {60, 40}; }, kFrame, 90, 60, 6},
        PlaceCase{"Speed",
                  [](ParticleConfig& c) {
                    c.angle = 0;  // to the right, 10 to 90 px a second
                    c.speed = 50;
                    c.speedVariance = 40;
                  },
                  1.0, 55, 1, 8},
        PlaceCase{"Angle",
                  [](ParticleConfig& c) {
                    c.speed = 50;  // every way round the emitter
                    c.angleVariance = 180;
                  },
                  1.0, 80, 80, 6}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ParticleTest, LifeVarianceSpreadsTheDeaths) {
  ParticleConfig c = alike();
  c.life = 1;
  EXPECT_EQ(run(c, 0.5)->getParticleCount(), 100u) << "without variance all live to the end";
  EXPECT_EQ(run(c, 1.0 + 2 * kFrame)->getParticleCount(), 0u);
  c.lifeVariance = 0.9;
  const size_t half = run(c, 0.5)->getParticleCount();
  EXPECT_GT(half, 10u);
  EXPECT_LT(half, 90u) << "lives from 0.1 to 1.9 s: some die before half a second";
  EXPECT_GT(run(c, 1.2)->getParticleCount(), 0u) << "and some outlive one second";
}

TEST_F(ParticleTest, ColourVarianceTintsEachParticleByItself) {
  ParticleConfig c = alike();
  c.positionVariance = {80, 80};  // apart, so each dot shows its own colour
  c.startColor = {0.5f, 0.5f, 0.5f, 1};
  c.endColor = c.startColor;
  EXPECT_FALSE(anyTinted(picture(c, kFrame)));
  c.startColorVariance = {0.5f, 0.5f, 0.5f, 0};
  c.endColorVariance = c.startColorVariance;
  EXPECT_TRUE(anyTinted(picture(c, kFrame)));
}

TEST_F(ParticleTest, SizeVarianceMakesSomeDotsLarger) {
  ParticleConfig c = alike();
  c.startSize = 6;
  const Box one = inkBox(picture(c, kFrame));
  EXPECT_LE(one.width(), 8);
  c.startSizeVariance = 5;  // 1 to 11 px
  const Box largest = inkBox(picture(c, kFrame));
  EXPECT_GE(largest.width(), 9) << "all drawn over one point: the largest dot shows";
}

TEST_F(ParticleTest, OneSeedGivesOnePictureAndAnotherSeedAnother) {
  ParticleConfig c = alike();
  c.positionVariance = {60, 60};
  c.speed = 30;
  c.speedVariance = 20;
  c.angleVariance = 180;
  auto bytes = [&](unsigned seed) {
    Image* image = picture(c, 0.5, seed);
    return std::string(reinterpret_cast<const char*>(image->getData()),
                       static_cast<size_t>(image->getWidth() * image->getHeight() * 4));
  };
  const std::string first = bytes(11);
  EXPECT_EQ(bytes(11), first);
  EXPECT_NE(bytes(12), first);
}

// A moving emitter: free particles stay at the place of their emission (a
// trail), grouped ones travel with it, relative ones follow the parent only.
struct MoveCase {
  const char* what;
  ParticlePositionType type;
  bool dotAtStart;    // the first burst still drawn where it was born
  bool followParent;  // the burst moves when the parent does
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class Moving : public ParticleTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moving, ParticlesOfAMovedEmitterStayByPositionType) {
  const MoveCase& c = GetParam();
  ParticleConfig conf = alike();
  conf.positionType = c.type;
  RefPtr<Node> parent(Node::create());
  ParticleSystem* p = ParticleSystem::createWithConfig(conf);
  parent->addChild(p);
  p->setPosition(50, 100);
  p->update(static_cast<float>(kFrame));  // the one burst, at (50, 100)
  p->setPosition(150, 100);               // the emitter flies on
  p->update(static_cast<float>(kFrame));
  Box ink = inkBox(Renderer::render(parent.get(), kWindow));
  ASSERT_FALSE(ink.empty());
  const int x = (ink.x0 + ink.x1) / 2;
  EXPECT_NEAR(x, c.dotAtStart ? 50 : 150, 4);

  parent->setPosition(0, -40);  // the parent moves down
  ink = inkBox(Renderer::render(parent.get(), kWindow));
  ASSERT_FALSE(ink.empty());
  const int y = (ink.y0 + ink.y1) / 2;
  EXPECT_NEAR(y, c.followParent ? 60 : 100, 4);
}

INSTANTIATE_TEST_SUITE_P(PositionTypes, Moving,
                         ::testing::Values(MoveCase{"Free", ParticlePositionType::Free, true, false},
                                           MoveCase{"Relative", ParticlePositionType::Relative, true, true},
                                           MoveCase{"Grouped", ParticlePositionType::Grouped, false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ParticleFile, PositionTypeIsFreeUnlessTheFileSaysOtherwise) {
  const std::string dir = ::testing::TempDir();
  auto write = [&](const std::string& name, const std::string& body) {
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key><real>5</real>" + body +
                "</dict></plist>")
                   .c_str(),
               f);
    std::fclose(f);
    return path;
  };
  struct Case {
    const char* body;
    ParticlePositionType type;
  } cases[] = {{"", ParticlePositionType::Free},
               {"<key>positionType</key><integer>0</integer>", ParticlePositionType::Free},
               {"<key>positionType</key><integer>1</integer>", ParticlePositionType::Relative},
               {"<key>positionType</key><integer>2</integer>", ParticlePositionType::Grouped},
               {"<key>positionType</key><integer>7</integer>", ParticlePositionType::Free}};
  int i = 0;
  for (const Case& c : cases) {
    RefPtr<ParticleSystem> p(ParticleSystem::create(write("p" + std::to_string(i++) + ".plist", c.body)));
    ASSERT_NE(p.get(), nullptr) << c.body;
    EXPECT_EQ(p->getConfig().positionType, c.type) << c.body;
  }
}

}  // namespace

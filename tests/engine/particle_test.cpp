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

}  // namespace

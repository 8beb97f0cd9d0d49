// Bite marks: the four shapes (disc strict, wide 41 x 21), clipping at a
// corner, a bite outside the picture, pictures shared by file name, the
// reload in place, and eating with nothing to eat.
#include <gtest/gtest.h>

#include "PixelFixture.h"
#include "kit/KitPixels.h"
#include "kit/EatManager.h"
#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "shell/GameRand.h"

using namespace kvt;
using namespace kit_test;

namespace {

// The tests share one pattern: a bite goes in through eat(), then alpha is read back from the
// manager's picture or from a sprite's texture. The sprites a and b are separate objects showing
// the same picture, and every bite made through the helper names the same file.
class Eat : public ::testing::Test {
 protected:
  void SetUp() override {
    RefPtr<Image> food(Image::create(kSide, kSide));
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) food->setPixel(x, y, {220, 160, 60, 255});
    file = dir.write("food.png", food.get());
    a = spriteShowing(food.get());
    b = spriteShowing(food.get());
    m = EatManager::getInstance();
  }
  // The random source is static, so without this reset the fixed shape would carry over into later
  // tests.
  void TearDown() override { GameRand::resetSource(); }
  // The next bite takes this shape.
  static void nextShape(int shape) {
    // Adding a multiple of four leaves the remainder by four equal to shape: for shape 2 the
    // source returns 4002, and 4002 % 4 is 2.
    GameRand::setSource([shape] { return 4 * 1000 + shape; });
  }
  void eat(Sprite* s, Vec2 p, float r, int shape) {
    nextShape(shape);
    RefPtr<Touch> t(Touch::create(1, p));
    m->onEat(s, file, t.get(), r);
  }
  // Takes sprite coordinates with y up, while image rows count from the top, so y = 0 reads row
  // 79. Only alpha 0 counts as bitten.
  static bool bitten(const Image* img, int x, int y) { return img->getPixel(x, kSide - 1 - y).a == 0; }
  static int bittenCount(const Image* img) {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += bitten(img, x, y);
    return n;
  }

  // Large enough that no shape of radius 10 at (40, 40) is clipped: the longest side runs from 20
  // to 60, inside 0..79.
  static constexpr int kSide = 80;
  TempDir dir;
  std::string file;
  RefPtr<Sprite> a, b;
  EatManager* m = nullptr;
};

TEST_F(Eat, ShapesAroundTheTouch) {
  struct Case {
    const char* label;
    int shape;
    // For the disc, 317 whole points lie within or on radius 10; the 12 at exactly 10, such as
    // (10, 0) and (6, 8), drop out, which leaves 305.
    int count;
  };
  // r = 10 at the whole point (40, 40).
  const Case cases[] = {
      {"disc: lattice points strictly closer than 10", EatManager::kDisc, 305},
      {"square: 21 x 21", EatManager::kSquare, 21 * 21},
      {"wide: 41 x 21", EatManager::kWide, 41 * 21},
      {"tall: 21 x 41", EatManager::kTall, 21 * 41},
  };
  for (const Case& c : cases) {
    // Bites add up on one picture, so each shape needs a whole one or its count would include the
    // shapes before it.
    m->clearEatImage();
    eat(a.get(), Vec2(40, 40), 10, c.shape);
    EXPECT_EQ(bittenCount(m->getEatImage()), c.count) << c.label;
  }
  m->clearEatImage();
  eat(a.get(), Vec2(40, 40), 10, EatManager::kDisc);
  // This pointer is used again after the next clear, which works because clearing keeps the same
  // Image object.
  const Image* img = m->getEatImage();
  EXPECT_TRUE(bitten(img, 49, 40));
  EXPECT_FALSE(bitten(img, 50, 40)) << "distance 10 is not under 10";
  EXPECT_TRUE(bitten(img, 47, 47));   // 98 < 100
  EXPECT_FALSE(bitten(img, 48, 47));  // 113
  m->clearEatImage();
  eat(a.get(), Vec2(40, 40), 10, EatManager::kWide);
  // The wide bite covers x 20..60 and y 30..50 with both ends included, so these are two opposite
  // corners, and 19 and 51 are the first values outside.
  EXPECT_TRUE(bitten(img, 20, 30));
  EXPECT_TRUE(bitten(img, 60, 50));
  EXPECT_FALSE(bitten(img, 19, 40));
  EXPECT_FALSE(bitten(img, 40, 51));
}

TEST_F(Eat, ABiteAtACornerClearsOnlyWhatIsInside) {
  eat(a.get(), Vec2(0, 0), 5, EatManager::kSquare);
  EXPECT_EQ(bittenCount(m->getEatImage()), 36);  // x, y in 0..5
  // The touch lies one past the last pixel on both axes. The unclipped bite would be x 70..90, y
  // 75..85. The first bite is still there and does not overlap it, so the counts add.
  eat(a.get(), Vec2(kSide, kSide), 5, EatManager::kWide);
  EXPECT_EQ(bittenCount(m->getEatImage()), 36 + 10 * 5);  // x 70..79, y 75..79
}

TEST_F(Eat, ABiteOutsideChangesNoPixelButRefreshes) {
  const kit::ShownVersion before = kit::shownVersion(a.get());
  // With radius 10 the tall shape spans x -60..-40 and y 280..320, so no part of it meets the
  // picture.
  eat(a.get(), Vec2(-50, 300), 10, EatManager::kTall);
  EXPECT_EQ(bittenCount(m->getEatImage()), 0);
  EXPECT_NE(kit::shownVersion(a.get()), before);
}

TEST_F(Eat, SpritesOfOneFileShareTheirBites) {
  eat(a.get(), Vec2(20, 20), 4, EatManager::kSquare);
  const Texture* ta = a->getTexture();
  EXPECT_EQ(ta->getPixel(20, kSide - 1 - 20).a, 0);
  EXPECT_EQ(ta->getPixel(60, kSide - 1 - 60).a, 255);
  // Each bite reaches 4 pixels from its centre, 16..24 and 56..64, so they cannot overlap and each
  // probe answers for one bite.
  eat(b.get(), Vec2(60, 60), 4, EatManager::kSquare);
  const Texture* tb = b->getTexture();
  EXPECT_EQ(tb->getPixel(20, kSide - 1 - 20).a, 0) << "the bite on the other sprite shows";
  EXPECT_EQ(tb->getPixel(60, kSide - 1 - 60).a, 0);
}

TEST_F(Eat, ClearRestoresInPlaceSoLaterCallsAreSafe) {
  eat(a.get(), Vec2(20, 20), 6, EatManager::kDisc);
  Image* img = m->getEatImage();
  ASSERT_GT(bittenCount(img), 0);
  m->clearEatImage();
  EXPECT_EQ(m->getEatImage(), img);
  EXPECT_EQ(bittenCount(img), 0);
  EXPECT_EQ(img->getPixel(20, 20), (Color4B{220, 160, 60, 255}));
  m->onChangeRGB(3, 4);
  // The two calls from here are just outside, at x = -1 and y = 80. The count of 1 below shows
  // that neither wrapped onto another pixel.
  m->onChangeRGB(-1, 4);
  m->onChangeRGB(3, kSide);
  EXPECT_EQ(bittenCount(img), 1);
  EXPECT_TRUE(bitten(img, 3, 4));
  EXPECT_EQ(m->getEatImageIcon(file), img);
}

TEST_F(Eat, NothingToEatLogsAndChangesNothing) {
  LogCapture log;
  m->onChangeRGB(1, 1);  // no picture yet
  RefPtr<Touch> t(Touch::create(1, Vec2(10, 10)));
  m->onEat(nullptr, file, t.get(), 5);
  m->onEat(a.get(), file, nullptr, 5);
  m->onEat(a.get(), "kit/no-such-food.png", t.get(), 5);
  EXPECT_EQ(m->getEatImage(), nullptr);
  EXPECT_TRUE(log.contains("no sprite or touch"));
  EXPECT_TRUE(log.contains("not loaded"));
}

}  // namespace

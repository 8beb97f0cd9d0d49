// The colouring flood fill: tables over hand-made pictures (spread, stops,
// marks, taps that change nothing), the five-point fill, the pixel-by-pixel
// entry points, and drawing with no picture or a sprite that is gone.
#include <gtest/gtest.h>

#include "PixelFixture.h"
#include "kit/ColorManager.h"
#include "kit/KitPixels.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Log.h"

using namespace kvt;
using namespace kit_test;

namespace {

struct FillCase {
  const char* label;
  Rows before;
  int col, row;  // the tapped letter
  Color3B color;
  Rows after;
  bool refreshed;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.label; }

class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, DrawColor) {
  const FillCase& c = GetParam();
  TempDir dir;
  const std::string file = dir.write("art.png", c.before);
  RefPtr<Image> shown = imageOf(c.before);
  RefPtr<Sprite> sprite = spriteShowing(shown.get());
  ColorManager* m = ColorManager::getInstance();
  m->addColorImage(sprite.get(), file);
  ASSERT_NE(m->getImage(), nullptr);
  const kit::ShownVersion before = kit::shownVersion(sprite.get());
  m->drawColor(letter(c.before, c.col, c.row), c.color);
  // The picture compares alpha too: no 254 mark is left anywhere.
  EXPECT_EQ(rowsOf(m->getImage()), c.after) << c.label;
  EXPECT_EQ(kit::shownVersion(sprite.get()) != before, c.refreshed) << c.label;
  if (c.refreshed) {
    // The texture shows the fill (marks and all: it is made before they go).
    const Texture* t = sprite->getTexture();
    Rows shownRows = rowsOf(t->getData(), t->getWidth(), t->getHeight());
    for (size_t y = 0; y < shownRows.size(); ++y)
      for (size_t x = 0; x < shownRows[y].size(); ++x)
        if (c.after[y][x] == 'F' && c.before[y][x] != 'F') {
          const Color4B p = t->getPixel(static_cast<int>(x), static_cast<int>(y));
          EXPECT_EQ(p.r, kFill.r);
          EXPECT_EQ(p.a, ColorManager::kMark);
        }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTable,
    ::testing::Values(
        FillCase{"a region spreads through its four neighbours, not across a diagonal contact",
                 {"WWKKK",
                  "WWKKK",
                  "KKWWW",
                  "KKWWW"},
                 0, 0, kFill,
                 {"FFKKK",
                  "FFKKK",
                  "KKWWW",
                  "KKWWW"},
                 true},
        FillCase{"a region on the left edge does not wrap to the row above's right end",
                 {"KKKKW",
                  "WKKKK"},
                 0, 1, kFill,
                 {"KKKKW",
                  "FKKKK"},
                 true},
        FillCase{"a one-pixel region fills",
                 {"KKK",
                  "KWK",
                  "KKK"},
                 1, 1, kFill,
                 {"KKK",
                  "KFK",
                  "KKK"},
                 true},
        FillCase{"a channel one off stops the fill",
                 {"WWwWW"},
                 0, 0, kFill,
                 {"FFwWW"},
                 true},
        FillCase{"partly transparent pixels keep their alpha and never join",
                 {"WtW",
                  "WWW"},
                 0, 0, kFill,
                 {"FtF",
                  "FFF"},
                 true},
        FillCase{"a tap on a partly transparent pixel fills the region around it",
                 {"WWW",
                  "WtW",
                  "WWW"},
                 1, 1, kFill,
                 {"FFF",
                  "FtF",
                  "FFF"},
                 true},
        FillCase{"each of the four neighbours of a translucent tap seeds its own region",
                 {"KWK",
                  "WtW",
                  "KWK"},
                 1, 1, kFill,
                 {"KFK",
                  "FtF",
                  "KFK"},
                 true},
        FillCase{"filling with the colour a region has leaves it as it was",
                 {"WWK",
                  "WWK"},
                 0, 0, Color3B{255, 255, 255},
                 {"WWK",
                  "WWK"},
                 true},
        FillCase{"a tap on black changes nothing and sets no texture",
                 {"WKW"},
                 1, 0, kFill,
                 {"WKW"},
                 false}));

TEST(ColorManager, ATapOutsideThePictureChangesNothing) {
  const Rows art = {"WW", "WW"};
  TempDir dir;
  RefPtr<Image> shown = imageOf(art);
  RefPtr<Sprite> sprite = spriteShowing(shown.get());
  ColorManager* m = ColorManager::getInstance();
  m->addColorImage(sprite.get(), dir.write("art.png", art));
  const kit::ShownVersion before = kit::shownVersion(sprite.get());
  for (const Vec2& p : {Vec2(2.5f, 0.5f), Vec2(0.5f, 2.5f), Vec2(-1.5f, 0.5f), Vec2(0.5f, -3.f)}) {
    m->drawColor(p, kFill);
    m->drawCircleColor(p + Vec2(40, 40), kFill);  // every start point outside
  }
  EXPECT_EQ(rowsOf(m->getImage()), art);
  // drawCircleColor refreshes even when it filled nothing; drawColor never did.
  EXPECT_NE(kit::shownVersion(sprite.get()), before);
}

// Outlines at x = 7, 17 and y = 7, 17 cut a 25 x 25 picture into nine cells;
// the five start points around (12, 12) land in the middle cell and its four
// side neighbours, so one call fills five regions and leaves the corners.
TEST(ColorManager, CircleFillReachesFiveRegions) {
  RefPtr<Image> art(Image::create(25, 25));
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 25; ++x) {
      const bool line = x == 7 || x == 17 || y == 7 || y == 17;
      art->setPixel(x, y, line ? Color4B{0, 0, 0, 255} : Color4B{255, 255, 255, 255});
    }
  TempDir dir;
  RefPtr<Sprite> sprite = spriteShowing(art.get());
  ColorManager* m = ColorManager::getInstance();
  m->addColorImage(sprite.get(), dir.write("grid.png", art.get()));
  m->drawCircleColor(at(12, 12), kFill);
  const Image* img = m->getImage();
  auto filled = [&](int x, int y) {  // sprite space
    const Color4B p = img->getPixel(x, 24 - y);
    EXPECT_EQ(p.a, 255);
    return p.r == kFill.r && p.g == kFill.g && p.b == kFill.b;
  };
  EXPECT_TRUE(filled(12, 12));  // middle
  EXPECT_TRUE(filled(2, 12));   // left
  EXPECT_TRUE(filled(12, 22));  // above
  EXPECT_TRUE(filled(22, 12));  // right
  EXPECT_TRUE(filled(12, 2));   // below
  for (auto [x, y] : {std::pair{2, 2}, {22, 2}, {2, 22}, {22, 22}}) EXPECT_FALSE(filled(x, y)) << x << "," << y;
}

// Five lone white pixels on black, the outer four exactly 10 pixels left,
// above, right and below the middle one: one call fills all five, and a step
// of 9 or 11 would land on black or off the picture.
TEST(ColorManager, CircleFillStartsTenPixelsAway) {
  RefPtr<Image> art(Image::create(21, 21));
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) art->setPixel(x, y, Color4B{0, 0, 0, 255});
  const std::pair<int, int> lone[] = {{10, 10}, {0, 10}, {10, 20}, {20, 10}, {10, 0}};  // sprite space
  for (auto [x, y] : lone) art->setPixel(x, 20 - y, Color4B{255, 255, 255, 255});
  TempDir dir;
  RefPtr<Sprite> sprite = spriteShowing(art.get());
  ColorManager* m = ColorManager::getInstance();
  m->addColorImage(sprite.get(), dir.write("dots.png", art.get()));
  m->drawCircleColor(at(10, 10), kFill);
  int filled = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      const Color4B p = m->getImage()->getPixel(x, y);
      filled += p.r == kFill.r && p.g == kFill.g && p.b == kFill.b && p.a == 255;
    }
  EXPECT_EQ(filled, 5);
  for (auto [x, y] : lone) EXPECT_EQ(m->getImage()->getPixel(x, 20 - y).g, kFill.g) << x << "," << y;
}

TEST(ColorManager, PixelByPixelEntryPoints) {
  const Rows art = {"WKW", "WWW"};
  TempDir dir;
  RefPtr<Image> shown = imageOf(art);
  RefPtr<Sprite> sprite = spriteShowing(shown.get());
  ColorManager* m = ColorManager::getInstance();
  m->addColorImage(sprite.get(), dir.write("art.png", art));
  const kit::ShownVersion before = kit::shownVersion(sprite.get());
  EXPECT_FALSE(m->onClickColor(1, 1));  // black
  EXPECT_FALSE(m->onClickColor(3, 0));  // outside
  ASSERT_TRUE(m->onClickColor(0, 0));
  EXPECT_EQ(m->getSeedColor(), (Color3B{255, 255, 255}));
  EXPECT_TRUE(m->drawImage(0, 0, kFill));
  EXPECT_FALSE(m->drawImage(0, 0, kFill));  // marked: not twice
  EXPECT_FALSE(m->drawImage(1, 1, kFill));  // not the seed colour
  EXPECT_FALSE(m->drawImage(-1, 0, kFill));
  EXPECT_EQ(m->getImage()->getPixel(0, 1).a, ColorManager::kMark);
  m->drawImageEnd();
  EXPECT_EQ(rowsOf(m->getImage()), (Rows{"WKW", "FWW"}));
  EXPECT_EQ(kit::shownVersion(sprite.get()), before);  // the caller refreshes
}

TEST(ColorManager, DrawingWithoutAPictureOrASpriteDoesNothingAndLogs) {
  ColorManager* m = ColorManager::getInstance();
  {
    LogCapture log;
    m->drawColor(at(0, 0), kFill);
    m->drawCircleColor(at(0, 0), kFill);
    EXPECT_TRUE(log.contains("no picture loaded"));
  }
  const Rows art = {"WW"};
  TempDir dir;
  const std::string file = dir.write("art.png", art);
  {
    RefPtr<Image> shown = imageOf(art);
    RefPtr<Sprite> sprite = spriteShowing(shown.get());
    m->addColorImage(sprite.get(), file);
  }
  AutoreleasePool::getInstance().drain();  // the sprite is gone, as after a screen switch
  EXPECT_EQ(m->getSprite(), nullptr);
  LogCapture log;
  m->drawColor(at(0, 0), kFill);
  EXPECT_TRUE(log.contains("no sprite"));
  EXPECT_EQ(rowsOf(m->getImage()), art);
  // A file that does not load leaves no picture.
  m->addColorImage(nullptr, "kit/no-such-picture.png");
  EXPECT_EQ(m->getImage(), nullptr);
}

// The span fill against the plain wave-by-wave spread over the four
// neighbours, on random three-colour pictures with partly transparent and
// black pixels: the same pixels change, to the same values. The reference's
// first wave is the start and its four neighbours, in that order; the seed is
// the start's colour whatever its alpha.
TEST(ColorManager, SpanFillPaintsWhatTheFourNeighbourSpreadReaches) {
  const Color4B inks[] = {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 254, 255}, {255, 255, 255, 100}};
  unsigned seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  TempDir dir;
  int translucentStarts = 0;
  for (int round = 0; round < 40; ++round) {
    const int w = 5 + static_cast<int>(next() % 40), h = 5 + static_cast<int>(next() % 30);
    RefPtr<Image> art(Image::create(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned r = next() % 10;
        art->setPixel(x, y, inks[r < 6 ? 0 : r < 8 ? 1 : r < 9 ? 2 : 3]);
      }
    const int sx = static_cast<int>(next() % w), sy = static_cast<int>(next() % h);
    if (round % 4 == 0) art->setPixel(sx, h - 1 - sy, inks[3]);  // a tap on a translucent pixel
    RefPtr<Sprite> sprite = spriteShowing(art.get());
    ColorManager* m = ColorManager::getInstance();
    m->addColorImage(sprite.get(), dir.write("r" + std::to_string(round) + ".png", art.get()));
    // The reference: sprite space, y up.
    RefPtr<Image> want(Image::create(w, h));
    want->initWithRawData(w, h, art->getData());
    auto get = [&](int x, int y) { return want->getPixel(x, h - 1 - y); };
    const Color4B start = get(sx, sy);
    if (!(start.r == 0 && start.g == 0 && start.b == 0)) {
      translucentStarts += start.a != 255;
      std::vector<std::pair<int, int>> wave{{sx, sy}, {sx - 1, sy}, {sx + 1, sy}, {sx, sy - 1}, {sx, sy + 1}}, more;
      while (!wave.empty()) {
        for (auto [x, y] : wave) {
          if (x < 0 || y < 0 || x >= w || y >= h) continue;
          const Color4B p = get(x, y);
          if (p.r != start.r || p.g != start.g || p.b != start.b || p.a != 255) continue;
          want->setPixel(x, h - 1 - y, {kFill.r, kFill.g, kFill.b, 254});
          for (auto n : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) more.push_back(n);
        }
        wave.swap(more);
        more.clear();
      }
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (want->getPixel(x, y).a == 254) want->setPixel(x, y, {kFill.r, kFill.g, kFill.b, 255});
    }
    m->drawColor(at(sx, sy), kFill);
    ASSERT_EQ(rowsOf(m->getImage()), rowsOf(want.get())) << "round " << round;
  }
  EXPECT_GE(translucentStarts, 10);
}

TEST(KitPixels, AddressesRowsFromTheBottomAndRefusesShortData) {
  // 3 x 2: sprite row 0 is the image's last row.
  EXPECT_EQ(kit::pixelOffset(3, 2, 24, 0, 0), 12);
  EXPECT_EQ(kit::pixelOffset(3, 2, 24, 2, 1), 8);
  EXPECT_EQ(kit::pixelOffset(3, 2, 24, 3, 0), -1);
  EXPECT_EQ(kit::pixelOffset(3, 2, 24, 0, -1), -1);
  // Data shorter than 4 x W x H: the pixels past its end are refused.
  EXPECT_EQ(kit::pixelOffset(3, 2, 15, 0, 0), -1);
  EXPECT_EQ(kit::pixelOffset(3, 2, 15, 2, 1), 8);
}

}  // namespace

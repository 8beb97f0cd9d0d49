// The image brush: the refresh cadence, stamp geometry, the three blends,
// clipping, the picture caches and their reloads; the line tool's node.
#include <gtest/gtest.h>

#include <cmath>

#include "PixelFixture.h"
#include "kit/KitPixels.h"
#include "kit/DrawLineManager.h"
#include "kit/DrawManager.h"
#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Log.h"
#include "kvt/render/DrawNode.h"

using namespace kvt;
using namespace kit_test;

namespace {

// A 40 x 40 base picture of one colour and a draw picture of another, written
// as files, and a sprite showing the base at the world origin.
class Brush : public ::testing::Test {
 protected:
  void SetUp() override {
    base = write("base.png", {0, 0, 0, 255});
    draw = write("draw.png", {200, 100, 255, 255});
    RefPtr<Image> shown(Image::create(kSide, kSide));
    sprite = spriteShowing(shown.get());
    m = DrawManager::getInstance();
  }
  std::string write(const std::string& name, Color4B c) {
    RefPtr<Image> img(Image::create(kSide, kSide));
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) img->setPixel(x, y, c);
    return dir.write(name, img.get());
  }
  // Base pixel in sprite space (y up).
  Color4B px(int x, int y) const { return m->getInitImage()->getPixel(x, kSide - 1 - y); }
  int changed() const {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += px(x, y).r != 0;
    return n;
  }
  void stroke(Vec2 p, DRAWTYPE type = DRAW_COPY, int r = 3, bool isAuto = false) {
    m->drawImage(sprite.get(), p, base, draw, type, r, isAuto);
  }

  static constexpr int kSide = 40;
  TempDir dir;
  std::string base, draw;
  RefPtr<Sprite> sprite;
  DrawManager* m = nullptr;
};

TEST_F(Brush, RefreshesOnEveryThirdCallAndShowsTheTailOnEnd) {
  const kit::ShownVersion t0 = kit::shownVersion(sprite.get());
  m->onDrawBegan(at(10, 10));
  stroke(at(10, 10));
  stroke(at(12, 10));
  EXPECT_EQ(kit::shownVersion(sprite.get()), t0) << "the first two painting calls do not refresh";
  stroke(at(14, 10));
  const kit::ShownVersion t1 = kit::shownVersion(sprite.get());
  EXPECT_NE(t1, t0) << "the third does";
  EXPECT_EQ(m->getDrawLockNum(), 0);
  EXPECT_EQ(sprite->getTexture()->getPixel(14, kSide - 1 - 10).r, 200);

  // From here the sprite alone holds its texture, which later refreshes
  // refill in place: still a new picture each time.
  AutoreleasePool::getInstance().drain();
  // Calls that paint nothing (far off the picture) count on but do not
  // refresh; the next painting call does, without resetting the count first.
  for (int i = 0; i < 3; ++i) stroke(Vec2(500, 500));
  EXPECT_EQ(m->getDrawLockNum(), 3);
  EXPECT_EQ(kit::shownVersion(sprite.get()), t1);
  stroke(at(30, 30));
  const kit::ShownVersion t2 = kit::shownVersion(sprite.get());
  EXPECT_NE(t2, t1);
  EXPECT_EQ(t2.texture, t1.texture) << "refilled in place";

  // The tail of a stroke: one call is not shown until onDrawEnd.
  stroke(at(5, 30));
  EXPECT_EQ(kit::shownVersion(sprite.get()), t2);
  m->onDrawEnd();
  const kit::ShownVersion t3 = kit::shownVersion(sprite.get());
  EXPECT_NE(t3, t2);
  EXPECT_EQ(sprite->getTexture()->getPixel(5, kSide - 1 - 30).r, 200);
  m->onDrawEnd();  // nothing painted since: no new texture
  EXPECT_EQ(kit::shownVersion(sprite.get()), t3);
}

TEST_F(Brush, NoSpriteOrNoRadiusDoesNothingNotEvenTheCount) {
  LogCapture log;
  m->drawImage(nullptr, at(10, 10), base, draw, DRAW_COPY, 3, false);
  stroke(at(10, 10), DRAW_COPY, 0);
  stroke(at(10, 10), DRAW_COVER, -2);
  EXPECT_EQ(m->getDrawLockNum(), 0);
  EXPECT_EQ(m->getInitImage(), nullptr);
  EXPECT_TRUE(log.contains("no sprite"));
  EXPECT_TRUE(log.contains("radius 0 ignored"));
  m->onDrawEnd();  // no sprite and nothing painted: harmless
}

TEST_F(Brush, APictureThatDoesNotLoadPaintsNothingAndCachesNothing) {
  const kit::ShownVersion t0 = kit::shownVersion(sprite.get());
  {
    LogCapture log;
    m->onDrawBegan(at(10, 10));
    m->drawImage(sprite.get(), at(10, 10), "kit/no-such-base.png", draw, DRAW_COPY, 3, true);
    m->drawImage(sprite.get(), at(12, 10), base, "kit/no-such-draw.png", DRAW_COVER, 3, true);
    EXPECT_TRUE(log.contains("no-such-base.png"));
    EXPECT_TRUE(log.contains("no-such-draw.png"));
  }
  EXPECT_EQ(m->getDrawLockNum(), 0) << "no call counted";
  EXPECT_EQ(m->getInitImage(), nullptr);
  EXPECT_EQ(m->getDrawImage(), nullptr);
  EXPECT_EQ(kit::shownVersion(sprite.get()), t0);
  // The good pictures still paint; a bad call after them leaves the painting.
  stroke(at(20, 20));
  EXPECT_EQ(px(20, 20).r, 200);
  EXPECT_EQ(m->getDrawLockNum(), 1);
  m->drawImage(sprite.get(), at(20, 20), "kit/no-such-base.png", draw, DRAW_COPY, 3, false);
  EXPECT_EQ(m->getDrawLockNum(), 1);
  EXPECT_EQ(px(20, 20).r, 200);
  // A name that failed was not cached as a failure: once the file is there,
  // it loads.
  const std::string late = base.substr(0, base.rfind('/') + 1) + "late.png";
  m->drawImage(sprite.get(), at(5, 5), late, draw, DRAW_COPY, 3, false);
  EXPECT_EQ(m->getDrawLockNum(), 1);
  ASSERT_EQ(write("late.png", {0, 0, 0, 255}), late);
  m->drawImage(sprite.get(), at(5, 5), late, draw, DRAW_COPY, 3, false);
  EXPECT_EQ(m->getDrawLockNum(), 2);
  EXPECT_EQ(px(5, 5).r, 200);
}

TEST_F(Brush, ADotWithoutIsAutoHoweverFarTheFingerMoved) {
  m->onDrawBegan(at(2, 2));
  stroke(at(20.f, 20.f), DRAW_COPY, 3, false);
  // Pixels strictly inside radius 3 of (20, 20): 25 of them.
  EXPECT_EQ(changed(), 25);
  EXPECT_EQ(px(2, 2).r, 0);
  EXPECT_EQ(px(22, 22).r, 200);  // 8 < 9
  EXPECT_EQ(px(23, 20).r, 0);    // 9 is not < 9
}

struct StampCase {
  const char* label;
  DRAWTYPE type;
  Vec2 from, to;
  bool isAuto;
  size_t count;
  DrawRect first;  // the dot
  DrawRect second;  // the first bar, when there is one
};
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.label; }

class Stamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(Stamps, Geometry) {
  const StampCase& c = GetParam();
  DrawManager* m = DrawManager::getInstance();
  m->clearRects();
  m->setRadius(4);
  m->setDrawType(c.type);
  m->setIsAuto(c.isAuto);
  m->decodeDrawImage(c.from, c.to);
  const auto& rects = m->getRects();
  ASSERT_EQ(rects.size(), c.count) << c.label;
  auto same = [&](const DrawRect& a, const DrawRect& b) {
    EXPECT_EQ(a.x1, b.x1) << c.label;
    EXPECT_EQ(a.x2, b.x2) << c.label;
    EXPECT_EQ(a.y1, b.y1) << c.label;
    EXPECT_EQ(a.y2, b.y2) << c.label;
    EXPECT_EQ(a.cx, b.cx) << c.label;
    EXPECT_EQ(a.cy, b.cy) << c.label;
    EXPECT_EQ(a.circle, b.circle) << c.label;
  };
  same(rects[0], c.first);
  if (rects.size() > 1) same(rects[1], c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stamps,
    ::testing::Values(
        StampCase{"no isAuto: the dot alone", DRAW_COPY, {0, 0}, {10.5f, 20.5f}, false, 1,
                  {6, 14, 16, 24, 10, 20, true}, {}},
        // The same point twice: k = 0 only, the bar at the start, no 0/0.
        StampCase{"the same point twice: a dot and one bar", DRAW_COVER, {5, 5}, {5, 5}, true, 2,
                  {1, 9, 1, 9, 5, 5, true}, {1, 9, 5, 5, 5, 5, false}},
        // Mostly horizontal: vertical bars, 11 of them for 10 pixels.
        StampCase{"a horizontal stroke gets upright bars", DRAW_CLEAR, {10, 10}, {20, 12}, true, 12,
                  {16, 24, 8, 16, 20, 12, true}, {10, 10, 6, 14, 10, 10, false}},
        // Mostly vertical, in copy mode: flat bars 5 pixels above and below.
        StampCase{"a vertical stroke in copy mode gets flat bars of half-width 5", DRAW_COPY, {10, 30}, {11, 20},
                  true, 12, {7, 15, 16, 24, 11, 20, true}, {6, 14, 25, 35, 10, 30, false}},
        StampCase{"a horizontal stroke in copy mode: upright bars of half-width 5", DRAW_COPY, {10, 10}, {2, 10},
                  true, 10, {-2, 6, 6, 14, 2, 10, true}, {5, 15, 6, 14, 10, 10, false}}));

TEST(StampsAlongAStroke, StepOnePixelAlongTheLongerAxis) {
  DrawManager* m = DrawManager::getInstance();
  m->clearRects();
  m->setRadius(2);
  m->setDrawType(DRAW_COVER);
  m->setIsAuto(true);
  m->decodeDrawImage({0, 0}, {-3.f, 9.f});
  const auto& r = m->getRects();
  ASSERT_EQ(r.size(), 11u);  // the dot and ten bars, k = 0..9
  for (size_t k = 1; k < r.size(); ++k) {
    const int step = static_cast<int>(k) - 1;
    EXPECT_EQ(r[k].cy, step);
    EXPECT_EQ(r[k].cx, static_cast<int>(-step / 3.f));
  }
}

TEST_F(Brush, CoverIsSoftAndClearStepsFortyPercent) {
  // Cover: at the centre t = 1, at r - 1 = 3 it moves 1/4 of the way, on the
  // diagonal at a whole distance of 2 (sqrt 8), half of the way.
  stroke(at(10, 10), DRAW_COVER, 4);
  EXPECT_EQ(px(10, 10).r, 200);
  EXPECT_EQ(px(10, 10).g, 100);
  EXPECT_EQ(px(13, 10).r, 50);
  EXPECT_EQ(px(10, 7).b, 63);  // 255 / 4, truncated
  EXPECT_EQ(px(12, 12).r, 100);
  EXPECT_EQ(px(14, 10).r, 0);  // not strictly inside
  EXPECT_EQ(px(10, 10).a, 255);

  // Clear: 0 over 255 becomes 102 after one pass; passes converge.
  stroke(at(30, 30), DRAW_CLEAR, 3);
  EXPECT_EQ(px(30, 30).b, 102);
  EXPECT_EQ(px(30, 30).r, 80);
  for (int i = 0; i < 30; ++i) stroke(at(30, 30), DRAW_CLEAR, 3);
  EXPECT_NEAR(px(30, 30).b, 255, 2);
  EXPECT_NEAR(px(30, 30).r, 200, 2);
}

TEST_F(Brush, StampsPastTheEdgesPaintOnlyInside) {
  m->onDrawBegan(at(0, 0));
  stroke(Vec2(0, 0), DRAW_COPY, 3, false);
  // Pixels with x, y >= 0 and x^2 + y^2 < 9.
  EXPECT_EQ(changed(), 9);
  stroke(Vec2(kSide, kSide), DRAW_COPY, 3, true);  // dot and bars over the far corner
  EXPECT_EQ(px(kSide - 1, kSide - 1).r, 200);
}

TEST_F(Brush, ClearReloadsInPlaceAndAnUnknownNameChangesNothing) {
  stroke(at(10, 10));
  Image* cached = m->getInitImage();
  ASSERT_GT(changed(), 0);
  m->clearDrawImage("never-used.png");
  EXPECT_GT(changed(), 0);
  m->clearDrawImage(base);
  EXPECT_EQ(changed(), 0);
  EXPECT_EQ(m->getInitImageIcon(base), cached) << "the same picture, reloaded in place";
  m->drawImageAll(base, draw);
  EXPECT_EQ(px(0, 0).r, 200);
  EXPECT_EQ(m->getInitImageIcon(base), cached);
  EXPECT_EQ(sprite->getTexture()->getPixel(0, 0).r, 0) << "the sprite is not refreshed";
}

TEST(DrawLineManager, DrawsOnItsNodeAndForgetsItWhenGone) {
  DrawLineManager* m = DrawLineManager::getInstance();
  m->onDrawMove({1, 1}, 3, {1, 0, 0, 1});  // no node yet: nothing
  RefPtr<Node> parent(Node::create());
  m->addDraw(parent.get());
  DrawNode* node = m->getDrawNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getParent(), parent.get());
  EXPECT_EQ(node->getLineWidth(), 2);
  m->onDrawBegin({0, 0});
  m->onDrawMove({10, 0}, 6, {1, 0, 0, 1});
  m->onDrawMove({10, 10}, 6, {0, 0, 1, 1});
  EXPECT_EQ(node->getShapeCount(), 2u);
  EXPECT_EQ(node->getLineWidth(), 6);
  EXPECT_EQ(m->getLastPoint(), Vec2(10, 10));
  m->removeDraw();
  EXPECT_EQ(m->getDrawNode(), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  m->removeDraw();  // none: nothing

  // The parent is dropped with the node on it (a screen switch).
  m->addDraw(parent.get());
  parent.reset();
  AutoreleasePool::getInstance().drain();
  EXPECT_EQ(m->getDrawNode(), nullptr);
  m->onDrawMove({5, 5}, 2, {1, 1, 1, 1});
  m->removeDraw();
}

}  // namespace

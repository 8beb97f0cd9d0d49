// NodeGrid and the tile fade towards the top right.
#include <gtest/gtest.h>

#include "engine/render_support.h"
#include "kvt/base/Log.h"
#include "kvt/render/FadeOutTRTiles.h"
#include "kvt/render/NodeGrid.h"
#include "kvt/render/Renderer.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"

using namespace kvt;
using namespace kvt::test;

namespace {

// A 160 x 160 window, an 8 x 8 grid of 20 x 20 tiles, over a white picture.
class TileFadeTest : public RenderTest {
 protected:
  // The window size is set before the scene is made, so scene and grid are created for 160 x 160.
  void SetUp() override {
    RenderTest::SetUp();
    Director::getInstance()->setWindowSize(Size(160, 160));
    scene_ = Scene::create();
    grid_ = NodeGrid::create();
    Sprite* picture = Sprite::createWithTexture(solidTexture(160, 160, Color4B{255, 255, 255, 255}));
    // Anchored at its bottom-left corner and left at the origin, the picture covers the whole
    // window, so any dark pixel comes from the fade.
    picture->setAnchorPoint(Vec2(0, 0));
    grid_->addChild(picture);
    scene_->addChild(grid_);
    Director::getInstance()->runWithScene(scene_);
  }
  // The brightness at the centre of tile (col, row).
  int tile(const Image* frame, int col, int row) const { return at(frame, col * 20 + 10, row * 20 + 10).r; }
  // Rendering does not move time on; the action advances only through step() and advance().
  Image* frame() const { return Renderer::render(scene_, Size(160, 160)); }

  Scene* scene_ = nullptr;
  NodeGrid* grid_ = nullptr;
};

}  // namespace

TEST_F(TileFadeTest, FadesFromTheBottomLeftToTheTopRight) {
  grid_->runAction(FadeOutTRTiles::create(1.0, Size(8, 8)));
  // A frame of no duration: the action is running, but nothing may have faded yet.
  Director::getInstance()->step(0);
  Image* start = frame();
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) EXPECT_EQ(tile(start, col, row), 255) << col << "," << row;

  // Half of the one-second action, so t is 0.5.
  Director::getInstance()->advance(0.5);
  Image* mid = frame();
  EXPECT_EQ(tile(mid, 0, 0), 0) << "the bottom-left tile is gone";
  EXPECT_EQ(tile(mid, 7, 7), 255) << "the top-right one is untouched";
  // Fainter towards the bottom left, along the diagonal and on both axes.
  for (int k = 0; k < 7; ++k) {
    EXPECT_LE(tile(mid, k, k), tile(mid, k + 1, k + 1));
    EXPECT_LE(tile(mid, k, 3), tile(mid, k + 1, 3));
    EXPECT_LE(tile(mid, 3, k), tile(mid, 3, k + 1));
  }
  // Tile (4, 3) lies on diagonal 7, midway between 0 at the bottom left and 14 at the top right,
  // so it is caught in mid-fade.
  EXPECT_GT(tile(mid, 4, 3), 0);
  EXPECT_LT(tile(mid, 4, 3), 255) << "a tile on the front is half faded";
  EXPECT_EQ(tile(mid, 2, 5), tile(mid, 5, 2)) << "same diagonal, same fade";

  Director::getInstance()->advance(0.5);
  EXPECT_TRUE(inkBox(frame()).empty()) << "at the end every tile is invisible";
  // A finished action must also leave the node, not just stop changing it.
  EXPECT_EQ(grid_->getNumberOfRunningActions(), 0u);
}

// With every tile opaque the grid shows exactly what the plain node would:
// nothing moved or mirrored, no seams where tiles meet.
TEST_F(TileFadeTest, OpaqueTilesShowTheSubtreeUnchanged) {
  // Red rises with x and green with y, so a shifted or mirrored tile would change the bytes. The
  // largest values, 29 x 8 = 232 and 49 x 5 = 245, still fit a byte.
  Sprite* marker = Sprite::createWithTexture(makeTexture(30, 50, [](int x, int y) {
    return Color4B{uint8_t(x * 8), uint8_t(y * 5), 90, 255};
  }));
  marker->setPosition(40, 110);
  marker->setRotation(15);
  grid_->addChild(marker);
  Image* plain = frame();
  // 160 / 7 is about 22.86 and 160 / 3 about 53.33.
  grid_->setGrid(7, 3);  // tile edges at fractional pixels
  Image* gridded = frame();
  // std::equal reads as many bytes from the second image as the first one has, so the lengths must
  // match before it runs.
  ASSERT_EQ(plain->getDataLen(), gridded->getDataLen());
  EXPECT_TRUE(std::equal(plain->getData(), plain->getData() + plain->getDataLen(), gridded->getData()));
  grid_->removeGrid();
  EXPECT_FALSE(grid_->isGridActive());
}

TEST_F(TileFadeTest, TileAlphaRunsFromOneToZeroAlongTheDiagonal) {
  // The values fit a fade that takes half the time per tile and starts later along the diagonal:
  // alpha = 1 - 2 x (t - (col + row) / 28), held between 0 and 1. For (7, 0) at 0.5 that is 1 - 2
  // x (0.5 - 0.25) = 0.5.
  struct Case {
    int col, row;
    float t, alpha;
  } cases[] = {
      {0, 0, 0.0f, 1}, {0, 0, 0.25f, 0.5f}, {0, 0, 0.5f, 0}, {7, 7, 0.5f, 1},
      {7, 7, 0.75f, 0.5f}, {7, 7, 1.0f, 0}, {7, 0, 0.25f, 1}, {7, 0, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(FadeOutTRTiles::tileAlpha(c.col, c.row, 8, 8, c.t), c.alpha, 1e-5)
        << c.col << "," << c.row << " at " << c.t;
  // In a 1 x 1 grid the diagonal has no length, so dividing by it would not give a usable number.
  EXPECT_EQ(FadeOutTRTiles::tileAlpha(0, 0, 1, 1, 1.0f), 0) << "a single tile fades too";
}

TEST_F(TileFadeTest, OnAPlainNodeItLogsAndDoesNothing) {
  Sprite* plain = Sprite::createWithTexture(solidTexture(10, 10, Color4B{255, 255, 255, 255}));
  plain->setPosition(80, 80);
  scene_->addChild(plain);
  // Capturing starts before runAction(), so the message is seen whether it comes when the action
  // is started or in a later frame.
  LogCapture logs;
  plain->runAction(FadeOutTRTiles::create(0.2, Size(8, 8)));
  // Longer than the action's 0.2 s, so its start, updates and end are all passed through.
  Director::getInstance()->advance(0.3);
  EXPECT_TRUE(logs.contains("not a NodeGrid"));
  EXPECT_EQ(at(frame(), 80, 80).r, 255);
}

TEST_F(TileFadeTest, CloneFadesTheSameWay) {
  FadeOutTRTiles* original = FadeOutTRTiles::create(0.4, Size(8, 8));
  FadeOutTRTiles* copy = original->clone();
  // Exact on purpose: 0.4 narrowed to a float on the way would no longer compare equal.
  EXPECT_EQ(copy->getDuration(), 0.4);
  // Only the copy is run, so the fade cannot come from the original.
  grid_->runAction(copy);
  Director::getInstance()->advance(0.4);
  EXPECT_TRUE(inkBox(frame()).empty());
}

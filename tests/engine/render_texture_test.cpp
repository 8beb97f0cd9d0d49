// Render textures and window snapshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render_support.h"
#include "kvt/base/Log.h"
#include "kvt/render/Label.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/render/Renderer.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"

using namespace kvt;
using namespace kvt::test;
namespace fs = std::filesystem;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// Gives each test its own scratch directory for saved images, on top of the shared render setup.
class RenderTextureTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The process id and test name keep tests that run in parallel out of each other's files.
    dir_ = fs::temp_directory_path() / ("kvt_rt_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    RenderTest::TearDown();
  }
  // A layer of a rotated sprite, a faded child and a label, inside a moved,
  // scaled parent: enough state for a copy to get wrong.
  Node* busyTree() {
    Scene* scene = Scene::create();
    Node* layer = Node::create();
    layer->setPosition(10, 20);
    layer->setScale(1.5f);
    scene->addChild(layer);
    Sprite* a = Sprite::createWithTexture(solidTexture(30, 20, kRed));
    a->setPosition(40, 40);
    a->setRotation(30);
    layer->addChild(a);
    Sprite* b = Sprite::createWithTexture(solidTexture(20, 20, kBlue));
    b->setPosition(10, 10);
    b->setOpacity(100);
    // The negative z puts the faded child under its rotated parent, so draw order is part of what
    // gets compared.
    a->addChild(b, -1);
    layer->addChild(Label::createWithSystemFont("copy", "Arial", 18));
    // The caller gets a bare pointer to the layer, which the scene owns, so the fixture holds the
    // scene to keep both alive.
    scene_ = scene;
    return layer;
  }
  fs::path dir_;
  RefPtr<Node> scene_;
};

// Null images count as different. The sizes are compared before the bytes so that std::equal
// doesn't run past the end of b's data. The match is exact, alpha included.
bool sameImages(const Image* a, const Image* b) {
  return a && b && a->getWidth() == b->getWidth() && a->getHeight() == b->getHeight() &&
         std::equal(a->getData(), a->getData() + a->getDataLen(), b->getData());
}

}  // namespace

TEST_F(RenderTextureTest, ASubtreeDrawnIntoItEqualsTheSameSubtreeRendered) {
  Node* layer = busyTree();
  RenderTexture* rt = RenderTexture::create(120, 100);
  ASSERT_NE(rt, nullptr);
  // Opaque black is the background Renderer::render uses. Any other clear colour would fail the
  // byte comparison.
  rt->beginWithClear(0, 0, 0, 1);
  rt->visit(layer);
  rt->end();
  Image* copied = rt->newImage();
  Image* rendered = Renderer::render(layer, Size(120, 100));
  // Without this, two blank images would pass as equal.
  ASSERT_FALSE(inkBox(rendered).empty());
  EXPECT_TRUE(sameImages(copied, rendered));
}

TEST_F(RenderTextureTest, BeginKeepsThePixelsAndBeginWithClearReplacesThem) {
  RenderTexture* rt = RenderTexture::create(20, 20);
  Image* fresh = rt->newImage();
  EXPECT_EQ(fresh->getPixel(5, 5), (Color4B{0, 0, 0, 0})) << "starts transparent";
  Sprite* left = Sprite::createWithTexture(solidTexture(10, 20, kRed));
  left->setAnchorPoint(Vec2(0, 0));
  Sprite* right = Sprite::createWithTexture(solidTexture(10, 20, kBlue));
  right->setAnchorPoint(Vec2(0, 0));
  right->setPosition(10, 0);

  // Clear colours are floats from 0 to 1. The two sprites together cover the whole canvas, so no
  // green should remain where the pixels are read.
  rt->beginWithClear(0, 1, 0, 1);
  rt->visit(left);
  rt->end();
  rt->begin();  // no clear: the left half stays
  rt->visit(right);
  rt->end();
  Image* both = rt->newImage();
  // Red here means the second pass, opened with plain begin(), did not wipe the first.
  EXPECT_EQ(both->getPixel(2, 2), kRed);
  EXPECT_EQ(both->getPixel(17, 2), kBlue);

  // A clear with nothing drawn after it still takes effect, and replaces both halves with
  // transparent pixels.
  rt->beginWithClear(0, 0, 0, 0);
  rt->end();
  EXPECT_EQ(rt->newImage()->getPixel(2, 2), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, TheSpriteShowsTheCanvasAfterEnd) {
  RenderTexture* rt = RenderTexture::create(16, 8);
  Sprite* sprite = rt->getSprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getParent(), rt);
  EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
  // Kept to check that end() updates this same texture in place rather than giving the sprite a
  // new one, so pointers to it stay valid.
  Texture* texture = sprite->getTexture();
  rt->beginWithClear(1, 0, 0, 1);
  EXPECT_EQ(texture->getPixel(3, 3), (Color4B{0, 0, 0, 0})) << "not before end()";
  rt->end();
  EXPECT_EQ(texture->getPixel(3, 3), kRed);
  EXPECT_EQ(sprite->getTexture(), texture);

  // Shown as a scaled child with its sprite anchored at its corner.
  Scene* scene = Scene::create();
  scene->addChild(rt);
  rt->setPosition(10, 10);
  rt->setScale(2);
  // The corner anchor puts the canvas's lower left at the node's position. At scale 2 the 16 x 8
  // canvas covers 32 x 16 from (10, 10).
  sprite->setAnchorPoint(Vec2(0, 0));
  Image* frame = Renderer::render(scene, Size(60, 40));
  EXPECT_EQ(inkBox(frame).x0, 10);
  EXPECT_EQ(inkBox(frame).y0, 10);
  EXPECT_EQ(inkBox(frame).width(), 32);
  EXPECT_EQ(inkBox(frame).height(), 16);
}

TEST_F(RenderTextureTest, SaveToFileWritesUprightRowsAndKeepsAlpha) {
  RenderTexture* rt = RenderTexture::create(10, 10);
  Sprite* top = Sprite::createWithTexture(solidTexture(10, 5, Color4B{0, 0, 255, 128}));
  top->setAnchorPoint(Vec2(0, 0));
  // World y 5..10 becomes image rows 0 to 4, so row 1 must hold the colour and row 8 must be
  // clear. A file written upside down would swap them.
  top->setPosition(0, 5);  // the upper half of the canvas
  rt->begin();
  rt->visit(top);
  rt->end();
  const std::string path = (dir_ / "shot.png").string();
  ASSERT_TRUE(rt->saveToFile(path));
  Image* saved = Image::createWithImageFile(path);
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(near(saved->getPixel(5, 1), Color4B{0, 0, 255, 128}, 1)) << "top row first";
  EXPECT_EQ(saved->getPixel(5, 8), (Color4B{0, 0, 0, 0}));

  LogCapture logs;
  // The directory was never created, so the write must fail with false and a log line.
  EXPECT_FALSE(rt->saveToFile((dir_ / "no_dir" / "shot.png").string()));
  EXPECT_FALSE(logs.lines().empty());
}

TEST_F(RenderTextureTest, NewImageIsAutoreleasedAndIndependent) {
  RenderTexture* rt = RenderTexture::create(4, 4);
  Image* image = rt->newImage();
  // The single reference belongs to the autorelease pool, so a caller that keeps the image past a
  // drain must retain it.
  EXPECT_EQ(image->getReferenceCount(), 1u);
  image->setPixel(0, 0, kRed);
  // A second image is still transparent after the first was written to, so each call copies the
  // canvas.
  EXPECT_EQ(rt->newImage()->getPixel(0, 0), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTextureTest, RefusesImpossibleSizes) {
  LogCapture logs;
  EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
  // One past the largest allowed side, which tests the upper limit on the height as the line above
  // tests zero on the width.
  EXPECT_EQ(RenderTexture::create(10, Image::kMaxSide + 1), nullptr);
  EXPECT_FALSE(logs.lines().empty());
}

TEST_F(RenderTextureTest, SnapshotWritesTheRunningSceneAsAPng) {
  Director* director = Director::getInstance();
  director->setWindowSize(Size(90, 160));
  const std::string path = (dir_ / "frame.png").string();
  {
    LogCapture logs;
    // This relies on the director having no scene yet, which holds because RenderTest's TearDown
    // ends it after each test.
    EXPECT_FALSE(director->snapshot(path)) << "no running scene";
    EXPECT_TRUE(logs.contains("no running scene"));
  }
  Scene* scene = Scene::create();
  Sprite* red = Sprite::create("test/red.png");
  ASSERT_NE(red, nullptr);
  red->setPosition(45, 120);
  scene->addChild(red);
  director->runWithScene(scene);
  ASSERT_TRUE(director->snapshot(path));

  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // The letters follow the signature's first byte, hence the offset of 1.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  Image* decoded = Image::createWithImageFile(path);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->getWidth(), 90);
  EXPECT_EQ(decoded->getHeight(), 160);
  // Image rows count from the top, so row 28 is world y 131. The 32 x 32 sprite centred at y 120
  // covers 104..136, which puts the pixel near its upper edge.
  EXPECT_EQ(decoded->getPixel(45, 160 - 120 - 12), kRed) << "inside the sprite, away from its text";
  EXPECT_EQ(decoded->getPixel(5, 5), (Color4B{0, 0, 0, 255})) << "opaque black background";

  LogCapture logs;
  EXPECT_FALSE(director->snapshot((dir_ / "missing" / "frame.png").string()));
}

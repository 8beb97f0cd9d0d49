/*
 * Builds small sprite trees from generated textures or pack images, renders them with
 * Renderer::render and compares single pixels with values worked out by hand. Most tests need no
 * running scene: they pass the root node and a window size straight to the renderer. The frame
 * animation test is the exception, since actions advance only as the director runs a scene.
 * Positions are in world space with y up, and `at` converts them to image rows. RenderTest resets
 * the director, texture cache and autorelease pool after each test, so no state carries over.
 */
#include <gtest/gtest.h>

#include "engine/render_support.h"
#include "kvt/action/Animate.h"
#include "kvt/base/Log.h"
#include "kvt/render/Renderer.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"

using namespace kvt;
using namespace kvt::test;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// `pos` is where the sprite's centre goes, because the default anchor is (0.5, 0.5): a 20 x 20
// sprite at (15, 15) covers 5..25. The tests work out their pixel positions from this.
Sprite* solidSprite(int w, int h, Color4B c, Vec2 pos) {
  Sprite* s = Sprite::createWithTexture(solidTexture(w, h, c));
  s->setPosition(pos);
  return s;
}

// Clips its children to the left half of its 40 x 40 box.
class LeftHalfClip : public Node {
 public:
  static LeftHalfClip* create() {
    auto* n = new LeftHalfClip();
    n->setContentSize(Size(40, 40));
    n->autorelease();
    return n;
  }
  // The rect is in the node's own space, so it moves with the node. Returning true tells the
  // renderer that there is a clip to apply.
  bool getClipRect(Rect& r) const override {
    r = Rect(0, 0, 20, 40);
    return true;
  }
};

}  // namespace

using SpriteTest = RenderTest;

TEST_F(SpriteTest, FromFileTakesTheImageSizeAndCentredAnchor) {
  Sprite* s = Sprite::create("test/wide.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(200, 80));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 200, 80));
  Node* asNode = s;
  EXPECT_NE(dynamic_cast<Sprite*>(asNode), nullptr);
}

TEST_F(SpriteTest, MissingFileGivesNullAndNamesIt) {
  LogCapture logs;
  EXPECT_EQ(Sprite::create("test/no_such.png"), nullptr);
  EXPECT_TRUE(logs.contains("test/no_such.png"));
}

TEST_F(SpriteTest, EmptySpriteHasNoTextureAndDrawsNothing) {
  Sprite* s = Sprite::create();
  EXPECT_EQ(s->getTexture(), nullptr);
  EXPECT_EQ(s->getContentSize(), Size(0, 0));
  // A size without a texture must still leave no ink, so this rules out a plain box being drawn
  // for the content size.
  s->setContentSize(Size(20, 20));
  s->setPosition(10, 10);
  Image* frame = Renderer::render(s, Size(20, 20));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(inkBox(frame).empty());
}

TEST_F(SpriteTest, SetTextureResetsSizeAndRectAndReleasesTheOld) {
  Texture* first = solidTexture(10, 6, kRed);
  Texture* second = solidTexture(4, 8, kGreen);
  Sprite* s = Sprite::createWithTexture(first);
  // The rect is narrowed first so that the reset to the new texture's full 4 x 8 can be seen.
  s->setTextureRect(Rect(2, 1, 3, 3));
  // The count is compared with itself because the autorelease pool may hold the texture too. Only
  // the sprite's single reference should go.
  const uint32_t held = first->getReferenceCount();
  s->setTexture(second);
  EXPECT_EQ(first->getReferenceCount(), held - 1);
  EXPECT_EQ(s->getTexture(), second);
  EXPECT_EQ(s->getContentSize(), Size(4, 8));
  EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 4, 8));

  ASSERT_TRUE(s->setTexture("test/red.png"));
  EXPECT_EQ(s->getContentSize(), Size(32, 32));
  LogCapture logs;
  // The file overload reports failure by its result and must check the file before touching the
  // sprite, so the 32 x 32 image from the line above stays in place.
  EXPECT_FALSE(s->setTexture("test/none.png"));
  EXPECT_TRUE(logs.contains("test/none.png"));
  EXPECT_EQ(s->getContentSize(), Size(32, 32)) << "a missing file keeps what the sprite had";
  EXPECT_NE(s->getTexture(), nullptr);
}

// A 40 x 20 texture, left half blue, right half white, turned 90 degrees
// clockwise, tinted magenta, at half opacity, over a red square. Clockwise
// takes the texture's left half upwards; magenta keeps white's red and blue
// and blue's blue.
TEST_F(SpriteTest, RotatedHalfTransparentTintedSpriteOverAnother) {
  Scene* scene = Scene::create();
  Sprite* under = solidSprite(32, 32, kRed, Vec2(100, 100));
  under->setScale(4);  // 128 x 128
  scene->addChild(under);
  Sprite* over = Sprite::createWithTexture(makeTexture(40, 20, [](int x, int) { return x < 20 ? kBlue : kWhite; }));
  over->setPosition(100, 100);
  // The turn makes the 40 x 20 sprite cover x 90..110 and y 80..120. Pixel (115, 100) would be
  // inside it unturned, so red there proves the rotation.
  over->setRotation(90);
  over->setOpacity(128);
  over->setColor(Color3B{255, 0, 255});
  scene->addChild(over);

  Image* frame = Renderer::render(scene, Size(200, 200));
  ASSERT_NE(frame, nullptr);
  const float a = 128 / 255.0f;
  // Source-over blending on an opaque background, with 0.5 added so that the cast rounds. Blue
  // over red gives 255 * (1 - 128/255) = 127 red and 128 blue.
  auto blend = [a](Color4B src, Color4B dst) {
    auto ch = [a](int s, int d) { return static_cast<uint8_t>(s * a + d * (1 - a) + 0.5f); };
    return Color4B{ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), 255};
  };
  EXPECT_TRUE(near(at(frame, 100, 112), blend(kBlue, kRed))) << "the texture's left half is above the centre";
  // Tinting multiplies the channels, so white becomes (255, 0, 255). Over red that gives full red
  // and 128 blue.
  EXPECT_TRUE(near(at(frame, 100, 88), blend(Color4B{255, 0, 255, 255}, kRed))) << "its white half, tinted, below";
  EXPECT_TRUE(near(at(frame, 115, 100), kRed)) << "turned: no longer 40 wide";
  EXPECT_TRUE(near(at(frame, 20, 100), kBlack)) << "outside both";
  EXPECT_TRUE(near(at(frame, 40, 40), kRed)) << "the scaled red square reaches 36..164";
  EXPECT_TRUE(near(at(frame, 34, 100), kBlack));
}

TEST_F(SpriteTest, FlipsAndTextureRectsPickTheRightPixels) {
  // Each call makes a new texture, so no case shares one with another.
  auto halves = [] { return makeTexture(20, 10, [](int x, int) { return x < 10 ? kBlue : kWhite; }); };
  struct Case {
    const char* name;
    bool flipX;
    Rect rect;
    Color4B left, right;
  } cases[] = {
      {"plain", false, Rect(0, 0, 20, 10), kBlue, kWhite},
      {"flipped", true, Rect(0, 0, 20, 10), kWhite, kBlue},
      {"right half only", false, Rect(10, 0, 10, 10), kWhite, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite* s = Sprite::createWithTexture(halves(), c.rect);
    s->setFlippedX(c.flipX);
    // With the anchor at the corner, the sprite starts at the window's origin and frame columns
    // match the sprite's own columns.
    s->setAnchorPoint(Vec2(0, 0));
    Image* frame = Renderer::render(s, Size(20, 10));
    EXPECT_TRUE(near(at(frame, 2, 5), c.left));
    // Two pixels in from the right edge of the drawn part: 18 for the full rect, 8 for the 10 wide
    // one. In the latter, column 8 shows texture column 18, so both probes must be white.
    const int rightX = static_cast<int>(c.rect.size.width) - 2;
    EXPECT_TRUE(near(at(frame, rightX, 5), c.right));
  }
}

// The texture's top row is drawn at the top of the window.
TEST_F(SpriteTest, ImageRowsAreDrawnTopFirst) {
  Sprite* s = Sprite::createWithTexture(makeTexture(10, 10, [](int, int y) { return y < 5 ? kGreen : kBlue; }));
  s->setAnchorPoint(Vec2(0, 0));
  Image* frame = Renderer::render(s, Size(10, 10));
  // This reads raw image row 0, the top, without `at`. The next two lines check the same through
  // world coordinates: y 8 is row 1 and y 1 is row 8.
  EXPECT_TRUE(near(frame->getPixel(5, 0), kGreen));
  EXPECT_TRUE(near(at(frame, 5, 8), kGreen));
  EXPECT_TRUE(near(at(frame, 5, 1), kBlue));
}

TEST_F(SpriteTest, DrawOrderFollowsLocalZThenInsertion) {
  Scene* scene = Scene::create();
  // The parent covers 30..70 in the window, so a child's local coordinates gain 30: the white
  // square covers 40..60 and the z 2 blue one 45..55.
  Sprite* parent = solidSprite(40, 40, kRed, Vec2(50, 50));
  scene->addChild(parent);
  // In the parent's space (0..40): a larger green square behind it, and
  // overlapping squares in front.
  parent->addChild(solidSprite(60, 60, kGreen, Vec2(20, 20)), -1);
  parent->addChild(solidSprite(10, 10, kBlue, Vec2(20, 20)), 2);
  parent->addChild(solidSprite(20, 20, kWhite, Vec2(20, 20)), 1);  // added later but lower
  parent->addChild(solidSprite(10, 10, kGreen, Vec2(5, 5)), 0);
  parent->addChild(solidSprite(10, 10, kBlue, Vec2(8, 8)), 0);  // same z, added later: on top

  Image* frame = Renderer::render(scene, Size(100, 100));
  EXPECT_TRUE(near(at(frame, 25, 50), kGreen)) << "the negative-z child shows around its parent";
  EXPECT_TRUE(near(at(frame, 65, 35), kRed)) << "...and is hidden under it";
  EXPECT_TRUE(near(at(frame, 50, 50), kBlue)) << "z 2 above z 1";
  EXPECT_TRUE(near(at(frame, 57, 57), kWhite));
  // The two z 0 squares cover 30..40 and 33..43. Pixel 39 is in both and just clear of the white
  // square, while pixel 32 is in the first alone.
  EXPECT_TRUE(near(at(frame, 39, 39), kBlue)) << "equal z: the later child on top";
  EXPECT_TRUE(near(at(frame, 32, 32), kGreen));
}

TEST_F(SpriteTest, OpacityCascadesAndHiddenNodesSkipTheirSubtree) {
  Scene* scene = Scene::create();
  Sprite* faded = solidSprite(20, 20, kWhite, Vec2(15, 15));
  faded->setOpacity(128);
  Sprite* child = solidSprite(10, 10, kWhite, Vec2(10, 10));
  child->setOpacity(128);
  faded->addChild(child);
  scene->addChild(faded);
  Sprite* hidden = solidSprite(20, 20, kWhite, Vec2(45, 15));
  hidden->setVisible(false);
  // This child is itself visible and opaque, so black at (45, 15) shows that the whole subtree was
  // skipped.
  hidden->addChild(solidSprite(10, 10, kWhite, Vec2(10, 10)));
  scene->addChild(hidden);
  Sprite* gone = solidSprite(20, 20, kWhite, Vec2(15, 45));
  // Opacity 0 multiplies down the tree, so the fully opaque child below must vanish as well.
  gone->setOpacity(0);
  gone->addChild(solidSprite(10, 10, kWhite, Vec2(10, 10)));
  scene->addChild(gone);

  Image* frame = Renderer::render(scene, Size(60, 60));
  EXPECT_TRUE(near(at(frame, 8, 8), Color4B{128, 128, 128, 255}));
  // The child lies over its parent: 128/255 of itself, then over the parent.
  const int c = static_cast<int>(255 * (0.25 + 0.5 * 0.75) + 0.5);
  // The child's effective opacity is 0.5 * 0.5 = 0.25, and the parent's 0.5 shows through the
  // remaining 0.75: 0.625 * 255 rounds to 159. The tolerance is 3 because 128/255 is slightly
  // above 0.5.
  EXPECT_TRUE(near(at(frame, 15, 15), Color4B{uint8_t(c), uint8_t(c), uint8_t(c), 255}, 3));
  EXPECT_TRUE(near(at(frame, 45, 15), kBlack));
  EXPECT_TRUE(near(at(frame, 15, 45), kBlack));
  EXPECT_EQ(child->getOpacity(), 128) << "drawing leaves the own opacity alone";
}

// A sprite scaled to 0 must draw nothing and must not spoil the canvas for
// the nodes drawn after it (cairo gives up for good on a singular matrix).
TEST_F(SpriteTest, ScaleZeroDrawsNothingAndTheRestStillDraws) {
  Scene* scene = Scene::create();
  Sprite* squashed = solidSprite(20, 20, kRed, Vec2(10, 10));
  squashed->setScale(0);
  squashed->addChild(solidSprite(20, 20, kRed, Vec2(10, 10)));
  scene->addChild(squashed);
  // This must be added after the squashed sprite: only a later draw can show that the canvas still
  // works.
  scene->addChild(solidSprite(10, 10, kGreen, Vec2(30, 30)));
  Image* frame = Renderer::render(scene, Size(40, 40));
  EXPECT_TRUE(near(at(frame, 10, 10), kBlack));
  EXPECT_TRUE(near(at(frame, 30, 30), kGreen));
}

TEST_F(SpriteTest, ClipRectClipsTheChildren) {
  Scene* scene = Scene::create();
  LeftHalfClip* clip = LeftHalfClip::create();
  clip->setPosition(10, 10);
  scene->addChild(clip);
  // One child is behind the clip node and one in front, so black at (40, 30) proves that both
  // sides of the draw order are clipped. Unclipped, each would cover 10..50; the clip ends at x
  // 30.
  clip->addChild(solidSprite(40, 40, kBlue, Vec2(20, 20)), -1);
  clip->addChild(solidSprite(40, 40, kGreen, Vec2(20, 20)), 1);
  scene->addChild(solidSprite(4, 4, kWhite, Vec2(45, 30)));  // a sibling after it is not clipped
  Image* frame = Renderer::render(scene, Size(60, 60));
  EXPECT_TRUE(near(at(frame, 15, 30), kGreen));
  EXPECT_TRUE(near(at(frame, 40, 30), kBlack)) << "right of the clip";
  EXPECT_TRUE(near(at(frame, 45, 30), kWhite));
}

TEST_F(SpriteTest, RenderRefusesAnEmptyWindow) {
  LogCapture logs;
  // One zero side is enough to be refused: the result is null and something is logged.
  EXPECT_EQ(Renderer::render(Scene::create(), Size(0, 10)), nullptr);
  EXPECT_FALSE(logs.lines().empty());
}

TEST_F(SpriteTest, FrameAnimationsSwapTheTextureAndRestoreIt) {
  Scene* scene = Scene::create();
  // The scene must be running before the action starts, or advance() would not move it.
  Director::getInstance()->runWithScene(scene);
  Sprite* s = Sprite::create("test/red.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getResourceName(), "test/red.png");
  scene->addChild(s);
  Animation animation;
  animation.frames = {"test/wide.png", "test/blue.png"};
  animation.delayPerFrame = 0.1;
  animation.restoreOriginalFrame = true;
  s->runAction(Animate::create(animation));
  // The checks fall mid-frame, at 0.05, 0.15 and 0.25 s, so rounding at a frame boundary can't
  // matter. The two frames end at 0.2 s, so the last check sees the restored image.
  Director::getInstance()->advance(0.05);
  EXPECT_EQ(s->getResourceName(), "test/wide.png");
  EXPECT_EQ(s->getContentSize(), Size(200, 80)) << "each frame brings its own size";
  Director::getInstance()->advance(0.1);
  EXPECT_EQ(s->getResourceName(), "test/blue.png");
  Director::getInstance()->advance(0.1);
  EXPECT_EQ(s->getResourceName(), "test/red.png");
  EXPECT_EQ(s->getContentSize(), Size(32, 32));
  s->setTexture(solidTexture(2, 2, kRed));
  EXPECT_EQ(s->getResourceName(), "");
}

// Turned (rotated) sprites: atlas rects keep their neighbours out, and the
// renderer's own compositor for them draws what cairo would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/render_support.h"
#include "kvt/render/NodeGrid.h"
#include "kvt/render/RenderTexture.h"
#include "kvt/render/Renderer.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"

using namespace kvt;
using namespace kvt::test;

namespace {

constexpr Color4B kLoud{255, 0, 255, 255};

// A 24 x 20 atlas, loud magenta except the rect (5, 4, 12, 10): a green and
// black pattern with no red or blue in it, half of it half transparent.
Rect frameRect() { return Rect(5, 4, 12, 10); }
Texture* atlas() {
  return makeTexture(24, 20, [](int x, int y) {
    if (!frameRect().containsPoint(Vec2(x + 0.5f, y + 0.5f))) return kLoud;
    const uint8_t g = static_cast<uint8_t>(120 + (x * 11 + y * 7) % 130);
    return Color4B{0, g, 0, static_cast<uint8_t>(x < 11 ? 255 : 140)};
  });
}

// How much of the loud colour a frame holds: the rect has no red or blue, the
// background is black, so any red or blue came from outside the rect.
int loudPixels(const Image* frame) {
  int n = 0;
  for (int y = 0; y < frame->getHeight(); ++y)
    for (int x = 0; x < frame->getWidth(); ++x) {
      const Color4B p = frame->getPixel(x, y);
      if (p.r > 0 || p.b > 0) ++n;
    }
  return n;
}

int greenPixels(const Image* frame) {
  int n = 0;
  for (int y = 0; y < frame->getHeight(); ++y)
    for (int x = 0; x < frame->getWidth(); ++x)
      if (frame->getPixel(x, y).g > 25) ++n;
  return n;
}

// Clips its children to a box, in its own space.
class ClipBox : public Node {
 public:
  static ClipBox* create(const Rect& r) {
    auto* n = new ClipBox();
    n->_box = r;
    n->autorelease();
    return n;
  }
  bool getClipRect(Rect& r) const override {
    r = _box;
    return true;
  }

 private:
  Rect _box;
};

struct Pose {
  const char* name;
  float rotation, scale;
  Vec2 position;
  uint8_t opacity;
  bool flipX, flipY;
};

const Pose kPoses[] = {
    {"30 degrees", 30, 1, Vec2(50, 50), 255, false, false},
    {"45 degrees, scaled up, between pixels", 45, 3.5f, Vec2(50.3f, 49.6f), 255, false, false},
    {"quarter turn", 90, 2, Vec2(50, 50), 255, false, false},
    {"137 degrees, shrunk, faded", 137, 0.6f, Vec2(50.5f, 50.25f), 128, false, false},
    {"-20 degrees, flipped both ways", -20, 2.2f, Vec2(49.7f, 50.1f), 200, true, true},
    {"10 degrees, flipped in x", 10, 4, Vec2(50, 50), 255, true, false},
};

Sprite* posed(const Pose& p) {
  Sprite* s = Sprite::createWithTexture(atlas(), frameRect());
  s->setRotation(p.rotation);
  s->setScale(p.scale);
  s->setPosition(p.position);
  s->setOpacity(p.opacity);
  s->setFlippedX(p.flipX);
  s->setFlippedY(p.flipY);
  return s;
}

}  // namespace

using TurnedSpriteTest = RenderTest;

// Drawn straight onto the frame, inside a whole-pixel clip, inside a clip
// between pixels (which cairo draws), inside an active grid (a pushed group)
// and into a render texture: never a trace of the atlas around the rect.
TEST_F(TurnedSpriteTest, AtlasNeighboursNeverShowAroundARotatedRect) {
  enum class Where { Frame, WholePixelClip, FractionalClip, Grid, RenderTexture };
  const struct {
    const char* name;
    Where where;
  } places[] = {{"frame", Where::Frame},
                {"whole-pixel clip", Where::WholePixelClip},
                {"clip between pixels", Where::FractionalClip},
                {"grid", Where::Grid},
                {"render texture", Where::RenderTexture}};
  for (const auto& place : places) {
    for (const Pose& pose : kPoses) {
      SCOPED_TRACE(std::string(place.name) + ", " + pose.name);
      Scene* scene = Scene::create();
      Sprite* s = posed(pose);
      Image* frame = nullptr;
      switch (place.where) {
        case Where::Frame:
          scene->addChild(s);
          break;
        case Where::WholePixelClip: {
          ClipBox* clip = ClipBox::create(Rect(2, 3, 95, 94));
          clip->addChild(s);
          scene->addChild(clip);
          break;
        }
        case Where::FractionalClip: {
          ClipBox* clip = ClipBox::create(Rect(0.5f, 0.25f, 99, 99.5f));
          clip->addChild(s);
          scene->addChild(clip);
          break;
        }
        case Where::Grid: {
          NodeGrid* grid = NodeGrid::create();
          grid->setGrid(3, 3);
          grid->addChild(s);
          scene->addChild(grid);
          break;
        }
        case Where::RenderTexture: {
          RenderTexture* rt = RenderTexture::create(100, 100);
          ASSERT_NE(rt, nullptr);
          scene->addChild(s);
          rt->beginWithClear(0, 0, 0, 1);
          rt->visit(s);
          rt->end();
          frame = rt->newImage();
          break;
        }
      }
      if (!frame) frame = Renderer::render(scene, Size(100, 100));
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(loudPixels(frame), 0);
      // And the rect itself is there, about its own area.
      const float area = 12 * 10 * pose.scale * pose.scale;
      EXPECT_GT(greenPixels(frame), area * 0.7f);
      EXPECT_LT(greenPixels(frame), area * 1.3f + 40);
    }
  }
}

// The renderer's compositor against cairo's own drawing of the same sprite
// (a clip between pixels makes the renderer hand the sprite to cairo): the
// same picture, pixel by pixel, within rounding.
TEST_F(TurnedSpriteTest, OwnCompositorDrawsWhatCairoDraws) {
  Texture* under = makeTexture(100, 100, [](int x, int y) {
    return Color4B{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 60, 255};
  });
  std::vector<Pose> poses(std::begin(kPoses), std::end(kPoses));
  poses.push_back({"a hair off upright", 0.01f, 1.5f, Vec2(50.2f, 50), 255, false, false});
  poses.push_back({"blown up past the window", 33, 9, Vec2(40, 60), 255, false, true});
  poses.push_back({"shrunk to a few pixels", 71, 0.2f, Vec2(50.5f, 50.5f), 255, false, false});
  poses.push_back({"off the window's corner", 60, 3, Vec2(-5, 102), 180, true, false});
  for (const Pose& pose : poses) {
    SCOPED_TRACE(pose.name);
    auto draw = [&](bool byCairo) {
      Scene* scene = Scene::create();
      Sprite* background = Sprite::createWithTexture(under);
      background->setAnchorPoint(Vec2(0, 0));
      scene->addChild(background);
      Sprite* s = posed(pose);
      s->setColor(Color3B{255, 180, 90});
      if (byCairo) {
        ClipBox* clip = ClipBox::create(Rect(-0.5f, -0.5f, 101, 101));
        clip->addChild(s);
        scene->addChild(clip);
      } else {
        scene->addChild(s);
      }
      return RefPtr<Image>(Renderer::render(scene, Size(100, 100)));
    };
    RefPtr<Image> ours = draw(false), cairos = draw(true);
    ASSERT_TRUE(ours && cairos);
    int worst = 0, differing = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const Color4B a = ours->getPixel(x, y), b = cairos->getPixel(x, y);
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        if (d > 2) ++differing;
      }
    EXPECT_LE(worst, 6);
    EXPECT_LE(differing, 10);
  }
}

#pragma once
// Shared by the render tests: solid test textures, world-space pixel reads and
// ink boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Color.h"
#include "kvt/render/Image.h"
#include "kvt/render/Texture.h"
#include "kvt/render/TextureCache.h"
#include "kvt/time/Director.h"

namespace kvt::test {

// Game names ("test/red.png") resolve in the built content pack.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TextureCache::getInstance().setPathResolver([](const std::string& name) {
      const std::filesystem::path p = std::filesystem::path(KVT_ASSET_DIR) / name;
      return std::filesystem::exists(p) ? p.string() : std::string();
    });
  }
  void TearDown() override {
    Director::getInstance()->end();
    TextureCache::getInstance().removeAllTextures();
    TextureCache::getInstance().setPathResolver(nullptr);
    AutoreleasePool::getInstance().drain();
  }
};

// An autoreleased texture: a w x h image filled by f(x, y) (y = 0 the top row).
template <class F>
Texture* makeTexture(int w, int h, F f) {
  Image image;
  EXPECT_TRUE(image.initWithRawData(w, h, nullptr));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, f(x, y));
  return Texture::createWithImage(&image);
}

inline Texture* solidTexture(int w, int h, Color4B c) {
  return makeTexture(w, h, [c](int, int) { return c; });
}

// The pixel covering the world square [x, x+1] x [y, y+1] (world: y up).
inline Color4B at(const Image* image, int x, int y) { return image->getPixel(x, image->getHeight() - 1 - y); }

inline ::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance = 2) {
  auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a))
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ", " << int(actual.a) << ") is not near ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                                         << ", " << int(expected.a) << ")";
  return ::testing::AssertionSuccess();
}

// The world-space box (x0, y0 inclusive, x1, y1 exclusive) of the pixels that
// differ from `background`; empty (x1 <= x0) when there are none.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};
inline Box inkBox(const Image* image, Color4B background = {0, 0, 0, 255}, int threshold = 8) {
  Box b{image->getWidth(), image->getHeight(), 0, 0};
  for (int y = 0; y < image->getHeight(); ++y)
    for (int x = 0; x < image->getWidth(); ++x) {
      const Color4B p = at(image, x, y);
      const int d = std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) +
                    std::abs(p.a - background.a);
      if (d <= threshold) continue;
      b.x0 = std::min(b.x0, x);
      b.y0 = std::min(b.y0, y);
      b.x1 = std::max(b.x1, x + 1);
      b.y1 = std::max(b.y1, y + 1);
    }
  return b;
}

}  // namespace kvt::test

#pragma once
// Small hand-made RGBA pictures for the kit's pixel tools: drawn from rows of
// letters (top row first, as a person reads them), written as PNG files into a
// temporary folder (the tools load pictures by file name), and read back as
// rows of letters to compare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Ref.h"
#include "kvt/render/Image.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"

namespace kit_test {

using Rows = std::vector<std::string>;

// The letters: W white, K black (an outline), w white with blue 254 (one
// channel off by one), t white at alpha 100, . transparent, F the fill colour.
inline const std::map<char, kvt::Color4B>& palette() {
  static const std::map<char, kvt::Color4B> p = {
      {'W', {255, 255, 255, 255}}, {'K', {0, 0, 0, 255}},   {'w', {255, 255, 254, 255}},
      {'t', {255, 255, 255, 100}}, {'.', {0, 0, 0, 0}},      {'F', {10, 200, 30, 255}},
      {'R', {200, 30, 30, 255}},   {'G', {30, 200, 30, 255}}, {'B', {30, 30, 200, 255}}};
  return p;
}
inline constexpr kvt::Color3B kFill{10, 200, 30};

inline kvt::RefPtr<kvt::Image> imageOf(const Rows& rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(rows[0].size());
  kvt::RefPtr<kvt::Image> img(kvt::Image::create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->setPixel(x, y, palette().at(rows[y][x]));
  return img;
}

// Rows of letters from image pixels; '?' for a colour not in the palette.
inline Rows rowsOf(const uint8_t* data, int w, int h) {
  Rows rows(h, std::string(w, '?'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = data + (y * w + x) * 4;
      for (const auto& [c, col] : palette())
        if (p[0] == col.r && p[1] == col.g && p[2] == col.b && p[3] == col.a) rows[y][x] = c;
    }
  return rows;
}
inline Rows rowsOf(const kvt::Image* img) { return rowsOf(img->getData(), img->getWidth(), img->getHeight()); }

// A temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvt-kit-XXXXXX").string();
    if (mkdtemp(pattern.data())) _dir = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ec);
  }
  // Writes the image as a PNG under `name`; the absolute path.
  std::string write(const std::string& name, const kvt::Image* img) const {
    const std::string path = _dir + "/" + name;
    EXPECT_TRUE(img->saveToFile(path)) << path;
    return path;
  }
  std::string write(const std::string& name, const Rows& rows) const { return write(name, imageOf(rows).get()); }

 private:
  std::string _dir;
};

// A sprite showing the image, anchored at its bottom-left corner at the world
// origin, so world point (x + 0.5, y + 0.5) is sprite pixel (x, y).
inline kvt::RefPtr<kvt::Sprite> spriteShowing(const kvt::Image* img) {
  kvt::RefPtr<kvt::Sprite> s(kvt::Sprite::createWithTexture(kvt::Texture::createWithImage(img)));
  s->setAnchorPoint(kvt::Vec2(0, 0));
  s->setPosition(0, 0);
  return s;
}

// World point at the centre of sprite pixel (x, y), y counted from the bottom.
inline kvt::Vec2 at(int x, int y) { return {x + 0.5f, y + 0.5f}; }
// The same for the letter in column `col` of row `row` (rows counted from the
// top, as written).
inline kvt::Vec2 letter(const Rows& rows, int col, int row) {
  return at(col, static_cast<int>(rows.size()) - 1 - row);
}

}  // namespace kit_test

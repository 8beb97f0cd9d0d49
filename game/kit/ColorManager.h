#pragma once
// The colouring-book tool: an editable copy of a line-art picture shown by a
// sprite, filled region by region like a paint bucket.
//
// Pixels are addressed in the sprite's own space (see KitPixels.h). A fill
// takes the touched pixel's colour as its seed and spreads from the touched
// pixel and its four neighbours to their left, right, lower and upper
// neighbours while they have exactly the seed colour and alpha 255; painted
// pixels carry alpha 254 while the fill runs, so none is painted twice, and
// are set back to 255 once it is done. Pure black pixels are outlines: a fill
// never starts on one. Partly transparent pixels (alpha below 254) never join,
// but a tap on one fills the region of its colour around it.
//
// Ownership: the picture is owned here and replaced by addColorImage. The
// sprite is held weakly: once it is gone (a screen switch), drawing does
// nothing and logs, as it does before any picture was given.
#include <cstdint>
#include <string>
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {
class Image;
class Sprite;
}  // namespace kvt

// One queued pixel of a fill (the start of a run still to fill).
struct DRAWCOLOR {
  int32_t x = 0;
  int32_t y = 0;
};

class ColorManager {
 public:
  static ColorManager* getInstance();

  // Drops any previous picture, loads `file` as the new one and remembers the
  // sprite; the sprite's texture is not changed. A file that does not load
  // leaves no picture (and a log line).
  void addColorImage(kvt::Sprite* sprite, const std::string& file);

  // Fills the region under the world point and refreshes the sprite. A point
  // outside the picture or on black changes nothing and refreshes nothing.
  void drawColor(const kvt::Vec2& point, const kvt::Color3B& color);
  // Fills from the point and four points 10 pixels left, above, right and
  // below it; refreshes the sprite in every case.
  void drawCircleColor(const kvt::Vec2& point, const kvt::Color3B& color);

  // The fill itself from a sprite-space start, with the current seed colour;
  // no refresh and no clearing of the marks.
  void decodeDrawImage(const kvt::Vec2& start, const kvt::Color3B& color);
  // For a caller's own pixel-by-pixel fill: picks the seed (false on black or
  // outside), paints one matching pixel (alpha 254), then clears the marks.
  bool onClickColor(int x, int y);
  bool drawImage(int x, int y, const kvt::Color3B& color);
  void drawImageEnd();

  kvt::Image* getImage() const { return _image.get(); }
  kvt::Sprite* getSprite() const { return _sprite.get(); }
  const kvt::Color3B& getSeedColor() const { return _seedColor; }

  static constexpr uint8_t kMark = 254;
  // The four extra start points of drawCircleColor lie this far away.
  static constexpr float kCircleStep = 10;

 private:
  ColorManager() = default;

  // The picture and the sprite, or false with a log line naming the caller.
  bool ready(const char* what) const;
  // Seeds from sprite pixel (x, y) and fills from it; false when the pixel is
  // outside the picture or black.
  bool fillFrom(const kvt::Vec2& start, const kvt::Color3B& color);

  kvt::RefPtr<kvt::Image> _image;
  kvt::WeakRef<kvt::Sprite> _sprite;
  kvt::Color3B _seedColor{0, 0, 0};
  // The runs still to fill; kept between fills so a fill allocates nothing
  // once it has grown.
  std::vector<DRAWCOLOR> _wave;
};

#pragma once
// The image brush's state and picture caches: the lowest link of the brush
// chain DrawImageManager <- DrawClearManager <- DrawCoverManager <-
// DrawCopyManager <- DrawManager, each adding one blend pass.
//
// A base picture (shown by a sprite) is painted with the pixels of a draw
// picture of the same size. Both are cached by file name for the whole run,
// so strokes accumulate in the cached base picture; reloading a name reloads
// its picture in place, so the pointers below stay valid.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/KitPixels.h"
#include "kvt/base/Ref.h"
#include "kvt/render/Image.h"

enum DRAWTYPE {
  DRAW_COPY = 0,   // the draw picture shows through
  DRAW_COVER = 1,  // a soft brush, strongest at the centre
  DRAW_CLEAR = 2,  // a 40 % step toward the draw picture per pass
};

// One stamp of the brush, in sprite pixels, both ranges inclusive. A circle
// paints only the pixels strictly inside the radius around the centre.
struct DrawRect {
  int32_t x1 = 0, x2 = 0;
  int32_t y1 = 0, y2 = 0;
  int32_t cx = 0, cy = 0;
  bool circle = false;
};

struct DrawImageIcon {
  std::string name;
  kvt::RefPtr<kvt::Image> image;
};

class DrawImageManager {
 public:
  virtual kvt::Image* getInitImage() const { return _initImage; }
  virtual void setInitImage(kvt::Image* image) { _initImage = image; }
  virtual kvt::Image* getDrawImage() const { return _drawImage; }
  virtual void setDrawImage(kvt::Image* image) { _drawImage = image; }
  virtual bool getIsAuto() const { return _isAuto; }
  virtual void setIsAuto(bool on) { _isAuto = on; }
  virtual int32_t getRadius() const { return _radius; }
  virtual void setRadius(int32_t r) { _radius = r; }
  virtual DRAWTYPE getDrawType() const { return _drawType; }
  virtual void setDrawType(DRAWTYPE type) { _drawType = type; }
  virtual int32_t getDrawLockNum() const { return _drawLockNum; }
  virtual void setDrawLockNum(int32_t n) { _drawLockNum = n; }

  // The cached picture for `file`, loaded and cached on first use. Null (and
  // a log line, nothing cached) when the file does not load.
  kvt::Image* getInitImageIcon(const std::string& file);
  kvt::Image* getDrawImageIcon(const std::string& file);

  const std::vector<DrawRect>& getRects() const { return _rects; }
  void clearRects() { _rects.clear(); }
  bool getIsChanged() const { return _isChanged; }

 protected:
  DrawImageManager() = default;
  ~DrawImageManager() = default;

  // Blends every valid pixel of every stamp, in stamp order, with `blend`
  // (base pixel, draw pixel, stamp, x, y); sets isChanged when one was.
  template <class Blend>
  void forEachPixel(Blend&& blend);

  std::vector<DrawRect> _rects;
  std::vector<DrawImageIcon> _initIcons;
  std::vector<DrawImageIcon> _drawIcons;
  bool _isChanged = false;
  kvt::Image* _initImage = nullptr;  // lives in _initIcons
  kvt::Image* _drawImage = nullptr;  // lives in _drawIcons
  bool _isAuto = false;
  int32_t _radius = 0;
  DRAWTYPE _drawType = DRAW_COPY;
  int32_t _drawLockNum = 0;
};

// The stamp walk shared by the three blend passes.
template <class Blend>
void DrawImageManager::forEachPixel(Blend&& blend) {
  _isChanged = false;
  if (!_initImage || !_drawImage) return;
  uint8_t* base = _initImage->getData();
  uint8_t* draw = _drawImage->getData();
  const int w = _initImage->getWidth();
  const int h = _initImage->getHeight();
  // An offset must lie inside both pictures; a draw picture of another size
  // is read only where it has the bytes.
  const size_t len = std::min(_initImage->getDataLen(), _drawImage->getDataLen());
  const double r2 = static_cast<double>(_radius) * _radius;
  // Same-size pictures (the usual case) are checked once here; otherwise
  // every pixel's offset is checked against the shorter picture.
  const bool whole = len >= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  for (const DrawRect& s : _rects) {
    // Clipped to the picture first; inside one stamp every pixel is blended
    // once, so walking it row by row paints the same as column by column.
    const int x1 = std::max(s.x1, 0), x2 = std::min(s.x2, w - 1);
    const int y1 = std::max(s.y1, 0), y2 = std::min(s.y2, h - 1);
    for (int y = y2; y >= y1; --y) {
      const double dy = static_cast<double>(y) - s.cy;
      if (s.circle && dy * dy >= r2) continue;
      const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(h - 1 - y) * w * 4;
      for (int x = x1; x <= x2; ++x) {
        if (s.circle) {
          const double dx = static_cast<double>(x) - s.cx;
          if (dx * dx + dy * dy >= r2) continue;
        }
        std::ptrdiff_t off = row + static_cast<std::ptrdiff_t>(x) * 4;
        if (!whole && (off = kit::pixelOffset(w, h, len, x, y)) < 0) continue;
        blend(base + off, draw + off, s, x, y);
        _isChanged = true;
      }
    }
  }
}

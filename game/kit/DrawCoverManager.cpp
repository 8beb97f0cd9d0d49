#include "kit/DrawCoverManager.h"

#include <cmath>
#include <cstdlib>

void DrawCoverManager::coverPixel(uint8_t* base, const uint8_t* draw, const DrawRect& rect, int x, int y) const {
  if (_radius <= 0) return;
  const int dx = x - rect.cx, dy = y - rect.cy;
  int d;
  if (dx == 0) {
    d = std::abs(dy);
  } else if (dy == 0) {
    d = std::abs(dx);
  } else {
    d = static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
  }
  float t = static_cast<float>(_radius - d) / static_cast<float>(_radius);
  // A bar's far end can lie a pixel past the radius; it takes nothing rather
  // than pushing the blend out of the byte range.
  if (t < 0) t = 0;
  for (int c = 0; c < 4; ++c) base[c] = static_cast<uint8_t>((1 - t) * base[c] + t * draw[c]);
}

void DrawCoverManager::drawCoverData() {
  forEachPixel([this](uint8_t* base, const uint8_t* draw, const DrawRect& s, int x, int y) {
    coverPixel(base, draw, s, x, y);
  });
}

void DrawCoverManager::drawCoverImage(const DrawRect& rect, int x, int y) {
  if (!_initImage || !_drawImage) return;
  const size_t len = std::min(_initImage->getDataLen(), _drawImage->getDataLen());
  const std::ptrdiff_t off = kit::pixelOffset(_initImage->getWidth(), _initImage->getHeight(), len, x, y);
  if (off >= 0) coverPixel(_initImage->getData() + off, _drawImage->getData() + off, rect, x, y);
}

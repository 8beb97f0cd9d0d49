/*
 * Blends draw pixels into the base picture in place, across the queued stamps or at one pixel.
 */
#include "kit/DrawClearManager.h"

void DrawClearManager::clearPixel(uint8_t* base, const uint8_t* draw) {
  // Alpha is blended like the colours; base 101 and draw 200 give 140.6, stored as 140.
  for (int c = 0; c < 4; ++c) base[c] = static_cast<uint8_t>(0.6f * base[c] + 0.4f * draw[c]);
}

void DrawClearManager::drawClearData() {
  forEachPixel([](uint8_t* base, const uint8_t* draw, const DrawRect&, int, int) { clearPixel(base, draw); });
}

void DrawClearManager::drawClearImage(int x, int y) {
  if (!_initImage || !_drawImage) return;
  // One offset indexes both buffers, so the shorter one sets the limit.
  const size_t len = std::min(_initImage->getDataLen(), _drawImage->getDataLen());
  const std::ptrdiff_t off = kit::pixelOffset(_initImage->getWidth(), _initImage->getHeight(), len, x, y);
  if (off >= 0) clearPixel(_initImage->getData() + off, _drawImage->getData() + off);
}

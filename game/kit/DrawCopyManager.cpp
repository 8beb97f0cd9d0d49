/*
 * Overwrites base pixels with the draw picture's, alpha included, across the queued stamps or at
 * one pixel.
 */
#include "kit/DrawCopyManager.h"

#include <cstring>

void DrawCopyManager::drawCopyData() {
  forEachPixel([](uint8_t* base, const uint8_t* draw, const DrawRect&, int, int) { std::memcpy(base, draw, 4); });
}

void DrawCopyManager::drawCopyImage(int x, int y) {
  if (!_initImage || !_drawImage) return;
  // The same offset is read and written, so it must fit the shorter picture.
  const size_t len = std::min(_initImage->getDataLen(), _drawImage->getDataLen());
  const std::ptrdiff_t off = kit::pixelOffset(_initImage->getWidth(), _initImage->getHeight(), len, x, y);
  if (off >= 0) std::memcpy(_initImage->getData() + off, _drawImage->getData() + off, 4);
}

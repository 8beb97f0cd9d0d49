#pragma once
// The brush's cover pass: a soft brush. A pixel at distance d (whole pixels)
// from the stamp's centre takes t = (r - d) / r of the draw picture: all of it
// at the centre, 1/r of the way at r - 1.
#include "kit/DrawClearManager.h"

class DrawCoverManager : public DrawClearManager {
 public:
  void drawCoverData();
  void drawCoverImage(const DrawRect& rect, int x, int y);

 protected:
  DrawCoverManager() = default;
  ~DrawCoverManager() = default;
  void coverPixel(uint8_t* base, const uint8_t* draw, const DrawRect& rect, int x, int y) const;
};

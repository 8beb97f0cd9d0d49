#pragma once
// The brush's clear pass: each pass moves a pixel 40 % of the way toward the
// draw picture (0.6 x base + 0.4 x draw, truncated), so repeated passes
// converge on it.
#include "kit/DrawImageManager.h"

class DrawClearManager : public DrawImageManager {
 public:
  void drawClearData();
  // Blends one sprite pixel; nothing outside either picture.
  void drawClearImage(int x, int y);

 protected:
  DrawClearManager() = default;
  ~DrawClearManager() = default;
  static void clearPixel(uint8_t* base, const uint8_t* draw);
};

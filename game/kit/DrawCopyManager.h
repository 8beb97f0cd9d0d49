#pragma once
// The brush's copy pass: the draw picture shows through.
#include "kit/DrawCoverManager.h"

class DrawCopyManager : public DrawCoverManager {
 public:
  void drawCopyData();
  void drawCopyImage(int x, int y);

 protected:
  DrawCopyManager() = default;
  ~DrawCopyManager() = default;
};

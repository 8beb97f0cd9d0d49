/*
 * Fades a NodeGrid out tile by tile, starting at column 0, row 0 and ending at the opposite
 * corner. startWithTarget must run first: it finds the grid and gives it this action's tile
 * counts, after which update sets the alpha of every tile from the progress t.
 */
#include "kvt/render/FadeOutTRTiles.h"

#include <algorithm>
#include <cmath>

#include "kvt/base/Log.h"
#include "kvt/render/NodeGrid.h"

namespace kvt {

namespace {
int tiles(float n) {
  if (!std::isfinite(n)) return 1;
  return std::clamp(static_cast<int>(std::lround(n)), 1, 1024);
}
}  // namespace

FadeOutTRTiles* FadeOutTRTiles::create(double duration, const Size& gridSize) {
  auto* a = new FadeOutTRTiles(duration, tiles(gridSize.width), tiles(gridSize.height));
  a->autorelease();
  return a;
}

FadeOutTRTiles* FadeOutTRTiles::clone() const {
  auto* a = new FadeOutTRTiles(_duration, _cols, _rows);
  a->autorelease();
  return a;
}

void FadeOutTRTiles::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  _grid = dynamic_cast<NodeGrid*>(target);
  if (!_grid) {
    log("FadeOutTRTiles: target '%s' is not a NodeGrid; nothing fades", target ? target->getName().c_str() : "");
    return;
  }
  _grid->setGrid(_cols, _rows);
}

float FadeOutTRTiles::tileAlpha(int col, int row, int cols, int rows, float t) {
  const int steps = (cols - 1) + (rows - 1);
  // With 4 by 3 tiles steps is 5: tile (0, 0) starts at t = 0 and tile (3, 2) at 1 - kSpan, so it
  // reaches zero just at t = 1. A single tile has no steps, hence the guard against dividing by
  // zero.
  const float d = steps > 0 ? static_cast<float>(col + row) / static_cast<float>(steps) : 0.0f;
  const float start = d * (1 - kSpan);
  return 1 - std::clamp((t - start) / kSpan, 0.0f, 1.0f);
}

void FadeOutTRTiles::update(float t) {
  if (!_grid || _target != _grid) return;
  for (int row = 0; row < _rows; ++row)
    for (int col = 0; col < _cols; ++col) _grid->setTileAlpha(col, row, tileAlpha(col, row, _cols, _rows, t));
}

}  // namespace kvt

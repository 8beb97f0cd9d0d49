/*
 * Keeps one opacity per tile for a node's subtree, which the renderer draws offscreen and copies
 * back tile by tile while the grid is active.
 */
#include "kvt/render/NodeGrid.h"

#include <algorithm>
#include <cmath>

#include "kvt/time/Director.h"

namespace kvt {

NodeGrid* NodeGrid::create() {
  auto* n = new NodeGrid();
  n->autorelease();
  return n;
}

NodeGrid* NodeGrid::create(const Rect& gridRect) {
  NodeGrid* n = create();
  n->setGridRect(gridRect);
  return n;
}

Rect NodeGrid::getEffectiveGridRect() const {
  if (_gridRect.size.width > 0 && _gridRect.size.height > 0) return _gridRect;
  const Size win = Director::getInstance()->getWinSize();
  return Rect(0, 0, win.width, win.height);
}

void NodeGrid::setGrid(int cols, int rows) {
  _cols = std::max(1, cols);
  _rows = std::max(1, rows);
  // A new grid starts fully opaque, and earlier tile values are lost even if the size is
  // unchanged.
  _alpha.assign(static_cast<size_t>(_cols) * _rows, 1.0f);
}

void NodeGrid::removeGrid() {
  _cols = _rows = 0;
  _alpha.clear();
}

void NodeGrid::setTileAlpha(int col, int row, float alpha) {
  if (col < 0 || row < 0 || col >= _cols || row >= _rows) return;
  // Tiles are stored row by row: with 4 columns, column 1 of row 2 is entry 9. A NaN or infinite
  // alpha counts as opaque.
  _alpha[static_cast<size_t>(row) * _cols + col] = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

float NodeGrid::getTileAlpha(int col, int row) const {
  if (col < 0 || row < 0 || col >= _cols || row >= _rows) return 1;
  return _alpha[static_cast<size_t>(row) * _cols + col];
}

}  // namespace kvt

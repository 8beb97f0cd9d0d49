#pragma once
// A node whose subtree can be drawn through a grid of tiles.
//
// While a grid is active (a tile action such as FadeOutTRTiles sets one up),
// the renderer draws the children offscreen and copies them back one tile at
// a time, each with its tile's alpha. Tiles split the grid rectangle, which is
// in world space (window pixels, y up) and is the whole window unless set;
// tile (0, 0) is the bottom-left one, columns go right and rows go up. Tile
// edges are rounded to whole pixels so neighbours meet without seams.
// Without an active grid the node draws like a plain node.
#include <vector>

#include "kvt/base/Geometry.h"
#include "kvt/scene/Node.h"

namespace kvt {

class NodeGrid : public Node {
 public:
  static NodeGrid* create();
  static NodeGrid* create(const Rect& gridRect);

  // A zero-sized rect (the default) means the window.
  void setGridRect(const Rect& worldRect) { _gridRect = worldRect; }
  const Rect& getGridRect() const { return _gridRect; }
  // The grid rect, with the window filled in.
  Rect getEffectiveGridRect() const;

  // Activates a grid of cols x rows tiles (each at least 1), all opaque.
  void setGrid(int cols, int rows);
  // Back to drawing the children directly.
  void removeGrid();
  bool isGridActive() const { return _cols > 0; }
  int getGridColumns() const { return _cols; }
  int getGridRows() const { return _rows; }
  // Clamped to 0..1; ignored outside the grid.
  void setTileAlpha(int col, int row, float alpha);
  // 1 outside the grid or without one.
  float getTileAlpha(int col, int row) const;

 protected:
  NodeGrid() = default;

 private:
  Rect _gridRect;
  int _cols = 0, _rows = 0;
  std::vector<float> _alpha;  // row-major, row 0 at the bottom
};

}  // namespace kvt

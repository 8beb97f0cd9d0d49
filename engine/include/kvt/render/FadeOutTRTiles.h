#pragma once
// Fades a NodeGrid out tile by tile, towards the top right.
//
// Each tile's fade follows its place along the diagonal: the bottom-left tile
// starts first and the top-right one last. A tile at diagonal position
// d = (col + row) / (cols - 1 + rows - 1) in 0..1 fades linearly from fully
// visible to invisible while t runs from d * (1 - kSpan) to that plus kSpan,
// so at t = 0 every tile is visible, midway the bottom-left ones are gone
// while the top-right ones are untouched, and at t = 1 every tile is
// invisible. The grid stays active (and invisible) after the action ends.
// On a target that is not a NodeGrid the action logs and does nothing.
#include "kvt/action/Action.h"
#include "kvt/base/Geometry.h"

namespace kvt {

class NodeGrid;

class FadeOutTRTiles : public ActionInterval {
 public:
  // Fraction of the action one tile takes to fade.
  static constexpr float kSpan = 0.5f;

  // Autoreleased. The grid size is rounded to whole tiles, at least 1 x 1.
  static FadeOutTRTiles* create(double duration, const Size& gridSize);
  FadeOutTRTiles* clone() const override;

  void startWithTarget(Node* target) override;
  void update(float t) override;

  // The alpha of tile (col, row) of a cols x rows grid at progress t.
  static float tileAlpha(int col, int row, int cols, int rows, float t);

 private:
  FadeOutTRTiles(double duration, int cols, int rows) : ActionInterval(duration), _cols(cols), _rows(rows) {}

  int _cols, _rows;
  NodeGrid* _grid = nullptr;  // the target, while running
};

}  // namespace kvt

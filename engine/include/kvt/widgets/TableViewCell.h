#pragma once
#include <sys/types.h>  // ssize_t

#include "kvt/scene/Node.h"

namespace kvt {

// Index of a cell that shows no row.
constexpr ssize_t kInvalidCellIndex = -1;

// One row (or column) of a TableView. The table sets its index and position;
// the data source fills it. A cell scrolled out of sight is reset and kept for
// reuse (TableView::dequeueCell).
class TableViewCell : public Node {
 public:
  static TableViewCell* create();

  ssize_t getIdx() const { return _idx; }
  void setIdx(ssize_t idx) { _idx = idx; }
  // Called when the cell goes to the reuse queue; the base forgets the index.
  virtual void reset() { _idx = kInvalidCellIndex; }

 protected:
  TableViewCell() = default;

 private:
  ssize_t _idx = kInvalidCellIndex;
};

}  // namespace kvt

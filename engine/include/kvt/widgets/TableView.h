#pragma once
// A scroll view that shows a list of cells asked from a data source.
//
// The rows run along the direction (VERTICAL, the default, or HORIZONTAL;
// BOTH and NONE lay out vertically). The container is as long as all cells
// together and as wide as the view. Vertically, TOP_DOWN puts cell 0 at the
// container's top, BOTTOM_UP at its bottom; horizontally cell 0 is at the left.
//
// Only the cells that meet the view exist in the container. On every offset
// change the table asks the data source for the number of cells, sends the
// cells that left the view to the reuse queue (reset, removed from the
// container without cleanup, so their content's actions and timers pause
// rather than stop; dequeueCell() hands them out again) and asks for the
// cells that came in. Cell sizes and the count are read again by reloadData().
//
// The first reloadData() (and the first after a change of direction or fill
// order) shows cell 0 at the view's start edge; later ones keep the distance
// scrolled from that edge, within the bounds.
//
// Touch: began remembers the cell under the finger (the touched cell), a move
// past kDragThreshold forgets it, and an end inside the view with a touched
// cell still remembered is a tap: the delegate hears tableCellTouched.
#include <sys/types.h>  // ssize_t

#include <deque>
#include <map>
#include <vector>

#include "kvt/widgets/ScrollView.h"
#include "kvt/widgets/TableViewCell.h"

namespace kvt {

class TableView;

// Neither interface is owned by the table.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // The size of one cell; the per-index form defaults to it.
  virtual Size cellSizeForTable(TableView* table) { (void)table; return Size(); }
  virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { (void)idx; return cellSizeForTable(table); }
  // A cell for `idx`: a new one or one from table->dequeueCell().
  virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
  virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  // The finger went down on the cell / left it again (drag, end, cancel).
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
  // The cell is about to go to the reuse queue.
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
};

class TableView : public ScrollView {
 public:
  enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
  ~TableView() override;

  void setDataSource(TableViewDataSource* source) { _dataSource = source; }
  TableViewDataSource* getDataSource() const { return _dataSource; }
  // Also the scroll delegate.
  void setDelegate(TableViewDelegate* d);
  TableViewDelegate* getDelegate() const { return _tableDelegate; }

  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }
  void setDirection(Direction d) override;

  // Drops every shown cell and builds the table again from the data source.
  void reloadData();
  // The cell showing `idx`, or null when that index is not shown.
  TableViewCell* cellAtIndex(ssize_t idx) const;
  // A cell from the reuse queue, or null when it is empty.
  TableViewCell* dequeueCell();
  // Cells in the reuse queue.
  size_t reuseQueueSize() const { return _freeCells.size(); }

  // Asks the data source again for the cell at `idx` if it is shown.
  void updateCellAtIndex(ssize_t idx);
  // After the data source gained a row at `idx`: later rows move one on.
  void insertCellAtIndex(ssize_t idx);
  // After the data source lost the row at `idx`: later rows move one back.
  void removeCellAtIndex(ssize_t idx);

  // The cell the current touch went down on, while it still counts as a tap.
  TableViewCell* getTouchedCell() const { return _touchedCell.get(); }
  // Null forgets the touched cell (its unhighlight is sent), so the touch's
  // end is no tap.
  void setTouchedCell(TableViewCell* cell);

  void setViewSize(const Size& size) override;

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 protected:
  TableView();
  void didScroll() override;

 private:
  bool vertical() const;
  // Distance of a container point from the start edge along the rows.
  float alongFromPoint(const Vec2& p) const;
  // Index whose span holds `along`, or -1 outside all cells.
  ssize_t indexFromAlong(float along) const;
  Vec2 cellOrigin(ssize_t idx) const;
  ssize_t cachedCount() const { return static_cast<ssize_t>(_positions.size()) - 1; }
  // Distance the view is scrolled from the start edge.
  float scrolledFromStart() const;
  Vec2 offsetForScrolledFromStart(float scrolled) const;
  void rebuildPositions();
  void updateContentSize();
  void layoutCells();
  void recycle(TableViewCell* cell);
  void placeCell(TableViewCell* cell, ssize_t idx);
  void restructured(float scrolled);

  TableViewDataSource* _dataSource = nullptr;
  TableViewDelegate* _tableDelegate = nullptr;
  VerticalFillOrder _fillOrder = VerticalFillOrder::TOP_DOWN;
  // _positions[i] = start of cell i along the rows; back() = total length.
  std::vector<float> _positions{0.0f};
  std::map<ssize_t, RefPtr<TableViewCell>> _cellsUsed;
  std::deque<RefPtr<TableViewCell>> _freeCells;
  RefPtr<TableViewCell> _touchedCell;
  size_t _mostShown = 0;  // most cells shown at once: bounds the reuse queue
  bool _needsStartOffset = true;
  bool _layingOut = false;
};

}  // namespace kvt

/*
 * Lays rows of differing length along one axis of the scroll container and keeps cells only for
 * rows in view. rebuildPositions stores running totals of the row lengths in _positions, where row
 * i spans entries i to i + 1. Each applyOffset leads through didScroll to layoutCells, which
 * recycles cells that left the view and asks the data source for those that came in; the source
 * can reuse old ones through dequeueCell. Scrolling does not measure the rows again, so changed
 * data must be announced through reloadData or the insert and remove calls.
 */
#include "kvt/widgets/TableView.h"

#include <algorithm>
#include <cmath>

#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"

namespace kvt {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
  auto* t = new TableView();
  t->initWithViewSize(viewSize, container);
  t->setDataSource(dataSource);
  t->autorelease();
  return t;
}

TableView::TableView() { ScrollView::setDirection(Direction::VERTICAL); }

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* d) {
  // The same object is stored twice: here for cell events, and in the base class for scroll and
  // zoom events.
  _tableDelegate = d;
  ScrollView::setDelegate(d);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
  if (order == _fillOrder) return;
  _fillOrder = order;
  _needsStartOffset = true;
  // With nothing loaded, the next reloadData picks up the new order by itself.
  if (cachedCount() > 0 || !_cellsUsed.empty()) reloadData();
}

void TableView::setDirection(Direction d) {
  if (d == getDirection()) return;
  // Nothing is laid out again here. A reloadData must follow, because _positions still holds
  // lengths measured along the old axis.
  _needsStartOffset = true;
  ScrollView::setDirection(d);
}

void TableView::setViewSize(const Size& size) {
  ScrollView::setViewSize(size);
  // initWithViewSize sets the view size before it creates the container.
  if (!getContainer()) return;  // still being built
  // Across the rows the container is as wide as the view, so it has to follow a new view size.
  updateContentSize();
  applyOffset(clampOffset(getContentOffset()));
}

// --- geometry along the rows -------------------------------------------------

bool TableView::vertical() const { return getDirection() != Direction::HORIZONTAL; }

float TableView::alongFromPoint(const Vec2& p) const {
  if (!vertical()) return p.x;
  // Top-down rows start at the container's top, while y grows upwards. With a total of 150, a
  // point at y = 140 lies 10 along the rows.
  return _fillOrder == VerticalFillOrder::TOP_DOWN ? _positions.back() - p.y : p.y;
}

// Rows of 40, 60 and 50 give _positions 0, 40, 100, 150. A point at 40 belongs to row 1, since a
// row owns its start but not its end, and 150 yields -1. Rows of zero length can never be hit.
ssize_t TableView::indexFromAlong(float along) const {
  const ssize_t n = cachedCount();
  if (n <= 0 || along < 0 || along >= _positions.back()) return -1;
  // First cell whose end lies past `along`.
  auto it = std::upper_bound(_positions.begin() + 1, _positions.end(), along);
  const ssize_t idx = it - (_positions.begin() + 1);
  return idx < n ? idx : -1;
}

// Gives the cell's lower left corner. With rows of 40, 60 and 50 filled top-down, row 0 sits at y
// = 150 - 40 = 110. The index must lie within _positions.
Vec2 TableView::cellOrigin(ssize_t idx) const {
  const float start = _positions[static_cast<size_t>(idx)];
  if (!vertical()) return {start, 0};
  if (_fillOrder == VerticalFillOrder::TOP_DOWN)
    return {0, _positions.back() - _positions[static_cast<size_t>(idx) + 1]};
  return {0, start};
}

// Measures how far row 0's outer edge has been scrolled away, in the same terms for every
// direction and fill order. With a view 100 high over 150 of rows filled top-down, the minimum
// offset is -50, so an offset of -50 means 0 and an offset of 0 means 50.
// offsetForScrolledFromStart is the inverse.
float TableView::scrolledFromStart() const {
  const Vec2 off = getContentOffset();
  if (!vertical()) return -off.x;
  if (_fillOrder == VerticalFillOrder::TOP_DOWN) return off.y - getMinContainerOffset().y;
  return -off.y;
}

Vec2 TableView::offsetForScrolledFromStart(float scrolled) const {
  const Vec2 off = getContentOffset();
  if (!vertical()) return {-scrolled, off.y};
  if (_fillOrder == VerticalFillOrder::TOP_DOWN) return {off.x, getMinContainerOffset().y + scrolled};
  return {off.x, -scrolled};
}

void TableView::rebuildPositions() {
  // The leading 0 is there even without rows or a data source, so _positions.back() is valid from
  // here on.
  _positions.assign(1, 0.0f);
  if (!_dataSource) return;
  ssize_t n = _dataSource->numberOfCellsInTableView(this);
  if (n < 0) {
    log("TableView: the data source counts %zd cells; taken as none", n);
    n = 0;
  }
  _positions.reserve(static_cast<size_t>(n) + 1);
  float total = 0;
  for (ssize_t i = 0; i < n; ++i) {
    const Size s = _dataSource->tableCellSizeForIndex(this, i);
    float len = vertical() ? s.height : s.width;
    // The totals must never fall, because the binary searches rely on sorted positions. The
    // negated test catches NaN as well as negative lengths.
    if (!(len >= 0) || std::isinf(len)) {
      log("TableView: cell %zd has a bad size; taken as 0", i);
      len = 0;
    }
    total += len;
    _positions.push_back(total);
  }
}

void TableView::updateContentSize() {
  const Size& view = getViewSize();
  const float total = _positions.back();
  // Straight to the container: the offset is placed by the caller.
  getContainer()->setContentSize(vertical() ? Size(view.width, total) : Size(total, view.height));
}

// --- cells -------------------------------------------------------------------

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
  auto it = _cellsUsed.find(idx);
  return it == _cellsUsed.end() ? nullptr : it->second.get();
}

TableViewCell* TableView::dequeueCell() {
  if (_freeCells.empty()) return nullptr;
  RefPtr<TableViewCell> cell = _freeCells.front();
  _freeCells.pop_front();
  // The caller gets the usual create() hand-over: alive until the frame ends.
  cell->retain();
  cell->autorelease();
  return cell.get();
}

void TableView::recycle(TableViewCell* cellPtr) {
  // The map and the container may hold the last references, and both let go of the cell below.
  RefPtr<TableViewCell> cell(cellPtr);
  if (_touchedCell == cellPtr) setTouchedCell(nullptr);
  // The delegate is told while the cell still has its index and its place in the container; reset
  // comes afterwards.
  if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cellPtr);
  auto it = _cellsUsed.find(cell->getIdx());
  if (it != _cellsUsed.end() && it->second == cellPtr) _cellsUsed.erase(it);
  // Without cleanup: what a data source keeps in its cells (an icon with a
  // running spin) only pauses while it is out of sight. It goes on where it
  // stopped once moved into the cell of its next showing.
  if (cell->getParent() == getContainer()) getContainer()->removeChild(cellPtr, false);
  cell->reset();
  // Enough for a screenful of reuse; a data source that never dequeues must not
  // make the queue grow without bound.
  const size_t cap = _mostShown + 2;
  while (_freeCells.size() >= cap) _freeCells.pop_back();
  _freeCells.push_back(cell);
}

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
  RefPtr<TableViewCell> keep(cell);
  // A data source may hand back a cell it kept itself rather than dequeued. Left in the queue,
  // that cell could be given out again while on show.
  auto queued = std::find(_freeCells.begin(), _freeCells.end(), keep);
  if (queued != _freeCells.end()) _freeCells.erase(queued);
  cell->setIdx(idx);
  cell->setAnchorPoint(Vec2(0, 0));
  cell->setPosition(cellOrigin(idx));
  if (cell->getParent() != getContainer()) {
    if (cell->getParent()) {
      log("TableView: the cell for index %zd belongs to another node; moved into the table", idx);
      cell->removeFromParentAndCleanup(false);
    }
    getContainer()->addChild(cell);
  }
  _cellsUsed[idx] = keep;
  _mostShown = std::max(_mostShown, _cellsUsed.size());
}

void TableView::layoutCells() {
  // The data source and the delegate are called from in here and may scroll the table. The nested
  // pass stops at _layingOut, and applyOffset has by then noted that another round is due, which
  // lays out the new offset.
  if (!_dataSource || !getContainer() || _layingOut) return;
  _layingOut = true;
  RefPtr<Node> keep(this);

  ssize_t n = _dataSource->numberOfCellsInTableView(this);
  // The source may already count differently from the last reload. The smaller number keeps each
  // index valid both for the source and for _positions.
  n = std::min(std::max<ssize_t>(n, 0), cachedCount());

  // The part of the container inside the view, along the rows.
  ssize_t first = 0, last = -1;
  Node* c = getContainer();
  const float sx = c->getScaleX(), sy = c->getScaleY();
  if (n > 0 && sx > 0 && sy > 0) {
    const Vec2 off = getContentOffset();
    const Size& view = getViewSize();
    float lo, hi;
    if (!vertical()) {
      // Dividing by the scale turns view distances into the container's own units, in which
      // _positions is kept.
      lo = -off.x / sx;
      hi = (view.width - off.x) / sx;
    } else {
      const float yLo = -off.y / sy, yHi = (view.height - off.y) / sy;
      if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
        lo = _positions.back() - yHi;
        hi = _positions.back() - yLo;
      } else {
        lo = yLo;
        hi = yHi;
      }
    }
    // First cell ending past lo, last cell starting before hi: a cell that
    // only touches the view's edge is not shown.
    first = std::upper_bound(_positions.begin() + 1, _positions.begin() + n + 1, lo) - (_positions.begin() + 1);
    // With rows of 40, 60 and 50, a view of 60 scrolled by 40 covers 40 to 100. The first end past
    // 40 belongs to row 1, and the last start before 100 is also row 1, so only that row is shown.
    last = (std::lower_bound(_positions.begin(), _positions.begin() + n, hi) - _positions.begin()) - 1;
    first = std::min(first, n);
  }

  // Collected first, because recycle erases from _cellsUsed and would upset the loop over it.
  std::vector<TableViewCell*> gone;
  for (auto& [idx, cell] : _cellsUsed)
    if (idx < first || idx > last) gone.push_back(cell.get());
  for (TableViewCell* cell : gone) recycle(cell);

  for (ssize_t idx = first; idx <= last; ++idx) {
    // Cells still in view stay as they are; the data source is asked only for the gaps.
    if (cellAtIndex(idx)) continue;
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
      log("TableView: the data source gave no cell for index %zd", idx);
      continue;
    }
    TableViewCell* shownElsewhere = cellAtIndex(cell->getIdx());
    if (shownElsewhere == cell && cell->getIdx() != idx) {
      log("TableView: the cell for index %zd already shows index %zd; not shown twice", idx, cell->getIdx());
      continue;
    }
    placeCell(cell, idx);
  }
  _layingOut = false;
}

void TableView::reloadData() {
  RefPtr<Node> keep(this);
  // Must be read before the rows are measured again, since a top-down table derives it from the
  // container's old height.
  const float scrolled = _needsStartOffset ? 0.0f : scrolledFromStart();
  _needsStartOffset = false;
  setTouchedCell(nullptr);
  std::vector<TableViewCell*> shown;
  for (auto& [idx, cell] : _cellsUsed) shown.push_back(cell.get());
  for (TableViewCell* cell : shown) recycle(cell);
  rebuildPositions();
  if (!getContainer()) return;
  updateContentSize();
  // Applying the offset also fills the table: even an unchanged value runs didScroll and with it
  // layoutCells.
  applyOffset(clampOffset(offsetForScrolledFromStart(scrolled)));
}

// Shared end of insert and remove. The caller passes the scroll distance measured before the
// change, because the old geometry is gone after the first two calls.
void TableView::restructured(float scrolled) {
  rebuildPositions();
  updateContentSize();
  // Rows past the new end go; the others move to their new places.
  std::vector<TableViewCell*> stale;
  for (auto& [idx, cell] : _cellsUsed)
    if (idx >= cachedCount()) stale.push_back(cell.get());
  for (TableViewCell* cell : stale) recycle(cell);
  // Rows before the change move too when filled top-down: raising the total from 150 to 200 lifts
  // row 0 from y = 110 to 160.
  for (auto& [idx, cell] : _cellsUsed) cell->setPosition(cellOrigin(idx));
  applyOffset(clampOffset(offsetForScrolledFromStart(scrolled)));
}

// Replaces the cell only. The row's length is not asked for again, so a row that changed size
// needs reloadData.
void TableView::updateCellAtIndex(ssize_t idx) {
  if (!_dataSource) return;
  if (idx < 0 || idx >= cachedCount()) {
    log("TableView: updateCellAtIndex(%zd) is outside the %zd cells", idx, cachedCount());
    return;
  }
  TableViewCell* old = cellAtIndex(idx);
  if (!old) return;  // asked for when it scrolls into view
  RefPtr<Node> keep(this);
  // Recycled before the source is asked, so the queue has a cell to offer to dequeueCell.
  recycle(old);
  TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
  if (!cell) {
    log("TableView: the data source gave no cell for index %zd", idx);
    return;
  }
  placeCell(cell, idx);
}

void TableView::insertCellAtIndex(ssize_t idx) {
  // An index equal to the count is allowed and appends. The data source must already contain the
  // new row, because restructured counts and measures it afresh.
  if (idx < 0 || idx > cachedCount()) {
    log("TableView: insertCellAtIndex(%zd) is outside the %zd cells", idx, cachedCount());
    return;
  }
  RefPtr<Node> keep(this);
  const float scrolled = scrolledFromStart();
  std::map<ssize_t, RefPtr<TableViewCell>> moved;
  for (auto& [i, cell] : _cellsUsed) {
    // Inserting at 2 turns shown rows 1, 2, 3 into 1, 3, 4. The gap at 2 is filled by layoutCells
    // when the offset is applied.
    const ssize_t to = i >= idx ? i + 1 : i;
    cell->setIdx(to);
    moved.emplace(to, cell);
  }
  _cellsUsed.swap(moved);
  restructured(scrolled);
}

void TableView::removeCellAtIndex(ssize_t idx) {
  if (idx < 0 || idx >= cachedCount()) {
    log("TableView: removeCellAtIndex(%zd) is outside the %zd cells", idx, cachedCount());
    return;
  }
  RefPtr<Node> keep(this);
  const float scrolled = scrolledFromStart();
  // Must leave the map before the shift. Otherwise row 3 moving to 2 would meet the removed cell's
  // entry, and emplace would drop the newcomer.
  if (TableViewCell* cell = cellAtIndex(idx)) recycle(cell);
  std::map<ssize_t, RefPtr<TableViewCell>> moved;
  for (auto& [i, cell] : _cellsUsed) {
    const ssize_t to = i > idx ? i - 1 : i;
    cell->setIdx(to);
    moved.emplace(to, cell);
  }
  _cellsUsed.swap(moved);
  restructured(scrolled);
}

void TableView::didScroll() {
  // Cells come first, so a delegate told of the scroll finds the cells for the new offset in
  // place.
  layoutCells();
  ScrollView::didScroll();
}

// --- touch -------------------------------------------------------------------

void TableView::setTouchedCell(TableViewCell* cell) {
  if (cell == _touchedCell.get()) return;
  RefPtr<TableViewCell> old = _touchedCell;
  // Stored before the delegate is called, so a callback that touches the highlight again works
  // from the new state.
  _touchedCell = cell;
  if (!_tableDelegate) return;
  if (old) _tableDelegate->tableCellUnhighlight(this, old.get());
  if (cell) _tableDelegate->tableCellHighlight(this, cell);
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
  setTouchedCell(nullptr);
  if (!ScrollView::onTouchBegan(touch, event)) return false;
  const Vec2 p = getContainer()->convertToNodeSpace(touch->getLocation());
  // Beyond the last row the index is -1, which matches no cell and leaves nothing highlighted.
  setTouchedCell(cellAtIndex(indexFromAlong(alongFromPoint(p))));
  return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
  ScrollView::onTouchMoved(touch, event);
  // A drag gives up the pressed cell for the rest of the touch, so it cannot end as a tap.
  if (_touchedCell && tracks(touch) && isTouchMoved()) setTouchedCell(nullptr);
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
  if (!tracks(touch)) return;
  RefPtr<Node> keep(this);
  RefPtr<TableViewCell> tapped;
  if (_touchedCell) {
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size& view = getViewSize();
    // A finger that slid just outside the view releases the cell without a tap.
    if (Rect(0, 0, view.width, view.height).containsPoint(local)) tapped = _touchedCell;
    setTouchedCell(nullptr);
  }
  ScrollView::onTouchEnded(touch, event);
  // Reported last, when the highlight and the tracking are already cleared, so the delegate may
  // reload or remove the table from here.
  if (tapped && _tableDelegate) _tableDelegate->tableCellTouched(this, tapped.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
  if (!tracks(touch)) return;
  setTouchedCell(nullptr);
  ScrollView::onTouchCancelled(touch, event);
}

}  // namespace kvt

#pragma once
// A scrolling list of ListIconView entries on the engine's table view.
//
// Ownership: the list holds one reference on each entry from addIconView
// until the next addIconView or until it leaves the scene, when the entries
// are released, once, and forgotten; a list used after leaving must be given
// its entries again. The table shows each entry by moving it into a new cell
// (cells are not recycled), without cleanup, so an entry's running actions
// (the turning "list_yes" mark, a star popping in) survive scrolling.
//
// Touch: the list forwards every touch to the table (whose own listener is
// off). Its listener takes the fixed priority -1; ListSUIView, a list shown
// as a popup, takes the popup priority instead. With isDroped, a finger that
// moves more than 60 x the UI node's scale across the scroll axis pulls the
// touched entry out of the list: the entry becomes the drop node of the drag
// view (a floating copy on EffectLayer follows the finger, the entry hides)
// and on release the copy hides at once and flies back, the entry showing
// again 0.3 s later; a subclass that takes drops overrides onListDropBegan
// and the two after it. A tap calls the entry's onClick and marks it. With
// isClickClose a touch outside the table slides the list out.
//
// Video locks (RewardVideoManager): a locked entry is never pulled out, and
// a tap on it asks for the rewarded video that unlocks it instead of calling
// onClick.
//
// The UI node (set by a subclass before addIconView) must hold "quyu", the
// area the table fills; "bg" for sliding, "jindu" and "jindu_tiao" for the
// scroll knob are optional.
#include <sys/types.h>

#include <vector>

#include "kvt/base/Ref.h"
#include "kvt/widgets/TableView.h"
#include "shell/DropView.h"
#include "shell/ListIconView.h"

enum LIST_DIRECTION {
  LIST_VERTICAL = 1,
  LIST_HORIZONTAL = 2,
};

class ListView : public DropView, public kvt::TableViewDataSource, public kvt::TableViewDelegate {
 public:
  static constexpr int kTouchPriority = -1;
  // How far (design pixels, times the UI node's scale) a finger must move
  // across the scroll axis to pull an entry out.
  static constexpr float kDropDistance = 60;
  static constexpr double kSlideTime = 0.5;
  static constexpr float kMinCellLength = 100;

  static ListView* create() { return createView<ListView>(); }
  ~ListView() override;

  // The pulled-out entry's drag: began, moved and ended of the touch that
  // pulled it out (the drag view's begin, move and a flight back).
  virtual void onListDropBegan(kvt::Touch* touch);
  virtual void onListDropMoved(kvt::Touch* touch);
  virtual void onListDropEnded(kvt::Touch* touch);

  void scrollViewDidScroll(kvt::ScrollView*) override {}
  void scrollViewDidZoom(kvt::ScrollView*) override {}
  kvt::Size tableCellSizeForIndex(kvt::TableView* table, ssize_t idx) override;
  kvt::TableViewCell* tableCellAtIndex(kvt::TableView* table, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(kvt::TableView* table) override;
  void tableCellTouched(kvt::TableView* table, kvt::TableViewCell* cell) override;

  virtual bool getIsDroped() const { return _isDroped; }
  virtual void setIsDroped(bool on) { _isDroped = on; }
  virtual bool getIsClickClose() const { return _isClickClose; }
  virtual void setIsClickClose(bool on) { _isClickClose = on; }

  // (Re)builds the table inside "quyu" for these entries; the list takes its
  // own reference on each.
  void addIconView(const std::vector<ListIconView*>& icons, LIST_DIRECTION direction);
  // Reload, jump to the end and scroll back to the start in 0.5 s.
  void playEndSlideStart();
  // Reload, jump to the start and scroll to the end in 0.5 s.
  void playStartSlideEnd();
  // Reload, jump to the start and scroll by `fraction` of the content.
  void playStartSlideNum(float fraction);
  kvt::Vec2 getListMinContentOffset() const;
  // The cell size for entry `idx`; (0, 0) past the end.
  kvt::Size getIconSize(ssize_t idx) const;
  // Slides the list in (from its hidden offset) or out, 0.5 s.
  void setListVisible(bool visible);
  // Moves the knob "jindu" along "jindu_tiao" to the scrolled position.
  void decodeJinDu();

  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  void onEnter() override;
  // A drag still running ends at once: its copy would otherwise stay on
  // EffectLayer, which swallows every touch while it is there.
  void onExit() override;

  const std::vector<kvt::RefPtr<ListIconView>>& getIcons() const { return _icons; }
  kvt::TableView* getTable() const { return _table.get(); }

 protected:
  ListView() = default;
  friend class BaseView;
  // Registers a fresh listener for this visit at `priority`.
  void listenAt(int priority);

 private:
  float uiScale() const;
  kvt::Vec2 hiddenOffset() const;

  std::vector<kvt::RefPtr<ListIconView>> _icons;
  kvt::Vec2 _startPoint;
  kvt::WeakRef<ListIconView> _touchedIcon;
  bool _positioned = false;
  kvt::RefPtr<kvt::TableView> _table;
  LIST_DIRECTION _direction = LIST_VERTICAL;
  bool _isDroped = false;
  bool _isClickClose = false;
};

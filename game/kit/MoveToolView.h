#pragma once
// A tool tray with pages the player swipes sideways. The pages are "tool1",
// "tool2", ... inside "tool", laid out 680 design units apart; "tool" moves
// to show the current one. The UI child "bg" (the bar's background) takes a
// touch that hits no tool, so a swipe can start anywhere on the bar. A row of
// page dots ("common/page_c.png" for the current page, "common/page_n.png"
// for the others) sits centred in the 680-unit design width.
//
// Drop type 2: a sideways move swipes, a pull off the bar starts a drag (and
// the pages snap back). The creator sets MaxPage and CurrentPage before the
// first initPage; decodePage runs whenever the page shown changes.
#include "kit/ToolView.h"

class MoveToolView : public ToolView {
 public:
  static MoveToolView* create() { return createView<MoveToolView>(); }

  static constexpr float kPageWidth = 680;
  static constexpr const char* kDotOn = "common/page_c.png";
  static constexpr const char* kDotOff = "common/page_n.png";

  virtual void decodePage();
  virtual int getMaxPage() const { return _maxPage; }
  virtual void setMaxPage(int n) { _maxPage = n; }
  virtual int getCurrentPage() const { return _currentPage; }
  virtual void setCurrentPage(int n) { _currentPage = n; }
  virtual int getLastPage() const { return _lastPage; }
  virtual void setLastPage(int n) { _lastPage = n; }

  void onEnter() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Moves "tool" to the current page (0.2 s; not animated: from the last
  // page over MaxPage x 0.4 s), rebuilds the dots, and calls decodePage when
  // the page differs from the last one shown.
  void initPage(bool animated);

  kvt::Node* getDotNode() const { return _dotNode.get(); }

 protected:
  MoveToolView() = default;
  friend class BaseView;

 private:
  kvt::WeakRef<kvt::Node> _dotNode;
  int _maxPage = 1;
  int _currentPage = 1;
  int _lastPage = 0;
};

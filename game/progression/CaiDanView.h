#pragma once
// The dish menu: twelve pages of dish cells side by side in the strip
// "caidan", one shown at a time, turned with two arrows. A dish shows its
// picture once the frontier level has reached the first level that serves
// it, and its lock before; tapping a locked dish tells that level
// (CaiDanSuoView).
//
// A turn takes 0.5 s; meanwhile the arrows stand at opacity 254 and cannot
// be pressed. Tutorial: at main index 20 the menu takes no touch; 2 s after
// it opens the index moves to 21 and only "close" reacts, whose tap moves it
// to 22 and, once the menu has gone, lets the chapter screen point at
// level 3.
#include <vector>

#include "shell/SUIView.h"

class CaiDanView : public SUIView {
 public:
  static constexpr int kPageNum = 12;
  static constexpr float kPageWidth = 680;
  static constexpr double kTurnTime = 0.5;
  static constexpr double kXinShouDelay = 2.0;
  // One step below full: the arrows look the same and refuse a tap.
  static constexpr int kBusyOpacity = 254;

  static CaiDanView* create() { return createView<CaiDanView>(); }

  // The dish ids of a page's cells, by cell tag from 1; empty outside 1..12.
  static const std::vector<int>& getPageCaiList(int page);

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  void addIcon();
  void addInit();
  // Fills one cell with dish `id`: its picture, or its lock.
  void addShouSi(kvt::Node* cell, int id);
  // Turns to currentPage, already moved one page on (forward) or back.
  void addFanYe(bool forward);
  void addFanYeAnNiu();

  // The page shown, 1 to 12.
  int currentPage = 1;

 protected:
  CaiDanView() = default;
  friend class BaseView;

 private:
  kvt::Node* page(int p) const;
  kvt::Node* lockedCellAt(const kvt::Vec2& point) const;
};

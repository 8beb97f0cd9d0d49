#pragma once
// The previews of one skin level (exterior and interior) and its buy. A
// child of the skin popup, which opens it only for the next level to buy of
// a chapter. The buy takes that level's price; too few coins open the
// coin-shortage notice and buy nothing.
//
// Skin tutorial: 0.5 s after opening at skin index 38 the index moves to 39
// with a hint on "goumai". A buy at 38 or 39 finishes the tutorial's saved
// state (41 is saved) and holds 40 in memory, so that the skin popup's
// "close" is the last step; the pending hint step is dropped.
#include "shell/SUIView.h"

class PiFuXiangQingView : public SUIView {
 public:
  static constexpr double kXinShouDelay = 0.5;
  static constexpr int kXinShouActionTag = 3115;

  static PiFuXiangQingView* create() { return createView<PiFuXiangQingView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Fills the previews of chapter `zhangjie`'s skin level `level`.
  void addXiangQing(int zhangjie, int level);
  void addXinShou();

  // The chapter whose skin it sells.
  int piFuZhangJie = 0;

 protected:
  PiFuXiangQingView() = default;
  friend class BaseView;

 private:
  // False when nothing was bought.
  bool buy();
};

#pragma once
// The popup of a won level. The level has already paid the coins into the
// purse and recorded the win before it builds this popup. It pauses the
// level under it.
//
// Its content (the coins, the double offer, the way back to the chapter
// screen) is not built yet: it keeps the coins and holds every touch.
#include "shell/SUIView.h"

class ChengGongView : public SUIView {
 public:
  static ChengGongView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;

  // The coins the level earned.
  void addInfo(int jinBi);

  int jinBi = 0;

 protected:
  ChengGongView() = default;
  friend class BaseView;
};

#pragma once
// The daily reward calendar: seven "daily" cells (tagged 1-7, each with its
// "day" and "today" pictures) and seven "flag" stamps, one on every rewarded
// day; the last rewarded day shows "today" and its stamp pops in after 0.5 s.
// "close" removes the view.
#include "shell/BaseView.h"

class DailyView : public BaseView {
 public:
  static DailyView* create();

  void onRun() override;
  void initFlag();
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  DailyView() = default;
  friend class BaseView;
};

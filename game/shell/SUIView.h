#pragma once
// The base of popups. In place of the scene-graph listener a popup registers
// a fixed priority one step before the previous popup's: -2 minus the popup
// index, so the newest popup is asked first. The index only grows until the
// next screen switch, so after many popups the priority would reach
// EffectLayer's -99 and taps would get past the drag and video blocker; it is
// therefore held at kLowestPriority.
#include "shell/BaseView.h"

class SUIView : public BaseView {
 public:
  static constexpr int kLowestPriority = -98;

  static SUIView* create() { return createView<SUIView>(); }
  // The priority the next popup to enter the scene will get.
  static int nextPriority();

  void onEnter() override;
  void onExit() override;

 protected:
  SUIView() = default;
  friend class BaseView;
};

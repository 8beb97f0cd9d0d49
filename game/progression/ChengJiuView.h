#pragma once
// The wall of trophies that the chapter screen shows in place of its pages:
// one trophy per reached achievement, one lock per open one; the newest
// reached carries the new-badge. Once the main tutorial is past index 30 a
// tap on a trophy or a lock opens its detail (ChengJiuXiangQingView). It
// takes every touch that the HUD above it leaves.
#include "shell/BaseView.h"

class ChengJiuView : public BaseView {
 public:
  static ChengJiuView* create() { return createView<ChengJiuView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Trophies and locks by the records' progress.
  void addInit();

 protected:
  ChengJiuView() = default;
  friend class BaseView;
};

#pragma once
// The detail of one achievement: its trophy, its text and its progress.
#include "shell/SUIView.h"

class ChengJiuXiangQingView : public SUIView {
 public:
  static ChengJiuXiangQingView* create() { return createView<ChengJiuXiangQingView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Fills the popup for achievement `id`.
  void addXiangQing(int id);

 protected:
  ChengJiuXiangQingView() = default;
  friend class BaseView;
};

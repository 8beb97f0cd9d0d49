#pragma once
// The detail popup of one upgrade: its description, the value before and
// after the next level, and the buy button. Opened by a ShengJiIconView,
// which outlives it (the list under it cannot close while it is on top); it
// still holds the row weakly.
#include "kvt/base/Ref.h"
#include "shell/SUIView.h"

class ShengJiIconView;

class ShengJiXinXiView : public SUIView {
 public:
  static constexpr double kXinShouDelay = 0.6;
  static constexpr const char* kBuySound = "jinbi.mp3";

  static ShengJiXinXiView* create() { return createView<ShengJiXinXiView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Fills the popup for row `iconNum`, opened from `iconView`.
  void addXinXi(int iconNum, ShengJiIconView* iconView);

  int iconNum = 0;
  kvt::WeakRef<ShengJiIconView> iconView;

 protected:
  ShengJiXinXiView() = default;
  friend class BaseView;

 private:
  bool buy(kvt::Node* button);
  // The coin-shortage popup.
  void openGouMaiBuZu();

};

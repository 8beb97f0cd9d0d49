#pragma once
// The notice of too few coins, opened by the upgrade and skin detail popups
// when a buy fails. Only "close" reacts, within a 50-point square of a tap.
#include "shell/SUIView.h"

class GouMaiBuZuView : public SUIView {
 public:
  static constexpr float kCloseSquare = 50;

  static GouMaiBuZuView* create() { return createView<GouMaiBuZuView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  GouMaiBuZuView() = default;
  friend class BaseView;
};

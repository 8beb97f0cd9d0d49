#pragma once
// The global button layer's more-games button: the same button without the
// app icons, from "moregames/moregames_btn.csb" with its timeline looping,
// not placed, fitted to 680 x 1024 and then shown at 0.4 of that scale.
#include "promo/MoreGamesView.h"

class MoreGamesBtnView : public MoreGamesView {
 public:
  static MoreGamesBtnView* create();
  void onRun() override;
  // The language picker calls it; the button has nothing that changes.
  void changeLanguage() {}

 protected:
  MoreGamesBtnView() = default;
  friend class BaseView;
  bool withAppIcons() const override { return false; }
};

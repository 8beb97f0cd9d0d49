#pragma once
// The suggested-apps popup, which the screen switch adds to UiLayer on every
// sixth entry into a level. Nothing of it is built yet: an empty one named
// "cai_view" stands in.
#include "shell/BaseView.h"

class CaiNiXiHuanView : public BaseView {
 public:
  static constexpr const char* kName = "cai_view";

  static CaiNiXiHuanView* create();

  void onRun() override;

 protected:
  CaiNiXiHuanView() = default;
  friend class BaseView;
};

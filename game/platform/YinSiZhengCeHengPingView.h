#pragma once
// The landscape variant of the privacy-policy button: "yinsizhengce/yinsizhengce_hengping.csb"
// at the bottom right, fitted to 680 x 1024, always showing its child tagged
// 1. Built into the game; no screen shows it.
#include "platform/YinSiZhengCeShuPingView.h"

class YinSiZhengCeHengPingView : public YinSiZhengCeShuPingView {
 public:
  static constexpr const char* kFile = "yinsizhengce/yinsizhengce_hengping.csb";
  static constexpr int kShownTag = 1;

  static YinSiZhengCeHengPingView* create() { return createView<YinSiZhengCeHengPingView>(); }

  void onRun() override;
  void addAction() override;

 protected:
  YinSiZhengCeHengPingView() = default;
  friend class BaseView;
};

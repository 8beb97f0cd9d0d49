#pragma once
// The rating prompt: "queren" asks the Java part for the rating page and
// stores "has_pingfen" (so it is never offered again); "quxiao" and "close"
// just close it. Every language but Chinese (1) shows the English pictures.
// Scene file "pingfen_res/PingFen_node.csb", read as it is, fitted to
// 680 x 1210 and centred on the window: "bg" holds "biaoti", "neirong",
// "queren", "quxiao" and "close".
#include "shell/SUIView.h"

class PingFenView : public SUIView {
 public:
  static constexpr const char* kRatedKey = "has_pingfen";

  static PingFenView* create();
  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  PingFenView() = default;
  friend class BaseView;
};

#pragma once
// The tutorial's hint view on XinShouLayer, named "xinshou_quan" there and
// placed on the target node; it takes no touches.
//
// Scene file "kvt_csb/xinshou.csb", its origin on the view's origin (so on
// the target) and fitted to 680 x 1210: "bg", the ring that fades in over
// 0.25 s, and the four text bubbles "duihua1" to "duihua4", each with a text
// label "info", hidden until addQuan picks one.
#include <string>

#include "shell/BaseView.h"

class XinShouQuanView : public BaseView {
 public:
  static constexpr const char* kFile = "kvt_csb/xinshou.csb";

  static XinShouQuanView* create() { return createView<XinShouQuanView>(); }

  void onRun() override;
  // Bubble 1-4 pops up after 0.25 s (back-out to scale 1.2, 0.25 s) with
  // the text of `key`; 0 (or any other value) shows no bubble.
  void addQuan(const std::string& key, int bubble);

 protected:
  XinShouQuanView() = default;
  friend class BaseView;
};

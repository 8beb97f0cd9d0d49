#pragma once
// The privacy-consent screen of the first start. Nothing of the game runs
// until the player agrees ("yinsi_agree" is stored and the store login asked
// for); declining asks the Java part to quit. Two links open the privacy and
// the children's privacy policies. A permission panel, "quanxian_root", is
// built into the file but stays hidden.
//
// Scene file "yinsizhengce_res/yinsi_view_shu.csb", centred and fitted to
// 680 x 1024: "di" holds "agree", "disagree", "yinsi_lianjie" and
// "yinsi_ertong_lianjie"; "quanxian_root" holds "btn_agree", "btn_disagree"
// and "btn_ok".
#include "shell/BaseView.h"

class YinSiView : public BaseView {
 public:
  static constexpr const char* kFile = "yinsizhengce_res/yinsi_view_shu.csb";

  static YinSiView* create() { return createView<YinSiView>(); }

  void onRun() override;
  // Always takes the touch; the first button hit acts.
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;

  bool isReady() const { return _ready; }

 protected:
  YinSiView() = default;
  friend class BaseView;

 private:
  void onAgree();
  void onPermissionOk(kvt::Node* panel);
  kvt::Node* child(const char* parent, const char* name) const;

  bool _ready = false;
};

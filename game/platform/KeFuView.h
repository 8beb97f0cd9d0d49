#pragma once
// The customer-service popup: one switch, the player's permission consent
// ("isAuthority", written at once). Exactly one of "btn_agree" (shown while
// the consent is off) and "btn_disagree" (while it is on) shows; the switch
// acts on touch down, without sound. "close" closes the popup.
// Scene file "kefu/kefu_shu.csb", centred and fitted to 680 x 1024.
#include "shell/SUIView.h"

class KeFuView : public SUIView {
 public:
  static constexpr const char* kAuthorityKey = "isAuthority";

  static KeFuView* create();
  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  KeFuView() = default;
  friend class BaseView;

 private:
  void showSwitch(bool authorised);
};

#pragma once
// The tutorial's dialogue: a character slides in beside a speech box; a tap
// on the box slides everything out, shows the hint of the current step and
// removes the view. No screen of the game opens it.
//
// Scene file "kvt_csb/xinshou_duihua.csb", at the bottom centre and fitted to
// 680 x 1210: "ren" (the character, resting at (0, 0)) with its eyelid
// "yanpi"; "duihua" (the speech box) with the text label "info", the text
// picture "duihua" (shown when there is no text; swapped for the English
// picture in every language but 1) and the "next" button "xiayibu".
#include <string>

#include "shell/BaseView.h"

class XinShouDuiHuaView : public BaseView {
 public:
  static constexpr const char* kFile = "kvt_csb/xinshou_duihua.csb";
  static constexpr const char* kEnglishPicture = "vkz_ui_yingwen/wz.png";

  static XinShouDuiHuaView* create() { return createView<XinShouDuiHuaView>(); }

  void onRun() override;
  // The entrances: the character from x -500 (back-out, 1 s), its blink, the
  // box from scale 0 after 0.5 s (back-out, 0.5 s), the pulsing "next".
  void addAction();
  // A non-empty key shows its text in place of the picture; an empty one the
  // picture.
  void addDuiHua(const std::string& key);

  // Claims every touch; one that starts on the speech box arms the tap.
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  XinShouDuiHuaView() = default;
  friend class BaseView;

 private:
  kvt::Node* box() const;
};

#pragma once
// The privacy-policy button of the title screen: "yinsizhengce/yinsizhengce_shuping.csb"
// at the bottom centre, scaled to the window's width against 680 x 1024. Under
// its "yinsizhengce" node one child per language, tagged with the language's
// value; only the current language's child shows, so a language without one
// shows no button. A tap that is lifted on the shown child plays the click
// sound and asks the Java part for the policy page.
#include "shell/BaseView.h"

class YinSiZhengCeShuPingView : public BaseView {
 public:
  static constexpr const char* kFile = "yinsizhengce/yinsizhengce_shuping.csb";
  static constexpr const char* kGroup = "yinsizhengce";
  static constexpr const char* kSound = "doudou.mp3";

  static YinSiZhengCeShuPingView* create() { return createView<YinSiZhengCeShuPingView>(); }

  void onRun() override;
  // Shows the child of the current language, hides the others.
  virtual void addAction();
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  YinSiZhengCeShuPingView() = default;
  friend class BaseView;

  kvt::Node* group() const;
  // Shows only the group's children tagged `tag`.
  void showTag(int tag);
};

#pragma once
// The logo screen of every run, after the store login: the publisher's
// background and icon with its legal notice below, two lines. 0.75 s after
// it is built it asks the Java part for the splash ad; the splash-closed
// callback then opens the title screen.
#include "shell/BaseView.h"

class LogoView : public BaseView {
 public:
  static constexpr const char* kBackground = "loader/lan_bg.png";
  static constexpr const char* kIcon = "loader/lan_icon.png";
  static constexpr const char* kNotice =
      "Kelvatrope \xC2\xB7 a Kelvatrope Games production\nPlay in moderation, rest your eyes.";
  static constexpr double kSplashDelay = 0.75;

  static LogoView* create() { return createView<LogoView>(); }

  void onRun() override;

 protected:
  LogoView() = default;
  friend class BaseView;
};

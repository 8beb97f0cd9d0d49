#pragma once
// The language picker, a popup in UiLayer: "language/language.csb", centred
// and fitted to 680 x 1024, over a gray layer. Its children named "language"
// carry language values as tags (0: the device's language, asked from the
// Java part). A choice plays the click sound, becomes the current language
// (told to the Java part, loaded and saved) and reloads the title screen with
// the loading curtain; "close" removes the picker. It takes every touch.
#include "shell/SUIView.h"

class LanguageView : public SUIView {
 public:
  static constexpr const char* kFile = "language/language.csb";
  static constexpr const char* kChoice = "language";
  static constexpr const char* kClose = "close";
  static constexpr const char* kSound = "doudou.mp3";

  static LanguageView* create() { return createView<LanguageView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  LanguageView() = default;
  friend class BaseView;
};

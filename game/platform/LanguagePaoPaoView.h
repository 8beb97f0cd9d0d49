#pragma once
// The language bubble of the title screen: "language/language_paopao_shu.csb"
// at the bottom right, fitted to 680 x 1024. Under its "paopao" node one
// picture per language, tagged with the language's value; only the current
// language's picture shows (none when no child has its tag, and then the
// bubble cannot be tapped). A tap lifted on the shown picture plays the click
// sound and opens the language picker in UiLayer.
#include "shell/BaseView.h"

class LanguagePaoPaoView : public BaseView {
 public:
  static constexpr const char* kFile = "language/language_paopao_shu.csb";
  static constexpr const char* kGroup = "paopao";
  static constexpr const char* kSound = "doudou.mp3";

  static LanguagePaoPaoView* create() { return createView<LanguagePaoPaoView>(); }

  void onRun() override;
  // Shows the picture of the current language, hides the others.
  void addAction();
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  LanguagePaoPaoView() = default;
  friend class BaseView;

 private:
  kvt::Node* group() const;
};

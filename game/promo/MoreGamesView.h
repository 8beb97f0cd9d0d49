#pragma once
// The title screen's more-games button: an icon that cycles through seven
// pictures (one counter shared by every button of the run: 2, 3, ... 7, 1, 2
// every 0.75 s), a spark running round its border and, beside it, the
// animated app icons (AddMoreView), slid in after 1 s. A tap opens a
// more-apps panel (AppView) in the running scene.
//
// Scene file "moregames/moregames.csb", bottom left, scaled by the window's
// width against 680: the sprite "moregames" is the button.
#include "shell/BaseView.h"

class MoreGamesView : public BaseView {
 public:
  static constexpr int kIconTag = 0;
  static constexpr int kIconPictures = 7;
  static constexpr double kIconStep = 0.75;

  static MoreGamesView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // Builds the button on "moregames": icon, cycling, border spark and (in
  // this class, not in MoreGamesBtnView) the app icons beside it.
  void addAction();
  // The shared icon counter: the number of the picture last shown.
  static int getIconCounter();
  static void setIconCounter(int n);
  kvt::Node* getButton() const;

 protected:
  MoreGamesView() = default;
  friend class BaseView;
  virtual bool withAppIcons() const { return true; }
};

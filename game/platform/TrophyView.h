#pragma once
// The trophy shelf: nine "jiangbei" trophies (tagged 1-9), each shown when
// open, and their grey "jiangbeihui" stand-ins shown while closed. Open
// trophies are dragged about the shelf; each drop is saved as the trophy's
// position. A trophy opened for the first time keeps the place the scene
// file gives it, saved as its own; trophy 1 then shows the drag hand.
#include "kvt/base/Geometry.h"
#include "shell/BaseView.h"

class TrophyView : public BaseView {
 public:
  static TrophyView* create();

  void onRun() override;
  void showOpenTrophy();
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchMoved(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  static constexpr int kDragZ = 100;
  static constexpr int kRestZ = 1;

 protected:
  TrophyView() = default;
  friend class BaseView;

 private:
  void savePosition(kvt::Node* trophy);
  kvt::Vec2 _lastTouch;
};

#pragma once
// The celebration of a newly opened trophy, added by
// TrophyManager::getIsNewOpenTrophy: the trophy pops in with stars and a
// turning light, pulses, and the view removes itself after 4 s. It takes
// every touch meanwhile. Building it marks the trophy celebrated.
#include "shell/BaseView.h"

class TrophyOpenView : public BaseView {
 public:
  static TrophyOpenView* create();

  void onRun() override;
  void onJiangBei();
  bool onTouchBegan(kvt::Touch*, kvt::Event*) override { return true; }

  static constexpr double kShowTime = 4.0;

 protected:
  TrophyOpenView() = default;
  friend class BaseView;
};

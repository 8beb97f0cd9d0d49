#pragma once
// The level's information bar at the top of the level screen, and the owner
// of the level's four counters, which the rest of the level reads and
// changes directly: zongNum (customers still to come, or seconds left),
// guoGuanNum (goal progress), guoGuanMax (the goal) and jinBi (coins earned
// in this level, whatever its goal). Everything that changes a counter
// redraws with changeXinXi().
//
// On a time level its 1 s tick is the level's clock: the tick that finds 1
// second left decides the level, so a level of L seconds shows L .. 1 and is
// decided L seconds after the start, the label then at 0. The tick runs on
// after the decision (the label stays at 0) and counts down again after a
// revive. Its parent is the level view (GuanKaView).
#include "shell/BaseView.h"

class GuanKaView;

class GuanKaXinXiView : public BaseView {
 public:
  static constexpr float kTick = 1.0f;

  static GuanKaXinXiView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // The panels and the counters from the chosen level's record.
  void addXinXi();
  void changeXinXi();
  // Starts the countdown on a time level.
  void addKaiShi();
  // Relative changes with a redraw.
  void setGuoGuanNum(int n);
  void setZongNum(int n);
  virtual int getJinBi() const { return jinBi; }
  virtual void setJinBi(int n) { jinBi = n; }

  // The goal bar's percentage: raw (above 100 once the goal is passed); 0 for
  // a goal of 0 or less, which would otherwise divide by zero.
  static float getBarPercent(int num, int max);

  int zongNum = 0;
  int guoGuanNum = 0;
  int guoGuanMax = 0;
  int jinBi = 0;

 protected:
  GuanKaXinXiView() = default;
  friend class BaseView;

 private:
  void addDaoJiShi();
  // Opens the pause popup over the level.
  void addZanTing();
  GuanKaView* getGuanKaView() const;
  kvt::Node* ui(const char* name) const;
};

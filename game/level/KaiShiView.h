#pragma once
// The start popup of a level, opened by the chapter screen when a level is
// tapped: the chosen level's limit, goal and condition (each icon explains
// itself when tapped), the upgrade list, and the start.
//
// Tutorial: at main steps 2 and 12 only the start button answers, at step 24
// only the upgrades button; on level 22 the condition lesson (42 -> 43 -> 44)
// first asks for a tap on the condition icon. Between steps 30 and on, the
// three buttons work freely.
#include "level/JieShaoView.h"

class KaiShiView : public JieShaoView {
 public:
  static constexpr const char* kFile = "kvt_csb/kaishi.csb";
  static constexpr float kXinShouDelay = 0.5f;

  static KaiShiView* create() { return createView<KaiShiView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // The icons of the chosen level: one limit, one goal, one condition.
  void addInfo();
  void addShengJiNew();
  void addXinShou();

 protected:
  KaiShiView() = default;
  friend class BaseView;
};

#pragma once
// The popup of a lost level. The level builds it 2 s after the loss (0.1 s
// when no one was seated) and passes the goal progress, the consolation
// coins and why the level was lost. It pauses the level under it.
//
// What it shows and offers (the reached goal, the consolation paid on
// replay or leaving, the one revive) is not built yet: it keeps what the
// level passes and holds every touch.
#include <string>

#include "shell/SUIView.h"

class ShiBaiView : public SUIView {
 public:
  static ShiBaiView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;

  // The goal count reached and the consolation (a tenth of the level's
  // coins, at least 1).
  void addInfo(int huoDe, int jinBi);
  // `reason`: the condition key that lost the level, empty when the limit
  // ran out; `canRevive` is false once the level has been revived.
  void addFuHuoBtn(const std::string& reason, bool canRevive);

  int huoDe = 0;
  int jinBi = 0;
  std::string reason;
  bool fuHuo = false;  // the revive is offered

 protected:
  ShiBaiView() = default;
  friend class BaseView;
};

#pragma once
// The base of a creative-play screen that runs as a sequence of steps and
// drags things: it knows the current step and tells its subclass when it
// changes (also when the same step is set again).
#include "shell/DropView.h"

// The steps of a creative-play screen; the values are the screen's own.
using GAME_STEP = int;

class StepView : public DropView {
 public:
  static StepView* create() { return createView<StepView>(); }

  virtual void onStepChanged() {}
  void changeStep(GAME_STEP step) {
    _step = step;
    onStepChanged();
  }
  GAME_STEP getStep() const { return _step; }

 protected:
  StepView() = default;
  friend class BaseView;

 private:
  GAME_STEP _step = 0;
};

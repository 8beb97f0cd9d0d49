#pragma once
// A tool tray that runs as a sequence of steps: the step and its change hook
// as in StepView, and the standard refusal of a tool tapped at the wrong step.
#include "kit/StepView.h"
#include "kit/ToolView.h"

class StepToolView : public ToolView {
 public:
  static StepToolView* create() { return createView<StepToolView>(); }

  virtual void onStepChanged() {}
  void changeStep(GAME_STEP step);
  GAME_STEP getStep() const { return _step; }

  // The error sound and a 0.9 s shake from the node's current angle: 20, -20,
  // 20, -20 degrees at 0.2 s each, then back to 0 in 0.1 s.
  void addClickNOAction(kvt::Node* node);

 protected:
  StepToolView() = default;
  friend class BaseView;

 private:
  GAME_STEP _step = 0;
};

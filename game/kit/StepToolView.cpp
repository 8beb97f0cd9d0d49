/*
 * Stores the step before telling the subclass, so the hook reads the new one, and plays the
 * refusal of a wrong tool.
 */
#include "kit/StepToolView.h"

#include "kvt/action/Actions.h"
#include "shell/SoundManager.h"

void StepToolView::changeStep(GAME_STEP step) {
  _step = step;
  onStepChanged();
}

void StepToolView::addClickNOAction(kvt::Node* node) {
  SoundManager::getInstance()->playAddError();
  if (!node) return;
  // Keeps repeated taps from running several shakes on one rotation.
  node->stopAllActions();
  node->runAction(kvt::Sequence::create(kvt::RotateTo::create(0.2, 20), kvt::RotateTo::create(0.2, -20),
                                        kvt::RotateTo::create(0.2, 20), kvt::RotateTo::create(0.2, -20),
                                        kvt::RotateTo::create(0.1, 0)));
}

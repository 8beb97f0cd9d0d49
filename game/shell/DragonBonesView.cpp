/*
 * Asks the armature factory for a display, starts its animation and hangs it under the view, which
 * gains no child on null.
 */
#include "shell/DragonBonesView.h"

#include "kvt/armature/ArmatureDisplay.h"
#include "kvt/armature/ArmatureFactory.h"

void DragonBonesView::addDragonBonesAnimate(const std::string& file, int playTimes) {
  kvt::ArmatureDisplay* display = kvt::ArmatureFactory::getInstance()->buildArmatureDisplay(file + "_armature");
  if (!display) return;
  display->play(file + "_animation", playTimes);
  display->setPosition(0, 0);
  addChild(display);
}

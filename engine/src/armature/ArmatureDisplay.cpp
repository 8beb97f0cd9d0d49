/*
 * Builds an autoreleased display for a named armature; play records the requested animation and
 * count, replacing the previous request.
 */
#include "kvt/armature/ArmatureDisplay.h"

namespace kvt {

ArmatureDisplay* ArmatureDisplay::create(const std::string& name) {
  auto* d = new ArmatureDisplay();
  d->_armatureName = name;
  d->autorelease();
  return d;
}

void ArmatureDisplay::play(const std::string& animation, int playTimes) {
  _animation = animation;
  _playTimes = playTimes;
}

}  // namespace kvt

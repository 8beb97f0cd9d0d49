/*
 * Builds displays by armature name, but only for names in _known; any other name is logged and
 * gives null, so callers must check.
 */
#include "kvt/armature/ArmatureFactory.h"

#include "kvt/armature/ArmatureDisplay.h"
#include "kvt/base/Log.h"

namespace kvt {

ArmatureFactory* ArmatureFactory::getInstance() {
  static ArmatureFactory* f = new ArmatureFactory();
  return f;
}

ArmatureDisplay* ArmatureFactory::buildArmatureDisplay(const std::string& name) const {
  if (!_known.count(name)) {
    log("armature: no data for '%s'", name.c_str());
    return nullptr;
  }
  return ArmatureDisplay::create(name);
}

}  // namespace kvt

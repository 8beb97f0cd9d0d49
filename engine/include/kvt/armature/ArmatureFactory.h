#pragma once
#include <set>
#include <string>

namespace kvt {

class ArmatureDisplay;

// Builds armature displays by name. Only names whose data was added are known;
// nothing in the content pack adds any, so builds normally yield null.
class ArmatureFactory {
 public:
  static ArmatureFactory* getInstance();
  void addArmatureData(const std::string& name) { _known.insert(name); }
  void clear() { _known.clear(); }
  // Null (and a log line) for an unknown name.
  ArmatureDisplay* buildArmatureDisplay(const std::string& name) const;

 private:
  std::set<std::string> _known;
};

}  // namespace kvt

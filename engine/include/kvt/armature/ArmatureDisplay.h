#pragma once
#include <string>

#include "kvt/scene/Node.h"

namespace kvt {

// A skeletal-animation display. No armature data ships with the game, so the
// display only remembers what it was told to play.
class ArmatureDisplay : public Node {
 public:
  static ArmatureDisplay* create(const std::string& name);
  const std::string& getArmatureName() const { return _armatureName; }
  // playTimes: 0 repeats for ever, n plays n times.
  void play(const std::string& animation, int playTimes);
  const std::string& getLastAnimation() const { return _animation; }
  int getPlayTimes() const { return _playTimes; }

 private:
  std::string _armatureName, _animation;
  int _playTimes = 0;
};

}  // namespace kvt

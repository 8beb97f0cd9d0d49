#pragma once
// Builds views of skeletal animations. Nothing in the game loads armature
// data, so in practice the views come out empty.
#include <string>

#include "shell/ReaderManager.h"

class DragonBonesView;

class DragonBonesManager {
 public:
  static DragonBonesManager* getInstance();
  virtual ~DragonBonesManager() = default;

  // A view holding the armature, scaled against 680 x 1210 by `scale`, at
  // (0, 0) or, by `align`: 10 (W / 2, sy x 605), 6 (W / 2, H - sy x 605),
  // 2 the window centre. 605 is half the design height, so the armature's
  // origin lands where a design box's centre would. The anchor is kept.
  DragonBonesView* getActionNodeFromDragonBones(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                                int playTimes);
  // The place to load armature data; nothing ships any.
  void addInitFire();

 private:
  DragonBonesManager() = default;
};

#pragma once
// A view holding one skeletal-animation display as a child.
#include <string>

#include "shell/BaseView.h"

class DragonBonesView : public BaseView {
 public:
  static DragonBonesView* create() { return createView<DragonBonesView>(); }

  // Builds the display named file + "_armature", plays file + "_animation"
  // `playTimes` times (0: for ever) and adds it at (0, 0). A name the
  // armature factory does not know adds nothing (the factory logs it).
  void addDragonBonesAnimate(const std::string& file, int playTimes);

 protected:
  DragonBonesView() = default;
  friend class BaseView;
};

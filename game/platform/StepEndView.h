#pragma once
// The fireworks at the end of a level or of an achievement's celebration: a
// sound and three bursts on EffectLayer, all starting at the middle of the
// window's top edge. The view itself shows nothing; the bursts go with their
// own duration or with the next screen switch.
#include "shell/BaseView.h"

class StepEndView : public BaseView {
 public:
  static constexpr const char* kSound = "guankajieshu.mp3";
  static constexpr const char* kParticles[] = {"particle/jieshu/particle_lihua1.plist",
                                               "particle/jieshu/particle_lihua2.plist",
                                               "particle/jieshu/particle_lihua3.plist"};

  static StepEndView* create() { return createView<StepEndView>(); }

  void onRun() override;

 protected:
  StepEndView() = default;
  friend class BaseView;
};

#pragma once
// The start-up sequence: the one scene of the run, the saved state, the five
// layers and their decorations.
//
// The scene's children, in this order and all at z 0, so each draws over the
// one before: MainLayer (the screen), ButtonLayer (hidden), UiLayer (popups),
// XinShouLayer (tutorial bubbles), EffectLayer (drags, hands, curtains), the
// hidden banner placeholder "banner_bg" and a background particle over all.
class GameMain {
 public:
  static constexpr const char* kBackgroundParticle = "particle/beijng/particle_tu.plist";

  void onRun();
};

#pragma once
// Screen switching inside the one scene, and the screen-fitting arithmetic.
//
// No design resolution is set: positions are window pixels (W x H), and every
// loaded file, image or particle is scaled against a design size (w x h,
// 680 x 1210 for the game's screens, 680 x 1024 for the publisher's panels).
#include "kvt/base/Ref.h"

namespace kvt {
class Node;
}

enum CURRENTSCENE {
  LOGO_SCENE = 1,
  HOME_SCENE = 2,
  MAP_SCENE = 3,
  ZHANGJIE_SCENE = 4,
  GUANKA_SCENE = 5,
};

class ScreenManager {
 public:
  static ScreenManager* getInstance();
  virtual ~ScreenManager() = default;

  // max(W / w, H / h): covers the window.
  float getScreenBigScale(float w, float h) const;
  // min(W / w, H / h): fits inside the window.
  float getScreenSmallScale(float w, float h) const;
  float getScreenFullScaleX(float w) const;
  float getScreenFullScaleY(float h) const;
  // The node's scale times every ancestor's: its scale on screen.
  float getScreenNodeScaleX(kvt::Node* node) const;
  float getScreenNodeScaleY(kvt::Node* node) const;
  // True when every ancestor is visible; the node's own flag is not read.
  bool getScreenNodeVisible(kvt::Node* node) const;

  static constexpr int kCurtainZ = 200;
  static constexpr double kInterstitialDelay = 0.5;
  static constexpr const char* kBackgroundMusic = "sound/bg.mp3";

  // Switches to `scene`: the reward target forgotten, banner down, popup
  // index back to 0, any select frame gone, an interstitial asked for 0.5 s
  // later (SDKManager decides), the effect and tutorial layers cleared. Then:
  //  - without loading: MainLayer cleared and the new screen built at once;
  //    popups and looping effects stay;
  //  - with loading: a LoadingView on EffectLayer (z 200) covers the old
  //    screen; 0.6 s later UiLayer and MainLayer are cleared, the looping
  //    effects stopped and the hands removed; 0.4 s later the caches are
  //    purged; 0.3 s later the new screen is built; 0.2 s later the curtain
  //    starts to clear. A second switch meanwhile removes the curtain and
  //    with it the steps still pending.
  void changeScene(int scene, bool loading);
  // Builds the screen of currentScene (music first, except for the logo)
  // and makes it MainLayer's UI node; an id that builds nothing leaves
  // MainLayer without a screen.
  void loadingCallBack();

  // Read by the banner and interstitial rules and the failure popup's retry.
  int currentScene = 0;

 private:
  ScreenManager() = default;
  // The view of a screen id, with what its build asks first (banner, title
  // services, rating counter, suggested-apps popup); null for ids that
  // build nothing. A level id picks its chapter's view: 1-10, 11-20, ...
  kvt::Node* createScreen(int scene);
};

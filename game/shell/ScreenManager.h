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

  // Switches to `scene`: banner down, popup index back to 0, the effect and
  // tutorial layers cleared; then, without loading, MainLayer is cleared and
  // the new screen built at once; with loading, a curtain on EffectLayer
  // clears UiLayer and MainLayer after 0.6 s, purges caches 0.4 s later,
  // builds the screen 0.3 s after that and goes 0.2 s later.
  void changeScene(int scene, bool loading);
  // Builds the screen of currentScene and makes it MainLayer's UI node.
  void loadingCallBack();

  // Read by the banner and interstitial rules and the failure popup's retry.
  int currentScene = 0;

 private:
  ScreenManager() = default;
  // The view of a screen id; null for ids that build nothing.
  kvt::Node* createScreen(int scene);
};

/*
 * Switches screens and supplies the scale factors that fit designs to the window. A switch first
 * resets shared state and clears the overlay layers, then either builds the new screen at once or
 * runs a timed sequence on a loading curtain. Both ways end in loadingCallBack, which reads
 * currentScene and has createScreen build the matching view.
 */
#include "shell/ScreenManager.h"

#include <algorithm>
#include <new>

#include "kvt/action/Actions.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kit/SelectOperateManager.h"
#include "kvt/scene/Scene.h"
#include "level/GuanKa1View.h"
#include "level/GuanKa2View.h"
#include "level/GuanKa3View.h"
#include "level/GuanKa4View.h"
#include "level/GuanKa5View.h"
#include "level/GuanKaManager.h"
#include "platform/LoadingView.h"
#include "platform/LogoView.h"
#include "platform/MapView.h"
#include "platform/PingFenManager.h"
#include "platform/RewardVideoManager.h"
#include "platform/SDKManager.h"
#include "progression/HomeView.h"
#include "progression/ZhangJieView.h"
#include "promo/CaiNiXiHuanView.h"
#include "shell/ButtonLayer.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/HeadManager.h"
#include "shell/MainLayer.h"
#include "shell/SoundManager.h"
#include "shell/SUIManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"

using namespace kvt;

ScreenManager* ScreenManager::getInstance() {
  static ScreenManager* instance = new (std::nothrow) ScreenManager();
  return instance;
}

namespace {
Size win() { return Director::getInstance()->getWinSize(); }
}  // namespace

// The larger ratio covers the window, the smaller one fits inside it. For a 720 x 960 design in a
// 1080 x 1920 window the ratios are 1.5 and 2: the big scale 2 gives 1440 x 1920, overflowing
// sideways, and the small scale 1.5 gives 1080 x 1440.
float ScreenManager::getScreenBigScale(float w, float h) const {
  return std::max(win().width / w, win().height / h);
}
float ScreenManager::getScreenSmallScale(float w, float h) const {
  return std::min(win().width / w, win().height / h);
}
float ScreenManager::getScreenFullScaleX(float w) const { return win().width / w; }
float ScreenManager::getScreenFullScaleY(float h) const { return win().height / h; }

// Multiplies the node's own scale with that of each ancestor, so 0.5 under a parent at 2 gives 1.
// Rotation is not considered, and null gives 1.
float ScreenManager::getScreenNodeScaleX(Node* node) const {
  float s = 1;
  for (Node* n = node; n; n = n->getParent()) s *= n->getScaleX();
  return s;
}
float ScreenManager::getScreenNodeScaleY(Node* node) const {
  float s = 1;
  for (Node* n = node; n; n = n->getParent()) s *= n->getScaleY();
  return s;
}

bool ScreenManager::getScreenNodeVisible(Node* node) const {
  if (!node) return false;
  // The walk starts at the parent, so the answer is about the ancestors; the node's own flag is
  // not consulted.
  for (Node* n = node->getParent(); n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

void ScreenManager::changeScene(int scene, bool loading) {
  RewardVideoManager::getInstance()->setOpenLock(nullptr);
  // Hidden for each switch; createScreen shows it again for the map, chapter and level screens, so
  // the logo and title stay without it.
  SDKManager::getInstance()->hideBanner();
  // Popup priorities start over from -2 on the new screen.
  SUIManager::getInstance()->setSUIView_index(0);
  SelectOperateManager::getInstance()->removeSelectOperate();
  // Must be set before loadingCallBack, which takes the target from this member rather than from
  // an argument, possibly more than a second later.
  currentScene = scene;
  // On the scene, not the curtain: a later switch does not cancel it, each
  // switch asks once.
  if (Scene* running = Director::getInstance()->getRunningScene())
    running->runAction(Sequence::create(DelayTime::create(kInterstitialDelay),
                                        CallFunc::create([] { SDKManager::getInstance()->showChaYeAds(); })));
  ButtonLayer::getInstance()->setNextVisible(false);
  EffectLayer::getInstance()->removeAllChildren();
  XinShouLayer::getInstance()->removeAllChildren();
  MainLayer* main = MainLayer::getInstance();
  if (!loading) {
    main->removeAllChildren();
    // The old screen is gone with its layer's children; when no new one is
    // built, nothing may still name it.
    main->setUINode(nullptr);
    loadingCallBack();
    return;
  }
  // The curtain carries the sequence, so a second switch meanwhile (which
  // clears EffectLayer) cancels the pending steps with it.
  LoadingView* curtain = LoadingView::create();
  if (!curtain) return;
  EffectLayer::getInstance()->addChild(curtain, kCurtainZ);
  // Counted from the start, the old screen goes at 0.6 s, caches are purged at 1.0 s, the new
  // screen is built at 1.3 s and the curtain is told to clear at 1.5 s. The purge sits between
  // removal and building, when the old views no longer hold their resources and the new ones have
  // not loaded theirs.
  curtain->runAction(Sequence::create(
      DelayTime::create(0.6), CallFunc::create([] {
        UiLayer::getInstance()->removeAllChildren();
        MainLayer::getInstance()->removeAllChildren();
        SoundManager::getInstance()->stopAllEffect();
        MainLayer::getInstance()->setUINode(nullptr);
        HeadManager::getInstance()->removeClickHead();
        HeadManager::getInstance()->removeMoveHead();
      }),
      DelayTime::create(0.4), CallFunc::create([] { Director::getInstance()->purgeCachedData(); }),
      DelayTime::create(0.3), CallFunc::create([this] { loadingCallBack(); }), DelayTime::create(0.2),
      CallFuncN::create([](Node* n) { static_cast<LoadingView*>(n)->onClear(); })));
}

void ScreenManager::loadingCallBack() {
  if (currentScene != LOGO_SCENE) SoundManager::getInstance()->playBgSound(kBackgroundMusic);
  ButtonLayer::getInstance()->changeScene();
  // An unknown scene number gives null, which addUINode ignores, so the main layer then stays
  // empty.
  MainLayer::getInstance()->addUINode(createScreen(currentScene));
}

// Building a screen also has side effects, such as showing the banner and counting level entries,
// so call it once per switch.
Node* ScreenManager::createScreen(int scene) {
  SDKManager* sdk = SDKManager::getInstance();
  DataManager* data = DataManager::getInstance();
  switch (scene) {
    case LOGO_SCENE: return LogoView::create();
    case HOME_SCENE:
      // The Java part's remaining services start with the run's first title.
      if (!data->getFirstHome()) {
        sdk->onAllInit();
        // Later visits to the title find the flag set and skip the service start.
        data->setFirstHome(true);
      }
      return HomeView::create();
    case MAP_SCENE:
      sdk->showBanner();
      return MapView::create();
    case ZHANGJIE_SCENE:
      if (GuanKaManager::getInstance()->getTongGuanGuanKa().id > 3) PingFenManager::getInstance()->check_add_pingfen();
      sdk->showBanner();
      return ZhangJieView::create();
    case GUANKA_SCENE: {
      sdk->showBanner();
      const int entries = data->getCainixihuanIndex() + 1;
      data->setCainixihuanIndex(entries);
      // Counting from 0, five entries pass and the sixth resets the count and adds the extra view.
      // With a curtain, UiLayer was cleared earlier in the sequence, so a view added here survives
      // the switch.
      if (entries > 5) {
        data->setCainixihuanIndex(0);
        UiLayer::getInstance()->addChild(CaiNiXiHuanView::create(), 0);
      }
      const int n = GuanKaManager::getInstance()->getXuanZeGuanKa();
      // Levels go to views in blocks of ten: 10 still opens GuanKa1View, 11 opens GuanKa2View, and
      // anything above 40 falls through to GuanKa5View.
      if (n <= 10) return GuanKa1View::create();
      if (n <= 20) return GuanKa2View::create();
      if (n <= 30) return GuanKa3View::create();
      if (n <= 40) return GuanKa4View::create();
      return GuanKa5View::create();
    }
    default: return nullptr;
  }
}

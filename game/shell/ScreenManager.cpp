#include "shell/ScreenManager.h"

#include <algorithm>
#include <new>

#include "kvt/action/Actions.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "shell/ButtonLayer.h"
#include "shell/EffectLayer.h"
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

float ScreenManager::getScreenBigScale(float w, float h) const {
  return std::max(win().width / w, win().height / h);
}
float ScreenManager::getScreenSmallScale(float w, float h) const {
  return std::min(win().width / w, win().height / h);
}
float ScreenManager::getScreenFullScaleX(float w) const { return win().width / w; }
float ScreenManager::getScreenFullScaleY(float h) const { return win().height / h; }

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
  for (Node* n = node->getParent(); n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

void ScreenManager::changeScene(int scene, bool loading) {
  SDKManager::getInstance()->hideBanner();
  SUIManager::getInstance()->setSUIView_index(0);
  currentScene = scene;
  ButtonLayer::getInstance()->setNextVisible(false);
  EffectLayer::getInstance()->removeAllChildren();
  XinShouLayer::getInstance()->removeAllChildren();
  if (!loading) {
    MainLayer::getInstance()->removeAllChildren();
    loadingCallBack();
    return;
  }
  // The curtain carries the sequence, so a second switch meanwhile (which
  // clears EffectLayer) cancels the pending steps with it.
  Node* curtain = Node::create();
  curtain->setName("loading_view");
  EffectLayer::getInstance()->addChild(curtain, 200);
  curtain->runAction(Sequence::create(
      DelayTime::create(0.6), CallFunc::create([] {
        UiLayer::getInstance()->removeAllChildren();
        MainLayer::getInstance()->removeAllChildren();
        SoundManager::getInstance()->stopAllEffect();
        MainLayer::getInstance()->setUINode(nullptr);
      }),
      DelayTime::create(0.4), CallFunc::create([] { Director::getInstance()->purgeCachedData(); }),
      DelayTime::create(0.3), CallFunc::create([this] { loadingCallBack(); }), DelayTime::create(0.2),
      RemoveSelf::create()));
}

void ScreenManager::loadingCallBack() {
  ButtonLayer::getInstance()->changeScene();
  MainLayer::getInstance()->addUINode(createScreen(currentScene));
}

// The screens are built by their own views; until those exist an id builds
// nothing and MainLayer is left without a screen.
Node* ScreenManager::createScreen(int) { return nullptr; }

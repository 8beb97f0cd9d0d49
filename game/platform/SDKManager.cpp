#include "platform/SDKManager.h"

#include <climits>
#include <cstdlib>
#include <new>

#include "kvt/java/JavaBridge.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"

using namespace kvt;

namespace {
constexpr int kBannerMargin = 15;

// The leading decimal integer of `text`, 0 when it has none, held inside int
// range so that the margin cannot overflow.
int leadingInt(const std::string& text) {
  long v = std::strtol(text.c_str(), nullptr, 10);
  if (v > INT_MAX - kBannerMargin) v = INT_MAX - kBannerMargin;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

void setBannerPlaceholderVisible(bool visible) {
  if (Scene* scene = Director::getInstance()->getRunningScene())
    if (Node* banner = scene->getChildByName("banner_bg")) banner->setVisible(visible);
}
}  // namespace

SDKManager* SDKManager::getInstance() {
  static SDKManager* instance = new (std::nothrow) SDKManager();
  return instance;
}

bool SDKManager::callVoid(const char* method) {
  return javaCallStaticVoid(kHelperClass, method, JavaBridge::signatureOf(JavaCallKind::Void));
}

int SDKManager::getBannerHeight() {
  JavaStringResult r = javaCallStaticString(kHelperClass, "getBannerHeight", JavaBridge::signatureOf(JavaCallKind::String));
  if (!r.found || r.isNull) return kBannerMargin;
  return leadingInt(r.value) + kBannerMargin;
}

void SDKManager::placeLayers(float y, bool askEachTime) {
  // Each layer asks the height anew, as the Java part may answer differently
  // while its banner settles.
  Node* layers[] = {MainLayer::getInstance(), UiLayer::getInstance(), XinShouLayer::getInstance()};
  for (Node* layer : layers) layer->setPositionY(askEachTime ? static_cast<float>(getInstance()->getBannerHeight()) : y);
}

void SDKManager::showBanner() {
  if (ScreenManager::getInstance()->currentScene < GUANKA_SCENE) return;
  if (getBannerSuccess()) changeBanner();
  setBannerVisible(true);
  callVoid("showBanner");
}

void SDKManager::hideBanner() {
  setBannerPlaceholderVisible(false);
  setBannerVisible(false);
  placeLayers(0, false);
  callVoid("hideBanner");
}

void SDKManager::changeBanner() {
  setBannerPlaceholderVisible(true);
  placeLayers(0, true);
}

void SDKManager::onZunaLogin() { callVoid("onZunaLogin"); }
void SDKManager::onZunaExitDialog() { callVoid("onZunaExitDialog"); }
void SDKManager::onExit() { callVoid("onExit"); }
void SDKManager::onYinSiZhengCe() { callVoid("onYinSiZhengCe"); }
void SDKManager::onYinSiZhengCeErTong() { callVoid("onYinSiZhengCeErTong"); }
void SDKManager::showAuthority() { callVoid("showAuthority"); }

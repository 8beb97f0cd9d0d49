/*
 * Passes the game's requests to static Java methods and turns Java's reports into layer positions,
 * flags and screen switches. Two flags held here decide when the layers rise: one says a banner is
 * wanted, the other that one is loaded, and whichever becomes true second does the lifting. The
 * rewarded-video flag lives in RewardVideoManager, the interstitial and banner-closed flags in
 * DataManager, so a request and its later report meet through those objects. Reports that need a
 * wait run as actions on the running scene.
 */
#include "platform/SDKManager.h"

#include <climits>
#include <functional>
#include <cstdlib>
#include <new>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/java/JavaBridge.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/LanguageManager.h"
#include "platform/RewardVideoManager.h"
#include "promo/AppManager.h"
#include "shell/DataManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"

using namespace kvt;

namespace {
// The leading decimal integer of `text` as atoi reads it, 0 when it has none,
// held inside int range so that the margin cannot overflow.
int leadingInt(const std::string& text) {
  // strtol stops at the first character that does not belong to the number, so "50px" gives 50 and
  // "px" gives 0.
  long v = std::strtol(text.c_str(), nullptr, 10);
  // With a 32-bit int the upper bound is 2147483647 - 15 = 2147483632, so getBannerHeight can add
  // its 15 without overflow.
  if (v > INT_MAX - SDKManager::kBannerMargin) v = INT_MAX - SDKManager::kBannerMargin;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

// Runs `fn` on the running scene after `delay`; without a scene (the engine
// not started) there is nothing to run it on, and the call is dropped.
void later(double delay, const char* what, std::function<void()> fn) {
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) {
    log("SDKManager: %s before the game started; ignored", what);
    return;
  }
  // The scene running now owns the wait and the stored function. The callers here capture nothing
  // and look their managers up again when the wait ends, so no pointer has to outlive it.
  scene->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn))));
}
}  // namespace

// Built at the first call and never deleted, so the pointer stays good for the whole run.
SDKManager* SDKManager::getInstance() {
  static SDKManager* instance = new (std::nothrow) SDKManager();
  return instance;
}

// False means the Java part has no such method. showRewardVideo uses the answer to undo its
// preparations; the other callers drop it, so for them a missing method just does nothing.
bool SDKManager::callVoid(const char* method) {
  return javaCallStaticVoid(kHelperClass, method, JavaBridge::signatureOf(JavaCallKind::Void));
}

// --- banner -----------------------------------------------------------------

void SDKManager::setBannerPlaceholderVisible(bool visible) {
  // The placeholder is looked up by name among the scene's direct children at each call, so a
  // scene without one is simply skipped and no pointer to it is kept.
  if (Scene* scene = Director::getInstance()->getRunningScene())
    if (Node* banner = scene->getChildByName("banner_bg")) banner->setVisible(visible);
}

int SDKManager::getBannerHeight() {
  JavaStringResult r = javaCallStaticString(kHelperClass, "getBannerHeight", JavaBridge::signatureOf(JavaCallKind::String));
  if (!r.found || r.isNull) return kBannerMargin;
  // An answer of "50" gives 65; an answer without digits gives 15, the same as a missing method.
  return leadingInt(r.value) + kBannerMargin;
}

// With askEachTime set, y is ignored and Java is asked three times, once per layer. Without it all
// three layers go to y, which the callers here use to put them back to 0.
void SDKManager::placeLayers(float y, bool askEachTime) {
  // Each layer asks the height anew, as the Java part may answer differently
  // while its banner settles.
  Node* layers[] = {MainLayer::getInstance(), UiLayer::getInstance(), XinShouLayer::getInstance()};
  for (Node* layer : layers) layer->setPositionY(askEachTime ? static_cast<float>(getInstance()->getBannerHeight()) : y);
}

void SDKManager::showBanner() {
  if (ScreenManager::getInstance()->currentScene < GUANKA_SCENE) return;
  if (DataManager::getInstance()->getBannerClose()) return;
  // With no banner loaded yet the layers stay down; the visible flag set next lets onBannerSuccess
  // lift them when the load is reported.
  if (getBannerSuccess()) changeBanner();
  setBannerVisible(true);
  callVoid("showBanner");
}

// The loaded flag is left alone, so the next showBanner can lift the layers at once without
// waiting for another load report.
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

// --- ads --------------------------------------------------------------------

bool SDKManager::showRewardVideo() {
  SoundManager::getInstance()->stopBgSoundAD();
  RewardVideoManager* videos = RewardVideoManager::getInstance();
  // The flag is remembered before it is cleared, because the call may turn out to be missing and
  // the old value, true or false, must then come back.
  const bool loaded = videos->getRewardVideoSuccess();
  // Cleared before Java is called, so that a load reported from then on is not wiped by this line.
  videos->setRewardVideoSuccess(false);
  if (callVoid("showRewardVideo")) return true;
  log("SDKManager: no showRewardVideo in the Java part; the video stays unshown");
  SoundManager::getInstance()->playBgSoundAD();
  videos->setRewardVideoSuccess(loaded);
  return false;
}

void SDKManager::showChaYeAds() {
  if (ScreenManager::getInstance()->currentScene != GUANKA_SCENE) return;
  if (DataManager::getInstance()->getCainixihuanIndex() > 5) return;
  showInterstial();
}

void SDKManager::showInterstial() {
  // Cleared before the request; onInterstitialSuccess sets it again when Java reports the next one
  // loaded.
  DataManager::getInstance()->setInterstitialSuccess(false);
  log("SDKManager: showInterstitial");
  callVoid("showInterstitial");
}

void SDKManager::showSplash() { callVoid("showSplash"); }

// Reads the flag that onRewardVideoSuccess sets and showRewardVideo clears.
bool SDKManager::isRewardVideoLoader() const { return RewardVideoManager::getInstance()->getRewardVideoSuccess(); }

// --- pages, dialogs, device -------------------------------------------------

void SDKManager::showCommon() { callVoid("showCommon"); }
void SDKManager::onCommon() { callVoid("onCommon"); }
void SDKManager::onMore() { callVoid("onMore"); }
void SDKManager::onYinSiZhengCe() { callVoid("onYinSiZhengCe"); }
void SDKManager::onYinSiZhengCeErTong() { callVoid("onYinSiZhengCeErTong"); }

void SDKManager::onZhen() {
  if (SoundManager::getInstance()->getSoundZhenFlag()) callVoid("onZhen");
}

void SDKManager::onExit() { callVoid("onExit"); }

void SDKManager::onApp(const std::string& link) {
  javaCallStaticVoidString(kHelperClass, "onApp", JavaBridge::signatureOf(JavaCallKind::VoidString), link);
}

void SDKManager::onAllInit() { callVoid("onAllInit"); }
void SDKManager::onZunaExitDialog() { callVoid("onZunaExitDialog"); }
void SDKManager::onZunaLogin() { callVoid("onZunaLogin"); }
void SDKManager::showAuthority() { callVoid("showAuthority"); }
void SDKManager::ShowZfcmJiSuan() { callVoid("ShowZfcmJiSuan"); }

void SDKManager::ChangeLanguage() {
  callVoid(LanguageManager::getInstance()->getCurrentLanguage() == LANGUAGE_ZHONGWEN ? "ChangeLanguage_cn"
                                                                                     : "ChangeLanguage_en");
}

void SDKManager::getLanguage() {
  JavaStringResult r = javaCallStaticString(kHelperClass, "getLanguage", JavaBridge::signatureOf(JavaCallKind::String));
  if (!r.found) return;
  LanguageManager* languages = LanguageManager::getInstance();
  // A null answer counts as 0, which the range check below turns away together with answers such
  // as "abc" or "14".
  const int n = r.isNull ? 0 : leadingInt(r.value);
  if (n < LANGUAGE_ZHONGWEN || n > LANGUAGE_DEYU) {
    log("SDKManager: getLanguage answered '%s', not a language of 1..13; keeping %d",
        r.isNull ? "null" : r.value.c_str(), languages->getCurrentLanguage());
    return;
  }
  languages->setCurrentLanguage(static_cast<LANGUAGE_TYPE>(n));
}

// --- callbacks --------------------------------------------------------------

void SDKManager::onRewardVideoClose(bool watched) {
  SoundManager::getInstance()->playBgSoundAD();
  RewardVideoManager::getInstance()->onRewardVideoClose(watched);
}

void SDKManager::onInterstitialClose() {
  SoundManager::getInstance()->playBgSoundAD();
  RewardVideoManager::getInstance()->onInterstitialClose();
}

void SDKManager::onRewardVideoSuccess() { RewardVideoManager::getInstance()->setRewardVideoSuccess(true); }

void SDKManager::onInterstitialSuccess() { DataManager::getInstance()->setInterstitialSuccess(true); }

void SDKManager::onBannerSuccess() {
  // While a banner counts as loaded, further load reports change nothing; hideBanner keeps that
  // state and onBannerClose ends it.
  if (getBannerSuccess()) return;
  setBannerSuccess(true);
  if (getBannerVisible()) changeBanner();
}

void SDKManager::onBannerClose() {
  setBannerPlaceholderVisible(false);
  setBannerVisible(false);
  placeLayers(0, false);
  // Both banner flags are now false, so a later load report sets only the loaded one and lifts
  // nothing, and the closed flag set next makes showBanner return early.
  setBannerSuccess(false);
  DataManager* data = DataManager::getInstance();
  data->setBannerClose(true);
  // False for the first 60 s after the close, then true. If no scene is running, the wait is
  // dropped and it stays false.
  data->setBannerCloseTime(false);
  later(kBannerCloseTime, "onBannerClose", [] { DataManager::getInstance()->setBannerCloseTime(true); });
}

void SDKManager::onZunaLoginEnd() {
  later(kLogoDelay, "onZunaLoginEnd", [] { ScreenManager::getInstance()->changeScene(LOGO_SCENE, false); });
}

// The scene is asked again when the wait is over: a second close within the
// wait passed the first check too, and the first switch has left the logo by
// then, so it starts no second title switch.
void SDKManager::onSplashClose() {
  if (ScreenManager::getInstance()->currentScene != LOGO_SCENE) return;
  later(kHomeDelay, "onSplashClose", [] {
    ScreenManager* screens = ScreenManager::getInstance();
    if (screens->currentScene == LOGO_SCENE) screens->changeScene(HOME_SCENE, true);
  });
}

void SDKManager::setAppList(const std::string& list) {
  // Stored before the requests start, so whatever reads the list while they are under way finds
  // the new one.
  DataManager::getInstance()->setAppList(DataManager::getStringVector(list, ","));
  AppManager* apps = AppManager::getInstance();
  apps->addXinAppHttp();
  apps->addHuoBaoAppHttp();
  apps->addTuiChuAppHttp();
}

/*
 * Hands each callback straight to the SDKManager singleton and keeps no state of its own.
 */
#include "platform/NativeCallbacks.h"

#include "platform/SDKManager.h"

namespace NativeCallbacks {

// Both ways a rewarded video can close end in the same SDKManager method; the flag tells them
// apart, true meaning watched to the end.
void onRewardVideoClose() { SDKManager::getInstance()->onRewardVideoClose(false); }
void onRewardVideoCloseComplete() { SDKManager::getInstance()->onRewardVideoClose(true); }
void onRewardVideoSuccess() { SDKManager::getInstance()->onRewardVideoSuccess(); }
void onInterstitialSuccess() { SDKManager::getInstance()->onInterstitialSuccess(); }
void onInterstitialCloseComplete() { SDKManager::getInstance()->onInterstitialClose(); }
void onBannerSuccess() { SDKManager::getInstance()->onBannerSuccess(); }
void onBannerClose() { SDKManager::getInstance()->onBannerClose(); }
void onZunaLoginEnd() { SDKManager::getInstance()->onZunaLoginEnd(); }
void setAppList(const std::string& list) { SDKManager::getInstance()->setAppList(list); }
void onSplashClose() { SDKManager::getInstance()->onSplashClose(); }

}  // namespace NativeCallbacks

#pragma once
// The callbacks the app's Java part makes into the game, as plain C++ entry
// points. The exported JNI functions (JniCallbacks.cpp) forward here one to
// one; the host's simulated Java part calls these directly. They must come on
// the rendering thread, like everything else the game does.
//
//   org.kelvatrope.lib.ADRewardVideoManager  onRewardVideoClose, onRewardVideoCloseComplete,
//                                            onRewardVideoSuccess
//   org.kelvatrope.lib.ADInterstialManager   onInterstitialSuccess, onInterstitialCloseComplete
//   org.kelvatrope.lib.ADBannerManager       onBannerSuccess, onBannerClose
//   org.kelvatrope.lib.ZuNaLoginManager      onZunaLoginEnd
//   org.kelvatrope.lib.APPListManager        setAppList(String)
//   org.kelvatrope.lib.ADSplashActivity      onSplashClose
#include <string>

namespace NativeCallbacks {

// A rewarded video was closed before its end: music back, nobody paid.
void onRewardVideoClose();
// A rewarded video was watched to its end: music back, the target paid.
void onRewardVideoCloseComplete();
// A rewarded video is loaded.
void onRewardVideoSuccess();
// An interstitial is loaded.
void onInterstitialSuccess();
// An interstitial was closed: music back, and a pending target is paid.
void onInterstitialCloseComplete();
// A banner is loaded.
void onBannerSuccess();
// The player closed the banner.
void onBannerClose();
// The store login finished.
void onZunaLoginEnd();
// The installed packages, joined by ",", in UTF-8.
void setAppList(const std::string& list);
// The splash ad closed.
void onSplashClose();

}  // namespace NativeCallbacks

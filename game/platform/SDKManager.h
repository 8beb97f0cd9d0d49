#pragma once
// The one way into the app's Java part: static methods of
// org.kelvatrope.lib.KelvatropeHelper, looked up by name and signature at
// every call through the engine's Java bridge. A method the Java part lacks
// is skipped (what was done before the call stays done); a call that returns
// text then falls back to its default, and so does a null answer.
//
// Banner rules: the banner is asked for only on the level screen, and never
// again in a run once the player has closed it; while it is up, MainLayer,
// UiLayer and XinShouLayer are lifted by its height (EffectLayer and the
// button layer stay).
//
// The callbacks of the Java part (NativeCallbacks.h) land in the on...
// operations below; all of it runs on the rendering thread.
#include <string>

class SDKManager {
 public:
  static constexpr const char* kHelperClass = "org/kelvatrope/lib/KelvatropeHelper";
  static constexpr int kBannerMargin = 15;
  static constexpr double kLogoDelay = 0.5;
  static constexpr double kHomeDelay = 0.3;
  static constexpr double kBannerCloseTime = 60;

  static SDKManager* getInstance();
  virtual ~SDKManager() = default;

  virtual bool getBannerVisible() const { return _bannerVisible; }
  virtual void setBannerVisible(bool v) { _bannerVisible = v; }
  virtual bool getBannerSuccess() const { return _bannerSuccess; }
  virtual void setBannerSuccess(bool v) { _bannerSuccess = v; }

  // --- banner -------------------------------------------------------------
  // Banner height in points: the leading integer of Java's answer plus 15;
  // 15 when the method is missing or answers null.
  int getBannerHeight();
  // Only on the level screen and while the player has not closed the banner:
  // lifts the layers at once when a banner is loaded, then asks Java for it.
  void showBanner();
  // Drops "banner_bg" and the layers back to 0, then tells Java.
  void hideBanner();
  // Shows "banner_bg" and lifts the three lower layers by the banner height.
  void changeBanner();

  // --- ads ----------------------------------------------------------------
  // Mutes the music and clears the video-loaded flag, then asks Java. When
  // Java lacks the method, the music and the flag are put back and the
  // answer is false: no close will follow.
  bool showRewardVideo();
  // The interstitial of a screen switch: only on the level screen while the
  // suggested-apps counter is at most 5.
  void showChaYeAds();
  // An interstitial, unconditionally.
  void showInterstial();
  void showSplash();
  // True when Java has reported a rewarded video loaded.
  bool isRewardVideoLoader() const;

  // --- pages, dialogs, device ---------------------------------------------
  void showCommon();
  void onCommon();
  void onMore();
  void onYinSiZhengCe();
  void onYinSiZhengCeErTong();
  // Vibrates, only while the vibration switch is on.
  void onZhen();
  void onExit();
  void onApp(const std::string& link);
  void onAllInit();
  void onZunaExitDialog();
  void onZunaLogin();
  void showAuthority();
  void ShowZfcmJiSuan();
  // Tells Java the language: "ChangeLanguage_cn" for 1, else "_en".
  void ChangeLanguage();
  // Asks Java for the device language and makes it current. An answer that
  // is not a language of 1..13 (0, no digits, out of range, null) leaves the
  // current one: setCurrentLanguage(0) would ask again without end.
  void getLanguage();
  // Analytics hooks; they go nowhere.
  void addFireBaseEvent() {}
  void addFireBaseEvent(const std::string&) {}

  // --- the Java part's callbacks ------------------------------------------
  // A rewarded video closed (watched: to its end): music back, then the
  // reward flow.
  void onRewardVideoClose(bool watched);
  // An interstitial closed: music back and the spinner gone; no reward.
  void onInterstitialClose();
  void onRewardVideoSuccess();
  void onInterstitialSuccess();
  // A banner loaded: the first one lifts the layers if the banner is wanted.
  void onBannerSuccess();
  // The player closed the banner: it goes and stays away for the run.
  void onBannerClose();
  // The store login finished: the logo screen 0.5 s later.
  void onZunaLoginEnd();
  // The splash ad closed: on the logo screen, the title screen 0.3 s later;
  // closes that come while that switch is pending start no other.
  void onSplashClose();
  // The installed packages, joined by ",": stored without empty names, then
  // the three app-list requests go out.
  void setAppList(const std::string& list);

 private:
  SDKManager() = default;
  // True when the method was there and called.
  static bool callVoid(const char* method);
  static void placeLayers(float y, bool askEachTime);
  static void setBannerPlaceholderVisible(bool visible);

  bool _bannerVisible = false;
  bool _bannerSuccess = false;
};

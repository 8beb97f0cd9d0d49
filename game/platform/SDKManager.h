#pragma once
// The one way into the app's Java part: static methods of
// org.kelvatrope.lib.KelvatropeHelper, looked up by name and signature at
// every call through the engine's Java bridge. A method the Java part lacks
// is skipped; a call that returns text then falls back to its default.
//
// Banner rules: the banner is asked for only on the level screen; while it is
// up, MainLayer, UiLayer and XinShouLayer are lifted by its height.
#include <string>

class SDKManager {
 public:
  static constexpr const char* kHelperClass = "org/kelvatrope/lib/KelvatropeHelper";

  static SDKManager* getInstance();
  virtual ~SDKManager() = default;

  virtual bool getBannerVisible() const { return _bannerVisible; }
  virtual void setBannerVisible(bool v) { _bannerVisible = v; }
  virtual bool getBannerSuccess() const { return _bannerSuccess; }
  virtual void setBannerSuccess(bool v) { _bannerSuccess = v; }

  // Banner height in points: the leading integer of Java's answer plus 15;
  // 15 when the method is missing or answers null.
  int getBannerHeight();
  // Only on the level screen: lifts the layers when a banner is loaded, then
  // asks Java for it.
  void showBanner();
  // Drops "banner_bg" and the layers back to 0, then tells Java.
  void hideBanner();
  // Shows "banner_bg" and lifts the three lower layers by the banner height.
  void changeBanner();

  void onZunaLogin();
  void onZunaExitDialog();
  void onExit();
  void onYinSiZhengCe();
  void onYinSiZhengCeErTong();
  void showAuthority();

 private:
  SDKManager() = default;
  // True when the method was there and called.
  static bool callVoid(const char* method);
  static void placeLayers(float y, bool askEachTime);

  bool _bannerVisible = false;
  bool _bannerSuccess = false;
};

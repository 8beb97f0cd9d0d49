package org.kelvatrope.lib;

import java.util.ArrayList;
import java.util.List;

// The app's helper class as the game's tests need it: every static method the
// game calls, each recording its name and the frame it came in. The answers
// are a phone's with a 50-pixel banner and English as its language.
public final class KelvatropeHelper {
  // Set by the driver: the number of the frame being run.
  public static int frame;
  private static final List<String> calls = new ArrayList<>();

  private KelvatropeHelper() {}

  private static void record(String method) {
    calls.add(method + "@" + frame);
  }

  public static List<String> calls() {
    return calls;
  }

  // The frame of the n-th call of `method` (0 for the first), or -1.
  public static int frameOf(String method, int n) {
    for (String c : calls) {
      int at = c.indexOf('@');
      if (c.substring(0, at).equals(method) && n-- == 0) return Integer.parseInt(c.substring(at + 1));
    }
    return -1;
  }

  public static int count(String method) {
    int n = 0;
    for (String c : calls) if (c.startsWith(method + "@")) n++;
    return n;
  }

  public static String getBannerHeight() {
    record("getBannerHeight");
    return "50";
  }

  public static String getLanguage() {
    record("getLanguage");
    return "2";
  }

  public static void onApp(String link) {
    record("onApp");
  }

  public static void showBanner() { record("showBanner"); }
  public static void hideBanner() { record("hideBanner"); }
  public static void showRewardVideo() { record("showRewardVideo"); }
  public static void showCommon() { record("showCommon"); }
  public static void onCommon() { record("onCommon"); }
  public static void onMore() { record("onMore"); }
  public static void onYinSiZhengCe() { record("onYinSiZhengCe"); }
  public static void onYinSiZhengCeErTong() { record("onYinSiZhengCeErTong"); }
  public static void onZhen() { record("onZhen"); }
  public static void onExit() { record("onExit"); }
  public static void showInterstitial() { record("showInterstitial"); }
  public static void showSplash() { record("showSplash"); }
  public static void onAllInit() { record("onAllInit"); }
  public static void onZunaExitDialog() { record("onZunaExitDialog"); }
  public static void onZunaLogin() { record("onZunaLogin"); }
  public static void showAuthority() { record("showAuthority"); }
  public static void ShowZfcmJiSuan() { record("ShowZfcmJiSuan"); }
  public static void ChangeLanguage_cn() { record("ChangeLanguage_cn"); }
  public static void ChangeLanguage_en() { record("ChangeLanguage_en"); }
}

package org.kelvatrope.probe;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;
import org.kelvatrope.lib.ADBannerManager;
import org.kelvatrope.lib.ADInterstialManager;
import org.kelvatrope.lib.ADRewardVideoManager;
import org.kelvatrope.lib.ADSplashActivity;
import org.kelvatrope.lib.APPListManager;
import org.kelvatrope.lib.KelvatropeHelper;
import org.kelvatrope.lib.KelvatropeNative;
import org.kelvatrope.lib.ZuNaLoginManager;

// Plays the app's Java part against the game library in a real JVM: starts
// the game, drives frames, makes the callbacks the app would make, and checks
// what the game asks of Java (KelvatropeHelper records it by frame).
// Arguments: the library, the asset folder, and the mode:
//   library  libkelvatrope.so as it ships: the login chain, every callback
//            bound, the back key;
//   probe    its twin with the test's natives (GameSmoke's below), which
//            store the consent, enter a level, start a video and read back
//            the screen, the layers, the ad flags and the stored app list:
//            so each of the ten callbacks, called through the JVM, is seen
//            to reach the game.
public final class GameSmoke {
  private GameSmoke() {}

  private static native void storeConsent(String dataDir);
  private static native void enterLevel(int level);
  private static native String probeState();
  private static native void showVideo();

  private static int passed, failed;

  private static void check(String what, boolean ok, String detail) {
    if (ok) passed++;
    else {
      failed++;
      System.out.println("FAILED: " + what + " (" + detail + ")");
    }
  }

  private static void frames(int n) {
    for (int i = 0; i < n; i++) {
      KelvatropeHelper.frame++;
      KelvatropeNative.nativeFrame();
    }
  }

  private static int now() {
    return KelvatropeHelper.frame;
  }

  private static void expectAt(String what, String method, int n, int frame) {
    int got = KelvatropeHelper.frameOf(method, n);
    check(what, got == frame, method + " #" + (n + 1) + " at frame " + got + ", expected " + frame);
  }

  private static void expectState(String what, String part) {
    String state = probeState();
    check(what, (" " + state + " ").contains(" " + part + " "), "state: " + state);
  }

  // The login finished: 0.5 s (30 frames) later the logo screen (its switch
  // hides the banner), 0.75 s (45 frames) after that the splash is asked for.
  private static void loginChain() {
    int end = now();
    ZuNaLoginManager.onZunaLoginEnd();
    frames(80);
    expectAt("the logo 0.5 s after the login", "hideBanner", 0, end + 30);
    expectAt("the splash 0.75 s after the logo", "showSplash", 0, end + 75);
    check("one splash", KelvatropeHelper.count("showSplash") == 1, KelvatropeHelper.calls().toString());
  }

  private static void library() {
    frames(30);  // no consent stored: the consent view, no login
    check("no login before consent", KelvatropeHelper.count("onZunaLogin") == 0, KelvatropeHelper.calls().toString());
    loginChain();

    KelvatropeNative.nativeBackKey();
    check("the back key asks for the exit dialog", KelvatropeHelper.count("onZunaExitDialog") == 1,
        KelvatropeHelper.calls().toString());

    // Every callback is bound under its JNI name (else UnsatisfiedLinkError).
    ADBannerManager.onBannerSuccess();
    ADBannerManager.onBannerClose();
    ADRewardVideoManager.onRewardVideoSuccess();
    ADRewardVideoManager.onRewardVideoClose();
    ADRewardVideoManager.onRewardVideoCloseComplete();
    ADInterstialManager.onInterstitialSuccess();
    ADInterstialManager.onInterstitialCloseComplete();
    APPListManager.setAppList(",a,,b,");
    APPListManager.setAppList(null);
    frames(2);
    int closed = now();
    ADSplashActivity.onSplashClose();
    frames(120);
    // 0.3 s later the title screen's switch; its build, 1.3 s into the
    // curtain, starts Java's remaining services.
    expectAt("the title 0.3 s after the splash closed", "hideBanner", 1, closed + 18);
    expectAt("the first title starts Java's services", "onAllInit", 0, closed + 18 + 78);
    check("callbacks passed", true, "");
  }

  private static void probe() {
    frames(1);
    check("stored consent asks for the login at launch", KelvatropeHelper.count("onZunaLogin") == 1,
        KelvatropeHelper.calls().toString());
    frames(60);  // the login takes a second
    loginChain();
    expectState("the logo is the screen", "screen=LogoView");
    ADSplashActivity.onSplashClose();
    frames(120);
    expectState("the title follows the closed splash", "screen=HomeView");

    enterLevel(3);
    check("a level asks for the banner", KelvatropeHelper.count("showBanner") == 1, KelvatropeHelper.calls().toString());
    expectState("not lifted before the banner loads", "main=0");
    int asked = KelvatropeHelper.count("getBannerHeight");
    ADBannerManager.onBannerSuccess();
    check("the height asked once per layer", KelvatropeHelper.count("getBannerHeight") == asked + 3,
        KelvatropeHelper.calls().toString());
    expectState("MainLayer lifted by 50 + 15", "main=65");
    expectState("UiLayer lifted by 50 + 15", "ui=65");
    expectState("XinShouLayer lifted by 50 + 15", "xinshou=65");
    expectState("EffectLayer stays", "effect=0");

    APPListManager.setAppList(",a,,b,");
    expectState("the app list without its empty names", "apps=a|b");

    ADRewardVideoManager.onRewardVideoSuccess();
    expectState("a video is loaded", "video=1");
    ADInterstialManager.onInterstitialSuccess();
    expectState("an interstitial is loaded", "interstitial=1");
    String[] names = {"onRewardVideoClose", "onRewardVideoCloseComplete", "onInterstitialCloseComplete"};
    Runnable[] closes = {
      ADRewardVideoManager::onRewardVideoClose,
      ADRewardVideoManager::onRewardVideoCloseComplete,
      ADInterstialManager::onInterstitialCloseComplete,
    };
    for (int i = 0; i < closes.length; i++) {
      showVideo();
      expectState(names[i] + ": quiet while the video plays", "music=0");
      closes[i].run();
      expectState(names[i] + ": the music is back", "music=100");
      expectState(names[i] + ": the spinner is gone", "spinner=0");
    }
    ADBannerManager.onBannerClose();
    expectState("the banner closed for the run", "bannerClosed=1");
    expectState("MainLayer back down", "main=0");
  }

  public static void main(String[] args) throws IOException {
    Path data = Files.createTempDirectory("kvt-game-");
    try {
      System.load(args[0]);
      boolean probe = args.length > 2 && args[2].equals("probe");
      if (probe) storeConsent(data.toString());
      check("start", KelvatropeNative.nativeStart(720, 1280, args[1], data.toString()), "nativeStart");
      if (probe) probe();
      else library();
    } catch (Throwable t) {
      check("no exception", false, t.toString());
    } finally {
      try (Stream<Path> files = Files.walk(data)) {
        files.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
      }
    }
    System.out.println(passed + " passed, " + failed + " failed");
    System.exit(failed == 0 ? 0 : 1);
  }
}

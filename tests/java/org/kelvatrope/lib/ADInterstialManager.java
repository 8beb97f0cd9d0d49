package org.kelvatrope.lib;

// The interstitial ads (the app spells the class so): the answers it gives the native game.
public final class ADInterstialManager {
  private ADInterstialManager() {}

  public static native void onInterstitialSuccess();
  public static native void onInterstitialCloseComplete();
}

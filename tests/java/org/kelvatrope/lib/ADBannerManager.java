package org.kelvatrope.lib;

// The banner ads: the answers it gives the native game.
public final class ADBannerManager {
  private ADBannerManager() {}

  public static native void onBannerSuccess();
  public static native void onBannerClose();
}

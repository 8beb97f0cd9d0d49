package org.kelvatrope.lib;

// The rewarded videos: the answers it gives the native game.
public final class ADRewardVideoManager {
  private ADRewardVideoManager() {}

  public static native void onRewardVideoClose();
  public static native void onRewardVideoCloseComplete();
  public static native void onRewardVideoSuccess();
}

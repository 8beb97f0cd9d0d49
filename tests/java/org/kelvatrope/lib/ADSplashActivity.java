package org.kelvatrope.lib;

// The splash ad: the answers it gives the native game.
public final class ADSplashActivity {
  private ADSplashActivity() {}

  public static native void onSplashClose();
}

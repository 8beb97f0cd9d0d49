package org.kelvatrope.lib;

// The store channel's login: the answers it gives the native game.
public final class ZuNaLoginManager {
  private ZuNaLoginManager() {}

  public static native void onZunaLoginEnd();
}

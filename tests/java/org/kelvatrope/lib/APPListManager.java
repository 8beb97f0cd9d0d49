package org.kelvatrope.lib;

// The installed packages, handed to the native game joined by ",".
public final class APPListManager {
  private APPListManager() {}

  public static native void setAppList(String list);
}

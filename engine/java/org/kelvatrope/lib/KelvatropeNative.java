package org.kelvatrope.lib;

// The native library's entry points for the app's Java part. Call them on the
// rendering thread only: the game runs on that one thread.
public final class KelvatropeNative {
  public static final int TOUCH_DOWN = 0;
  public static final int TOUCH_MOVE = 1;
  public static final int TOUCH_UP = 2;
  public static final int TOUCH_CANCEL = 3;

  private KelvatropeNative() {}

  // Window size in pixels, the folder of the game's files and a writable folder.
  public static native boolean nativeStart(int width, int height, String assetDir, String dataDir);

  // One frame of 1/60 s.
  public static native void nativeFrame();

  // y counts from the top of the window.
  public static native void nativeTouch(int phase, int id, float x, float y);

  public static native void nativeBackKey();

  // The app goes to the background / comes back.
  public static native void nativePause();

  public static native void nativeResume();
}

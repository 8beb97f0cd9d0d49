package org.kelvatrope.probe;

import org.kelvatrope.lib.KelvatropeNative;

// Drives the native library the way an app's Java part does, then checks what
// the stand-in game saw. Arguments: the library, an asset folder, a data folder.
public final class NativeSmoke {
  private NativeSmoke() {}

  public static String hello() {
    return "hello from Java – ü";
  }

  private static native String probeState();

  public static void main(String[] args) {
    System.load(args[0]);
    if (!KelvatropeNative.nativeStart(720, 1280, args[1], args[2])) fail("start failed");
    if (!KelvatropeNative.nativeStart(720, 1280, args[1], args[2])) fail("a second start must be harmless");
    for (int i = 0; i < 10; i++) KelvatropeNative.nativeFrame();
    KelvatropeNative.nativeTouch(KelvatropeNative.TOUCH_DOWN, 0, 100f, 200f);
    KelvatropeNative.nativeTouch(KelvatropeNative.TOUCH_UP, 0, 100f, 200f);
    KelvatropeNative.nativeTouch(7, 0, 1f, 1f);  // unknown phase: ignored
    KelvatropeNative.nativeBackKey();
    KelvatropeNative.nativePause();
    for (int i = 0; i < 5; i++) KelvatropeNative.nativeFrame();  // the loop is stopped
    KelvatropeNative.nativeResume();
    KelvatropeNative.nativeFrame();
    String data = args[2].endsWith("/") ? args[2] : args[2] + "/";
    String expected = "launched=1 frames=11 touches=down@100,1080;up; backs=1 bg=1 fg=1 hello=hello from Java – ü"
        + " size=720x1280 data=" + data;
    String got = probeState();
    if (!got.equals(expected)) fail("expected [" + expected + "] got [" + got + "]");
    System.out.println("1 passed, 0 failed");
  }

  private static void fail(String why) {
    System.out.println("NativeSmoke: " + why);
    System.out.println("0 passed, 1 failed");
    System.exit(1);
  }
}

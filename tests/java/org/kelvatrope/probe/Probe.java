package org.kelvatrope.probe;

// Static methods for the JNI bridge's tests to call.
public final class Probe {
  private static String stored;
  private static int pings;

  private Probe() {}

  // Tests sharing one VM start from here.
  public static void reset() {
    stored = null;
    pings = 0;
  }

  public static void ping() {
    pings++;
  }

  public static String pings() {
    return Integer.toString(pings);
  }

  public static void store(String s) {
    stored = s;
  }

  // Null until something is stored.
  public static String load() {
    return stored;
  }

  // What Java received, as code points in ASCII, so the way in is checked
  // apart from the way back.
  public static String storedCodePoints() {
    if (stored == null) return null;
    StringBuilder b = new StringBuilder();
    stored.codePoints().forEach(cp -> {
      if (b.length() > 0) b.append(' ');
      b.append(String.format("U+%X", cp));
    });
    return b.toString();
  }

  public static String fixed() {
    return "寿司 – ü 🍣";
  }

  public static String nothing() {
    return null;
  }

  public static void fail() {
    throw new IllegalStateException("probe failure");
  }

  public static String failString() {
    throw new IllegalStateException("probe string failure");
  }

  // Not static: a static lookup must not find it.
  public String instanceText() {
    return "instance";
  }
}

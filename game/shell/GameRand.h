#pragma once
// The game's one source of chance. Game code draws with gameRand() instead of
// calling std::rand, so tests can put a known sequence in its place: the C
// library's sequence differs between glibc and Android, and a test that rides
// on it would pass on one and fail on the other.
#include <functional>

class GameRand {
 public:
  // A source must return values in [0, RAND_MAX], as std::rand does.
  using Source = std::function<int()>;

  // Replaces the source; an empty function restores std::rand.
  static void setSource(Source source);
  static void resetSource() { setSource({}); }
  static int draw();
};

// What game code calls in place of std::rand().
inline int gameRand() { return GameRand::draw(); }

#pragma once
// kelvatrope monkey: random input for a long run, then a check of what it
// left behind.
//
// Each event is one of: a tap on a named node that is on screen (most of
// them, so the run reaches deep screens), a tap anywhere, a drag (with Java
// callbacks made during it), two fingers at once, the back
// key, a pause and resume, a callback of the Java part made at a random
// moment (the app list with ordinary and hostile texts: empty, huge, not
// UTF-8), a change of the Java part's answers (banner height, language:
// ordinary, empty, negative, out of range, not a number, null), or a change
// of the local web service's fault mode. A few frames pass after each.
// With playThrough, the automatic player takes turns between the bursts.
//
// After the run: the game still runs (its scene and screen are there and
// frames go on), the store passes SQLite's integrity check, every key in it
// is one the game saves, with its type and within its range, and the store
// reads back the same values through the engine once reopened.
//
// KVT_MONKEY_TRACE=1 keeps the simulated Java part's lines (and the bot's,
// with KVT_BOT_TRACE=1) on stdout and prints a line per turn on stderr.
#include <string>

namespace host {

struct MonkeyOptions {
  long long events = 10000;
  unsigned seed = 1;
  std::string dataDir = "monkey-data";
  std::string assetDir;  // the build's content pack unless given
  // Wall-clock bound in seconds (0: none): the run stops early, and passes
  // if its checks pass, once this much time has gone.
  double maxSeconds = 0;
  // Start as a returning player on an empty store (consent given, tutorial
  // done, twelve levels passed, two chapters open, coins to spend), so the
  // run spends its events on the level, upgrade and skin screens.
  bool returning = false;
  // Between bursts of random events the automatic player (host/bot) plays
  // on for a while, so the run gets through levels to their success and
  // failure popups and on to later chapters; a burst that falls inside a
  // level leaves it to random input, which loses some.
  bool playThrough = false;
};

// Returns the exit status: 0 when every check passed.
int monkey(const MonkeyOptions& options);

// The store check alone, on a closed store file: integrity, keys, types and
// ranges. Lines describing each fault are appended to `faults`.
bool checkStore(const std::string& path, std::string& faults);

}  // namespace host

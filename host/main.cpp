// kelvatrope: runs the game's native core on Linux in place of the app's Java
// part.
//   kelvatrope play [--data DIR] [--out DIR] [--size WxH] [--seed N] [--config FILE]
//                   [--seconds S] [--realtime] [--assets DIR] [--scene chapter] [--level N]
//                   [--no-promo-server] [--promo-host URL] [--show-promo]
//                   [--bot] [--levels A-B] [--no-pictures]
//   kelvatrope monkey [--events N] [--seed S] [--data DIR] [--assets DIR] [--max-seconds T] [--returning]
//                     [--play-through]
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "PlayRun.h"
#include "monkey/Monkey.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: kelvatrope play [--data DIR] [--out DIR] [--size WxH] [--seed N] [--config FILE]\n"
               "                       [--seconds S] [--realtime] [--assets DIR] [--scene chapter]\n"
               "                       [--level N] [--no-promo-server] [--promo-host URL] [--show-promo]\n"
               "                       [--bot] [--levels A-B] [--no-pictures]\n"
               "       kelvatrope monkey [--events N] [--seed S] [--data DIR] [--assets DIR] [--max-seconds T] [--returning]\n"
               "                         [--play-through]\n");
  return 2;
}

// The usage line preceded by what was wrong with one option.
int badOption(const std::string& option, const char* value, const char* expected) {
  std::fprintf(stderr, "kelvatrope: %s '%s' is not %s\n", option.c_str(), value, expected);
  return usage();
}

// Reads `text` as a number within [lo, hi] (a whole one if `whole`), so a
// value is range-checked before any cast; false for anything else.
bool checkedNumber(const char* text, double lo, double hi, bool whole, double& out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < lo || v > hi) return false;
  if (whole && v != std::floor(v)) return false;
  out = v;
  return true;
}

// Any other non-negative number option: every value it gives fits an int.
[[maybe_unused]] bool number(const char* s, double& out) { return checkedNumber(s, 0, INT32_MAX, false, out); }

// Simulated seconds a run may ask for: over eleven days, far past any test.
constexpr double kMaxSeconds = 1e6;

// The game cannot start without its scene files and its level table; any
// folder holding both is taken for a content pack.
bool isContentPack(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  return fs::is_directory(fs::path(dir) / "kvt_csb", ec) && fs::is_regular_file(fs::path(dir) / "PNG/cai.csv", ec);
}

int monkeyMain(int argc, char** argv) {
  host::MonkeyOptions o;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--returning") {
      o.returning = true;
      continue;
    }
    if (a == "--play-through") {
      o.playThrough = true;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const char* v = argv[++i];
    double n = 0;
    if (a == "--data") o.dataDir = v;
    else if (a == "--assets") {
      if (!isContentPack(v)) {
        std::fprintf(stderr, "kelvatrope: --assets '%s' is not a content pack (no kvt_csb/ or PNG/cai.csv)\n", v);
        return 2;
      }
      o.assetDir = v;
    } else if (a == "--events") {
      if (!checkedNumber(v, 0, 1e12, true, n)) return badOption(a, v, "a whole number from 0 to 10^12");
      o.events = static_cast<long long>(n);
    } else if (a == "--seed") {
      if (!checkedNumber(v, 0, UINT32_MAX, true, n)) return badOption(a, v, "a whole number from 0 to 4294967295");
      o.seed = static_cast<unsigned>(n);
    } else if (a == "--max-seconds") {
      if (!checkedNumber(v, 0, kMaxSeconds, false, n)) return badOption(a, v, "a number of seconds from 0 to 10^6");
      o.maxSeconds = n;
    } else return usage();
  }
  return host::monkey(o);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "monkey") == 0) return monkeyMain(argc, argv);
  if (argc < 2 || std::strcmp(argv[1], "play") != 0) return usage();
  host::PlayOptions o;
  bool secondsGiven = false;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--realtime") {
      o.realtime = true;
      continue;
    }
    if (a == "--no-promo-server") {
      o.promoServer = false;
      continue;
    }
    if (a == "--show-promo") {
      o.showPromo = true;
      continue;
    }
    if (a == "--bot") {
      o.bot = true;
      continue;
    }
    if (a == "--no-pictures") {
      o.pictures = false;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const char* v = argv[++i];
    double n = 0;
    if (a == "--data") o.dataDir = v;
    else if (a == "--out") o.outDir = v;
    else if (a == "--assets") {
      if (!isContentPack(v)) {
        std::fprintf(stderr, "kelvatrope: --assets %s is not a content pack (no kvt_csb/ and PNG/cai.csv in it)\n", v);
        return 2;
      }
      o.assetDir = v;
    } else if (a == "--config") o.configFile = v;
    else if (a == "--promo-host") o.promoHost = v;
    else if (a == "--seed") {
      if (!checkedNumber(v, 0, UINT32_MAX, true, n)) return badOption(a, v, "a whole number from 0 to 4294967295");
      o.seed = static_cast<unsigned>(n);
    } else if (a == "--seconds") {
      if (!checkedNumber(v, 0, kMaxSeconds, false, n)) return badOption(a, v, "a number of seconds from 0 to 1000000");
      o.seconds = n;
      secondsGiven = true;
    } else if (a == "--scene" && std::strcmp(v, "chapter") == 0) o.scene = v;
    else if (a == "--level") {
      if (!checkedNumber(v, 1, 50, true, n)) return badOption(a, v, "a level from 1 to 50");
      o.level = static_cast<int>(n);
    } else if (a == "--levels") {
      int from = 0, to = 0;
      char end = 0;
      if (std::sscanf(v, "%d-%d%c", &from, &to, &end) != 2 || from < 1 || to < from || to > 50)
        return badOption(a, v, "A-B with 1 <= A <= B <= 50");
      o.botFrom = from;
      o.botTo = to;
    } else if (a == "--size") {
      int w = 0, h = 0;
      if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return badOption(a, v, "WxH, each from 1 to 8192");
      o.window = kvt::Size(static_cast<float>(w), static_cast<float>(h));
    } else return usage();
  }
  // The bot plays until its levels are won unless a time is given.
  if (o.bot && !secondsGiven) o.seconds = kMaxSeconds;
  return host::play(o);
}

// kelvatrope: runs the game's native core on Linux in place of the app's Java
// part.
//   kelvatrope play [--data DIR] [--out DIR] [--size WxH] [--seed N] [--config FILE]
//                   [--seconds S] [--realtime] [--assets DIR]
//                   [--no-promo-server] [--promo-host URL] [--show-promo]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PlayRun.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: kelvatrope play [--data DIR] [--out DIR] [--size WxH] [--seed N] [--config FILE]\n"
               "                       [--seconds S] [--realtime] [--assets DIR]\n"
               "                       [--no-promo-server] [--promo-host URL] [--show-promo]\n");
  return 2;
}

bool number(const char* s, double& out) {
  char* end = nullptr;
  out = std::strtod(s, &end);
  return end && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "play") != 0) return usage();
  host::PlayOptions o;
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
    if (i + 1 >= argc) return usage();
    const char* v = argv[++i];
    double n = 0;
    if (a == "--data") o.dataDir = v;
    else if (a == "--out") o.outDir = v;
    else if (a == "--assets") o.assetDir = v;
    else if (a == "--config") o.configFile = v;
    else if (a == "--promo-host") o.promoHost = v;
    else if (a == "--seed" && number(v, n)) o.seed = static_cast<unsigned>(n);
    else if (a == "--seconds" && number(v, n)) o.seconds = n;
    else if (a == "--size") {
      int w = 0, h = 0;
      if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return usage();
      o.window = kvt::Size(static_cast<float>(w), static_cast<float>(h));
    } else return usage();
  }
  return host::play(o);
}

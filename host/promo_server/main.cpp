// promo_server: the publisher's web service on loopback, for trying the
// cross-promotion panels by hand.
//   promo_server [--fixtures DIR] [--icons DIR] [--port N]
//                [--list-fault TYPE:WORD] [--icon-fault FILE:WORD] [--policy-fault WORD]
// WORD is one of fail, stall, badjson, noapps, empty, badicon, huge, deep
// (a million '['), long (100,000 apps), giant (an 8192 x 8192 PNG); an icon
// fault for every icon is given as "*:WORD". It prints its address and runs
// until interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>
#include <string>

#include "promo_server/PromoServer.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

int usage() {
  std::fprintf(stderr,
               "usage: promo_server [--fixtures DIR] [--icons DIR] [--port N] [--list-fault TYPE:WORD]\n"
               "                    [--icon-fault FILE:WORD] [--policy-fault WORD]\n");
  return 2;
}

bool splitFault(const std::string& arg, std::string& key, host::PromoFault& fault) {
  const size_t colon = arg.rfind(':');
  if (colon == std::string::npos) return false;
  key = arg.substr(0, colon);
  return host::parsePromoFault(arg.substr(colon + 1), fault);
}
}  // namespace

int main(int argc, char** argv) {
  std::string fixtures = std::string(KVT_ASSET_DIR) + "/promo_server";
  std::string icons;
  int port = 0;
  struct Fault {
    bool list;
    std::string key;
    host::PromoFault fault;
  };
  std::vector<Fault> faults;
  host::PromoFault policyFault = host::PromoFault::None;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    Fault f{};
    if (a == "--fixtures") fixtures = v;
    else if (a == "--icons") icons = v;
    else if (a == "--port") port = std::atoi(v.c_str());
    else if (a == "--policy-fault" && host::parsePromoFault(v, policyFault)) continue;
    else if ((a == "--list-fault" || a == "--icon-fault") && splitFault(v, f.key, f.fault)) {
      f.list = a == "--list-fault";
      faults.push_back(f);
    } else return usage();
  }
  host::PromoServer server;
  std::string error;
  if (!server.start(fixtures, error, icons, "127.0.0.1", port)) {
    std::fprintf(stderr, "promo_server: %s\n", error.c_str());
    return 1;
  }
  for (const Fault& f : faults) {
    if (f.list) server.setListFault(std::atoi(f.key.c_str()), f.fault);
    else server.setIconFault(f.key == "*" ? "" : f.key, f.fault);
  }
  if (policyFault != host::PromoFault::None) server.setPolicyFault(policyFault);
  std::printf("promo server: %s\n", server.baseUrl().c_str());
  std::fflush(stdout);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  while (!stopRequested) pause();
  server.stop();
  return 0;
}

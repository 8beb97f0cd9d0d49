#pragma once
#include <string>

#include "kvt/base/Geometry.h"

namespace host {

struct PlayOptions {
  std::string dataDir = "play-data";
  std::string outDir = "play-out";
  std::string assetDir;  // the build's content pack unless given
  std::string configFile;
  kvt::Size window{720, 1280};
  unsigned seed = 1;
  double seconds = 20;
  bool realtime = false;
  // "chapter": once the title screen has shown, switch to the chapter screen
  // (as its start button does), open its book and picture the pages.
  std::string scene;
  int level = 0;  // --level N: enter level N after start-up (0: no)
  // The local web service of the app lists, started on loopback unless off
  // or another host is given (here or in the config).
  bool promoServer = true;
  std::string promoHost;
  // Shows the cross-promotion widgets and panels on the title screen.
  bool showPromo = false;
  // --bot [--levels A-B]: the automatic player plays from the frontier until
  // it has won level `botTo`; `botFrom` (0: any) is the level it expects to
  // start on. --no-pictures: no PNG at all.
  bool bot = false;
  int botFrom = 0, botTo = 50;
  bool pictures = true;
};

// Runs the game headless from its launch handler; returns the exit status.
int play(const PlayOptions& options);

}  // namespace host

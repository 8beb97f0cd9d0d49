#pragma once
// Opens the publisher's views that no screen of the game opens, by name, at
// the times the config's "open" list gives (see SimulatedJava.h), the way a
// screen that used them would, and pictures each one ("view-<name>.png" in
// the output folder) once it has settled.
//
// Names: "map" (the map screen, places 1-4 open, 3 current), "buttons" (the
// global button layer shown with its column open), "collection", "card",
// "daily", "trophy" (the shelf as the screen), "trophy-open",
// "screenshot" (through the button layer's save button), "video-coins",
// "policy", "exit". An unknown name is reported and skipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "java_part/SimulatedJava.h"

namespace host {

class ViewOpener {
 public:
  // `shoot(path)` takes a picture; empty: the views open without pictures.
  ViewOpener(std::vector<OpenedView> views, std::string outDir, std::function<bool(const std::string&)> shoot);
  // Called after every frame.
  void look();

 private:
  struct Shot {
    std::string name;
    double at = 0;
  };
  // Opens the view; false for an unknown name. `settle` is how long to wait
  // for its picture.
  bool open(const std::string& name, double& settle);

  std::vector<OpenedView> _views;
  std::vector<Shot> _shots;
  std::string _out;
  std::function<bool(const std::string&)> _shoot;
  size_t _next = 0;
};

}  // namespace host

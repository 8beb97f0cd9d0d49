#pragma once
// Starting the engine and feeding it from the platform: the one path both the
// Linux host and the Android JNI natives go through.
#include <string>

#include "kvt/base/Geometry.h"

namespace kvt {

struct EngineConfig {
  Size window{720, 1280};  // pixels
  std::string assetDir;    // the resource root
  std::string dataDir;     // the writable folder (the settings store lives here)
};

// Touch phases as the platform reports them.
enum class TouchPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

class Engine {
 public:
  // Sets the window, the resource root and the writable folder, points image
  // and sound lookup at the search paths, then runs the game's launch handler
  // (Application::applicationDidFinishLaunching). False when no Application
  // exists or the launch handler fails; a second call does nothing and
  // returns true.
  static bool start(const EngineConfig& config);
  static bool isStarted();
  // One frame of the animation interval.
  static void frame();
  // A touch in window pixels with y counted from the top, as platforms report it.
  static void touch(TouchPhase phase, int id, float x, float yFromTop);
  // The Android back key: pressed and released.
  static void backKey();
  static void enterBackground();
  static void enterForeground();
};

}  // namespace kvt

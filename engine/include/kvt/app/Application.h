#pragma once

namespace kvt {

// The game's launch handler. The game defines one subclass and creates one
// instance; the platform glue (the host, or the JNI natives on Android) calls
// these hooks.
class Application {
 public:
  Application();
  virtual ~Application();
  static Application* getInstance();

  // After the engine is up (window size, asset and data folders set).
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace kvt

#pragma once
// Loads and writes the saved game state. Start-up calls readLocal() before any
// screen exists; the managers whose values it loads are not built yet, so for
// now it has nothing to read.
class LocalManager {
 public:
  static LocalManager* getInstance();
  virtual ~LocalManager() = default;

  virtual void readLocal();

 private:
  LocalManager() = default;
};

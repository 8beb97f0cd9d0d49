#pragma once
// The game's launch handler. Whoever starts the game (the host, the tests'
// harness, the Android library) creates one instance and then calls
// kvt::Engine::start, which runs applicationDidFinishLaunching.
//
// Launch: surface attributes, the GL view, a 1/60 s frame interval, the
// start-up sequence (GameMain::onRun), then the consent gate: with consent
// stored the store login is asked for at once; without it the consent view
// comes 0.2 s later. Background stops the frame loop; foreground restarts it
// and, while consent is missing, makes sure the consent view is the screen.
#include <memory>

#include "kvt/app/Application.h"

class GameMain;

class AppDelegate : public kvt::Application {
 public:
  AppDelegate();
  ~AppDelegate() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  static constexpr float kFrameInterval = 1.0f / 60.0f;
  static constexpr double kConsentDelay = 0.2;

 private:
  // Puts a consent view on MainLayer unless one is already the screen: the
  // delayed launch call and a foreground event must not stack two.
  static void showConsentView(bool replaceScreen);

  std::unique_ptr<GameMain> _gameMain;
};

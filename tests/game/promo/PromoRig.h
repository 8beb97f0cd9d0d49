#pragma once
// The game booted on the simulated clock with the publisher's web service
// running for real on loopback (host/promo_server), the game pointed at it.
//
// Replies arrive on wall time while the game's clock is simulated: pump()
// delivers them with zero-length frames, so waiting on the network never
// moves the game's time; advance() moves the time on purpose.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "kvt/net/HttpClient.h"
#include "kvt/time/Director.h"
#include "platform/SDKManager.h"
#include "promo/AppManager.h"
#include "promo_server/PromoServer.h"
#include "support/game/GameHarness.h"

namespace kvt_test {

inline std::string promoFixture(const std::string& name) {
  return std::string(KVT_SOURCE_DIR) + "/tests/game/promo/fixtures/" + name;
}
inline std::string promoIcons() { return std::string(KVT_ASSET_DIR) + "/promo_server"; }

class PromoRig {
 public:
  // Generous: the machine is shared and busy.
  static constexpr double kWaitSeconds = 60;

  PromoRig() {
    // A proxy from the environment would turn loopback tests into proxy tests.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
  }
  ~PromoRig() {
    // The client first: it closes its kept-alive connections, which the
    // server would otherwise wait out.
    kvt::HttpClient::getInstance().shutdown();
    server.stop();
  }

  // Boots the game and starts the server on the fixture folder `fixture`
  // (icons from the content pack's generated pictures).
  bool start(const std::string& fixture = "replies") {
    h.answerVoid("onApp");
    if (!h.boot()) return false;
    std::string error;
    if (!server.start(promoFixture(fixture), error, promoIcons())) {
      ADD_FAILURE() << "promo server: " << error;
      return false;
    }
    AppManager::getInstance()->setServiceHost(server.baseUrl());
    return true;
  }
  // The Java part hands over the installed packages: the three requests go.
  void handOver(const std::string& installed = "org.kelvatrope.installed,com.example.other") {
    SDKManager::getInstance()->setAppList(installed);
  }

  // Delivers replies without moving the game's clock until `done` holds;
  // false after kWaitSeconds of wall time.
  bool pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      kvt::Director::getInstance()->step(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Every request sent has had its reply delivered.
  bool settle() {
    return pump([] { return kvt::HttpClient::getInstance().pendingCount() == 0; });
  }
  // Moves the game's clock by whole frames, delivering replies as they come,
  // until `done` holds; false after kWaitSeconds of wall time.
  bool run(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      h.frames(1);
      if (kvt::HttpClient::getInstance().pendingCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  static bool allReady() {
    AppManager* a = AppManager::getInstance();
    return a->tuiChuReady && a->xinReady && a->huoBaoReady;
  }
  static bool allIcons() {
    AppManager* a = AppManager::getInstance();
    for (int w : {APPLIST_TUICHU, APPLIST_XIN, APPLIST_HUOBAO})
      for (const APP_TYPE& app : a->list(w))
        if (!app.image && !app.noIcon) return false;
    return true;
  }

  GameHarness h;
  host::PromoServer server;
};

}  // namespace kvt_test

#pragma once
// A booted game (consent given) showing the level screen of a chosen level,
// built the way the level scene is (ScreenManager's level views), on the
// simulated clock. Time is counted from the build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "level/GuKeView.h"
#include "level/GuKeXuQiuView.h"
#include "level/GuanKa1View.h"
#include "level/GuanKa2View.h"
#include "level/GuanKa3View.h"
#include "level/GuanKa4View.h"
#include "level/GuanKa5View.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "level/GuanKaXinXiView.h"
#include "level/ShiBaiView.h"
#include "level/ChengGongView.h"
#include "shell/MainLayer.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"
#include "progression/XinXiManager.h"
#include "progression/ZhengJieManager.h"
#include "shell/DataManager.h"
#include "support/game/GameHarness.h"

namespace kvt_test {

constexpr double kFrame = 1.0 / 60;

class LevelFixture : public ::testing::Test {
 protected:
  // Before open(): settings the game finds at launch.
  void store(const std::string& key, int value) { h.storeInt(key, value); }

  // Boots and builds the level. `xinshou` is the main tutorial index (30:
  // the tutorial is done).
  void open(int level, int xinshou = 30) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", xinshou);
    ASSERT_TRUE(h.boot());
    XinShouManager::getInstance()->setXinShouIndex(xinshou);
    build(level);
  }
  // A new level screen in place of the shown one (the game stays booted).
  void build(int level) {
    if (view) view->removeFromParent();
    view = nullptr;
    UiLayer::getInstance()->removeAllChildren();
    GuanKaManager::getInstance()->setXuanZeGuanKa(level);
    GuanKaView* v = nullptr;
    if (level <= 10) v = GuanKa1View::create();
    else if (level <= 20) v = GuanKa2View::create();
    else if (level <= 30) v = GuanKa3View::create();
    else if (level <= 40) v = GuanKa4View::create();
    else v = GuanKa5View::create();
    ASSERT_NE(v, nullptr);
    MainLayer::getInstance()->addUINode(v);
    view = v;
    built = now();
  }

  static double now() { return kvt::Director::getInstance()->getTotalTime(); }
  double since() const { return now() - built; }
  // Advances frame by frame until `seconds` after the build.
  void until(double seconds) {
    while (since() < seconds - kFrame / 2) h.frames(1);
  }
  // Frame by frame until `done` holds or `limit` seconds have passed; the
  // time since the build when it held, or -1.
  template <class F>
  double when(F done, double limit = 120) {
    const double end = now() + limit;
    while (now() < end) {
      if (done()) return since();
      h.frames(1);
    }
    return done() ? since() : -1;
  }

  GuanKaXinXiView* bar() const { return view->guanKaXinXiView; }
  kvt::Node* seat(int n) const { return view->getUIChild("guke")->getChildByTag(n); }
  GuKeView* customer(int n) const {
    kvt::Node* s = seat(n);
    return s && !s->getChildren().empty() ? dynamic_cast<GuKeView*>(s->getChildren()[0]) : nullptr;
  }
  int seated() const {
    int n = 0;
    for (int s = 1; s <= 3; ++s) n += customer(s) ? 1 : 0;
    return n;
  }
  template <class T>
  static T* popup() {
    for (kvt::Node* c : UiLayer::getInstance()->getChildren())
      if (auto* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
  }
  template <class T>
  static int popups() {
    int n = 0;
    for (kvt::Node* c : UiLayer::getInstance()->getChildren()) n += dynamic_cast<T*>(c) ? 1 : 0;
    return n;
  }
  // The sound was asked for (shipped or not: no sound ships).
  static bool played(const std::string& file) {
    kvt::AudioEngine& a = kvt::AudioEngine::getInstance();
    for (const kvt::EffectRecord& e : a.getEffects())
      if (e.file == file) return true;
    for (const std::string& m : a.missingFiles())
      if (m.find(file) != std::string::npos) return true;
    return false;
  }

  GameHarness h;
  GuanKaView* view = nullptr;
  double built = 0;
};

}  // namespace kvt_test

// The map screen: closed places take no tap, the flag stands on the current
// place, and a tap on an open place moves the flag, zooms both layers about
// it in 0.5 s, bursts a particle on it 0.5 s later and ends the touches.
#include <gtest/gtest.h>

#include "kvt/particle/ParticleSystem.h"
#include "kvt/scene/Node.h"
#include "platform/MapManager.h"
#include "platform/MapView.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

int particlesOnEffectLayer() {
  int n = 0;
  for (Node* c : EffectLayer::getInstance()->getChildren())
    if (dynamic_cast<ParticleSystem*>(c)) ++n;
  return n;
}

Node* place(MapView* view, const char* name, int tag) {
  for (Node* c : view->getUINode()->getChildren())
    if (c->getName() == name && c->getTag() == tag) return c;
  return nullptr;
}

class Map : public ::testing::Test {
 protected:
  MapView* open() {
    h.storeBool("yinsi_agree", true);
    EXPECT_TRUE(h.boot());
    ScreenManager::getInstance()->changeScene(MAP_SCENE, false);
    h.frames(1);
    return dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode());
  }
  GameHarness h;
};

TEST_F(Map, WithEveryPlaceClosedNoTapIsTaken) {
  MapView* view = open();
  ASSERT_NE(view, nullptr);
  const float scale = view->getUINode()->getScaleX();
  for (int tag = 1; tag <= 10; ++tag) {
    h.tap(place(view, "level", tag));
    EXPECT_EQ(view->getClickNode(), nullptr) << tag;
  }
  h.advance(1);
  EXPECT_FLOAT_EQ(view->getUINode()->getScaleX(), scale);
  EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 0);
}

TEST_F(Map, TheFlagStandsOnTheCurrentPlace) {
  MapManager::getInstance()->setCurrentMap(4);
  MapView* view = open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getUINode()->getChildByName("flag")->getPosition(), place(view, "level", 4)->getPosition());
}

TEST_F(Map, ATapOnAnOpenPlaceFlagsItZoomsAboutItAndBurstsAParticle) {
  MapManager::getInstance()->openMap(2);
  MapManager::getInstance()->openMap(3);
  MapView* view = open();
  ASSERT_NE(view, nullptr);
  Node* ui = view->getUINode();
  Node* bg = view->getUIBgNode();
  Node* level3 = place(view, "level", 3);
  ASSERT_NE(level3, nullptr);
  const float uiScale = ui->getScaleX(), bgScale = bg->getScaleX();
  const Vec2 onScreen = level3->getParent()->convertToWorldSpace(level3->getPosition());
  const int before = particlesOnEffectLayer();

  h.tap(level3);
  EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 3);
  EXPECT_EQ(ui->getChildByName("flag")->getPosition(), level3->getPosition());
  h.advance(0.45);
  EXPECT_EQ(particlesOnEffectLayer(), before) << "not before 0.5 s";
  h.advance(0.1);
  EXPECT_FLOAT_EQ(ui->getScaleX(), uiScale * 1.2f);
  EXPECT_FLOAT_EQ(bg->getScaleX(), bgScale * 1.2f);
  // The place stayed where it was while the map grew about it.
  const Vec2 after = level3->getParent()->convertToWorldSpace(level3->getPosition());
  EXPECT_NEAR(after.x, onScreen.x, 0.5);
  EXPECT_NEAR(after.y, onScreen.y, 0.5);
  EXPECT_EQ(particlesOnEffectLayer(), before + 1);

  // The screen takes no more touches.
  h.tap(place(view, "level", 2));
  EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 3);
}

TEST_F(Map, ATapOnAStepSelectsItsPlaceToo) {
  MapManager::getInstance()->openMap(2);
  MapView* view = open();
  ASSERT_NE(view, nullptr);
  h.tap(place(view, "step", 2));
  EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 2);
}

}  // namespace

// ScreenManager::changeScene as far as it goes now: what every switch clears,
// and the timing of the loading curtain.
#include <gtest/gtest.h>

#include "kvt/audio/AudioEngine.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"
#include "support/game/GameHarness.h"
#include "support/game/TestViews.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

class ScreenSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    h.answerString("getBannerHeight", "50");
    ASSERT_TRUE(h.boot());
    auto* v = kvt_test::RecordingView::create();
    MainLayer::getInstance()->addUINode(v);
    screen.reset(v);
    auto* p = kvt_test::RecordingPopup::create();
    UiLayer::getInstance()->addSUINode(p);
    popup.reset(p);
    EffectLayer::getInstance()->addChild(Node::create());
    XinShouLayer::getInstance()->addChild(Node::create());
    loop = AudioEngine::getInstance().playEffect("lizilingling.mp3", true);
    // A banner that is up: the placeholder shows and the layers are lifted.
    GameHarness::scene()->getChildByName("banner_bg")->setVisible(true);
    MainLayer::getInstance()->setPositionY(65);
    UiLayer::getInstance()->setPositionY(65);
  }
  GameHarness h;
  WeakRef<Node> screen, popup;
  unsigned loop = 0;
};

TEST_F(ScreenSwitch, WithoutLoadingTheScreenGoesAtOnceAndPopupsAndLoopsStay) {
  ScreenManager::getInstance()->changeScene(LOGO_SCENE, false);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, LOGO_SCENE);
  EXPECT_EQ(MainLayer::getInstance()->getChildrenCount(), 0u);
  EXPECT_EQ(EffectLayer::getInstance()->getChildrenCount(), 0u);
  EXPECT_EQ(XinShouLayer::getInstance()->getChildrenCount(), 0u);
  EXPECT_FALSE(popup.expired());
  EXPECT_EQ(AudioEngine::getInstance().getEffectState(loop), AudioState::Playing);
  // The banner went down with the switch.
  EXPECT_FALSE(GameHarness::scene()->getChildByName("banner_bg")->isVisible());
  EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
  EXPECT_EQ(UiLayer::getInstance()->getPositionY(), 0);
  EXPECT_EQ(h.callCount("hideBanner"), 1u);
  h.frames(1);
  EXPECT_TRUE(screen.expired());
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), nullptr);
}

TEST_F(ScreenSwitch, WithLoadingTheOldScreenStaysUnderTheCurtainFor600ms) {
  ScreenManager::getInstance()->changeScene(HOME_SCENE, true);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, HOME_SCENE);
  ASSERT_EQ(EffectLayer::getInstance()->getChildrenCount(), 1u);  // the curtain
  EXPECT_EQ(EffectLayer::getInstance()->getChildren()[0]->getLocalZOrder(), 200);
  h.advance(0.6 - 1.0 / 60);
  EXPECT_FALSE(screen.expired());
  EXPECT_FALSE(popup.expired());
  h.frames(2);
  EXPECT_TRUE(screen.expired());
  EXPECT_TRUE(popup.expired());
  EXPECT_EQ(AudioEngine::getInstance().getEffectState(loop), AudioState::Stopped);
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), nullptr);
  h.advance(0.9);  // built at 1.3 s, curtain gone at 1.5 s
  EXPECT_EQ(EffectLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(ScreenSwitch, ASecondSwitchDuringTheCurtainCancelsTheFirst) {
  ScreenManager::getInstance()->changeScene(HOME_SCENE, true);
  h.advance(0.3);
  ScreenManager::getInstance()->changeScene(LOGO_SCENE, false);
  EXPECT_EQ(EffectLayer::getInstance()->getChildrenCount(), 0u);
  h.advance(1);
  // The first curtain's clear never came: the popup is still up.
  EXPECT_FALSE(popup.expired());
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, LOGO_SCENE);
}

}  // namespace

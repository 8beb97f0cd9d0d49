// The views that frame the game: the logo screen and its splash request, the
// loading curtain (its tile fade, its removal, and that nothing under it can
// be tapped, fixed-priority listeners included), the splash-closed callback
// that leads to the title, and the level-end fireworks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "platform/LoadingView.h"
#include "platform/LogoView.h"
#include "platform/NativeCallbacks.h"
#include "platform/StepEndView.h"
#include "progression/HomeView.h"
#include "progression/ZhangJieView.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"
#include "support/game/TestViews.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

constexpr double kFrame = 1.0 / 60;

ScreenManager* screens() { return ScreenManager::getInstance(); }
Node* uiNode() { return MainLayer::getInstance()->getUINode(); }

LoadingView* curtain() {
  for (Node* n : EffectLayer::getInstance()->getChildren())
    if (auto* c = dynamic_cast<LoadingView*>(n)) return c;
  return nullptr;
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    h.answerVoid("onZunaLogin");
    h.answerVoid("showSplash");
    ASSERT_TRUE(h.boot());
  }
  GameHarness h;
};

TEST_F(Frame, TheLogoShowsItsArtAndAsksForTheSplashOnceAtThreeQuartersOfASecond) {
  h.java().clearCalls();
  screens()->changeScene(LOGO_SCENE, false);
  auto* logo = dynamic_cast<LogoView*>(uiNode());
  ASSERT_NE(logo, nullptr);
  ASSERT_EQ(logo->getChildrenCount(), 2u);
  Node* bg = logo->getChildren()[0];
  Node* icon = logo->getChildren()[1];
  EXPECT_FLOAT_EQ(bg->getScaleX(), 720.0f / 768);
  EXPECT_FLOAT_EQ(bg->getScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(icon->getScaleX(), std::min(720.0f / 768, 1280.0f / 768));
  EXPECT_EQ(icon->getPosition(), Vec2(360, 640));
  // The notice hangs below the icon, in two lines.
  ASSERT_EQ(icon->getChildrenCount(), 1u);
  Node* holder = icon->getChildren()[0];
  EXPECT_EQ(holder->getPosition(), Vec2(icon->getContentSize().width / 2, -60));
  auto* notice = dynamic_cast<Label*>(holder->getChildren().at(0));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(std::count(notice->getString().begin(), notice->getString().end(), '\n'), 1);
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusic(), "");  // the logo plays no music

  h.advance(0.75 - kFrame);
  EXPECT_EQ(h.callCount("showSplash"), 0u);
  h.frames(1);
  EXPECT_EQ(h.callCount("showSplash"), 1u);
  h.advance(10);
  EXPECT_EQ(h.callCount("showSplash"), 1u);
}

TEST_F(Frame, TwoSplashClosesWithinTheWaitStartOneTitleSwitch) {
  NativeCallbacks::onZunaLoginEnd();
  h.advance(1);
  ASSERT_EQ(screens()->currentScene, LOGO_SCENE);
  h.java().clearCalls();
  NativeCallbacks::onSplashClose();
  h.advance(0.2);
  NativeCallbacks::onSplashClose();
  NativeCallbacks::onSplashClose();  // and one more in the same frame
  h.advance(0.1);
  ASSERT_EQ(screens()->currentScene, HOME_SCENE);
  WeakRef<LoadingView> first(curtain());
  ASSERT_FALSE(first.expired());
  h.advance(0.5);  // past the later closes' waits
  EXPECT_EQ(curtain(), first.get()) << "a second switch would have replaced the curtain";
  EXPECT_EQ(h.callCount("hideBanner"), 1u);
  h.advance(3);
  EXPECT_NE(dynamic_cast<HomeView*>(uiNode()), nullptr);
  EXPECT_EQ(h.callCount("onAllInit"), 1u);
  EXPECT_EQ(h.callCount("hideBanner"), 1u);
}

// Listeners at the places a popup, a list, a panel and the screenshot view
// take, counting the touches offered to them (they claim nothing).
class Curtain : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    screens()->changeScene(HOME_SCENE, false);
    for (int priority : {-100, -99, -11, -2, -1, 1}) {
      auto* l = EventListenerTouchOneByOne::create();
      size_t* counter = priority < 0 ? &offered : &offeredAfterScreens;
      l->onTouchBegan = [counter](Touch*, Event*) { return ++*counter, false; };
      Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, priority);
    }
    popup = kvt_test::RecordingPopup::create(kvt_test::Claim::None);
    UiLayer::getInstance()->addSUINode(popup);
  }
  size_t touchesSeen() const { return offered + offeredAfterScreens + popup->touches.began.size(); }

  size_t offered = 0;
  // The positive priority is asked after the screens, which may claim the touch.
  size_t offeredAfterScreens = 0;
  kvt_test::RecordingPopup* popup = nullptr;
};

TEST_F(Curtain, NothingBelowItIsOfferedATouchUntilItIsGone) {
  h.tap(Vec2(360, 640));
  ASSERT_EQ(offered + offeredAfterScreens, 6u);  // without a curtain everyone is asked
  offered = 0;
  offeredAfterScreens = 0;
  popup->touches.clear();
  RefPtr<kvt_test::RecordingPopup> oldPopup(popup);

  screens()->changeScene(ZHANGJIE_SCENE, true);
  const double t0 = Director::getInstance()->getTotalTime();
  auto until = [&](double s) { h.advance(s - (Director::getInstance()->getTotalTime() - t0)); };
  ASSERT_NE(curtain(), nullptr);
  h.tap(Vec2(360, 640));  // the old screen and its popup, still there
  until(1.4);             // the new screen is built; give it a popup too
  ASSERT_NE(dynamic_cast<ZhangJieView*>(uiNode()), nullptr);
  popup = kvt_test::RecordingPopup::create(kvt_test::Claim::None);
  UiLayer::getInstance()->addSUINode(popup);
  h.tap(Vec2(100, 100));
  until(1.6);  // clearing
  ASSERT_TRUE(curtain()->isGridActive());
  h.tap(Vec2(700, 1200));
  until(2.9);
  ASSERT_NE(curtain(), nullptr);
  h.tap(Vec2(360, 640));
  EXPECT_EQ(touchesSeen(), 0u);
  EXPECT_TRUE(oldPopup->touches.began.empty());

  until(3.1);  // gone
  ASSERT_EQ(curtain(), nullptr);
  h.tap(Vec2(360, 640));
  EXPECT_EQ(offered, 5u);
  EXPECT_EQ(popup->touches.began.size(), 1u);
}

TEST_F(Curtain, FadesOutInEightByEightTilesTowardsTheTopRightThenGoes) {
  screens()->changeScene(ZHANGJIE_SCENE, true);
  WeakRef<LoadingView> c(curtain());
  ASSERT_FALSE(c.expired());
  EXPECT_EQ(c->getLocalZOrder(), 200);
  h.advance(1.5);
  ASSERT_TRUE(c->isGridActive());
  EXPECT_EQ(c->getGridColumns(), 8);
  EXPECT_EQ(c->getGridRows(), 8);
  h.advance(1.5 / 2);
  // Halfway: the bottom-left tiles are gone, the top-right ones untouched.
  EXPECT_LT(c->getTileAlpha(0, 0), 0.05f);
  EXPECT_GT(c->getTileAlpha(7, 7), 0.95f);
  EXPECT_GT(c->getTileAlpha(4, 4), c->getTileAlpha(3, 3));
  h.advance(1.5 / 2 - 2 * kFrame);
  EXPECT_FALSE(c.expired());
  h.frames(3);
  EXPECT_TRUE(c.expired());
}

TEST_F(Curtain, OnClearAloneRemovesItAfterTheFade) {
  RefPtr<LoadingView> c(LoadingView::create());
  ASSERT_NE(c.get(), nullptr);
  EffectLayer::getInstance()->addChild(c.get(), 200);
  h.tap(Vec2(360, 640));
  EXPECT_EQ(touchesSeen(), 0u);
  c->onClear();
  h.advance(1.5 - kFrame);
  EXPECT_NE(c->getParent(), nullptr);
  h.frames(1);
  EXPECT_EQ(c->getParent(), nullptr);
  h.tap(Vec2(360, 640));
  EXPECT_GT(touchesSeen(), 0u);
}

TEST_F(Frame, FireworksPlayTheirSoundAndThreeBurstsFromTheTopMiddle) {
  EffectLayer::getInstance()->removeAllChildren();
  StepEndView* view = StepEndView::create();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getChildrenCount(), 0u);
  size_t sounds = 0;
  for (const EffectRecord& e : AudioEngine::getInstance().getEffects()) sounds += e.file == "guankajieshu.mp3";
  EXPECT_EQ(sounds, 1u);
  std::vector<std::string> files;
  for (Node* n : EffectLayer::getInstance()->getChildren()) {
    auto* p = dynamic_cast<ParticleSystem*>(n);
    ASSERT_NE(p, nullptr);
    files.push_back(p->getFile());
    EXPECT_EQ(p->getPosition(), Vec2(360, 1280)) << p->getFile();
    EXPECT_FLOAT_EQ(p->getScaleX(), screens()->getScreenSmallScale(680, 1210));
  }
  EXPECT_EQ(files, (std::vector<std::string>{"particle/jieshu/particle_lihua1.plist", "particle/jieshu/particle_lihua2.plist",
                                             "particle/jieshu/particle_lihua3.plist"}));
  // Bursts, not fountains: they end and remove themselves.
  h.advance(5);
  EXPECT_EQ(EffectLayer::getInstance()->getChildrenCount(), 0u);
}

}  // namespace

// ScreenManager::changeScene and loadingCallBack: what every switch clears and
// when, the loading curtain's timeline, and what each screen's build asks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/render/NodeGrid.h"
#include "kvt/scene/Node.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "level/GuanKa1View.h"
#include "level/GuanKa2View.h"
#include "level/GuanKa3View.h"
#include "level/GuanKa4View.h"
#include "level/GuanKa5View.h"
#include "level/GuanKaManager.h"
#include "platform/LoadingView.h"
#include "platform/LogoView.h"
#include "platform/MapView.h"
#include "platform/PingFenManager.h"
#include "platform/RewardVideoManager.h"
#include "progression/HomeView.h"
#include "progression/ZhangJieView.h"
#include "promo/CaiNiXiHuanView.h"
#include "shell/DataManager.h"
#include "shell/ButtonLayer.h"
#include "shell/EffectLayer.h"
#include "shell/HeadManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/SUIManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"
#include "support/game/GameHarness.h"
#include "support/game/TestViews.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

constexpr double kFrame = 1.0 / 60;

ScreenManager* screens() { return ScreenManager::getInstance(); }
Node* uiNode() { return MainLayer::getInstance()->getUINode(); }

// A booted game (consent stored) showing a recording screen, with a popup
// open, a hint and an effect on their layers and a looping sound.
class ScreenSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    h.answerString("getBannerHeight", "50");
    h.answerVoid("showInterstitial");
    ASSERT_TRUE(h.boot());
    Director::getInstance()->addPurgeHook([this] { purgedAt.push_back(Director::getInstance()->getTotalTime()); });
    auto* v = kvt_test::RecordingView::create();
    MainLayer::getInstance()->addUINode(v);
    screen.reset(v);
    auto* p = kvt_test::RecordingPopup::create();
    UiLayer::getInstance()->addSUINode(p);
    popup.reset(p);
    EffectLayer::getInstance()->addChild(Node::create());
    XinShouLayer::getInstance()->addChild(Node::create());
    loop = AudioEngine::getInstance().playEffect("lizilingling.mp3", true);
    RewardVideoManager::getInstance()->setOpenLock(p);
    h.java().clearCalls();
    start = Director::getInstance()->getTotalTime();
  }
  double since() const { return Director::getInstance()->getTotalTime() - start; }
  static LoadingView* curtain() {
    for (Node* n : EffectLayer::getInstance()->getChildren())
      if (auto* c = dynamic_cast<LoadingView*>(n)) return c;
    return nullptr;
  }

  GameHarness h;
  WeakRef<Node> screen, popup;
  unsigned loop = 0;
  double start = 0;
  std::vector<double> purgedAt;
};

TEST_F(ScreenSwitch, WithoutLoadingTheScreenIsSwappedAtOnceAndPopupsAndLoopsStay) {
  screens()->changeScene(LOGO_SCENE, false);
  EXPECT_EQ(screens()->currentScene, LOGO_SCENE);
  EXPECT_TRUE(screen.get() == nullptr || screen->getParent() == nullptr);
  ASSERT_EQ(MainLayer::getInstance()->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<LogoView*>(uiNode()), nullptr);
  EXPECT_EQ(EffectLayer::getInstance()->getChildrenCount(), 0u);
  EXPECT_EQ(XinShouLayer::getInstance()->getChildrenCount(), 0u);
  EXPECT_FALSE(popup.expired());
  EXPECT_EQ(AudioEngine::getInstance().getEffectState(loop), AudioState::Playing);
  // Every switch forgets the reward target, drops the banner and restarts
  // the popup count.
  EXPECT_EQ(RewardVideoManager::getInstance()->getOpenLock(), nullptr);
  EXPECT_EQ(h.callCount("hideBanner"), 1u);
  EXPECT_EQ(SUIManager::getInstance()->getSUIView_index(), 0);
  // The logo screen starts no music.
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusic(), "");
}

// A switch without the curtain removes the old screen with MainLayer's
// children; MainLayer must not go on naming it when no new screen comes.
TEST_F(ScreenSwitch, WithoutLoadingNothingNamesTheOldScreenWhenNoneIsBuilt) {
  RefPtr<Node> stillAlive(screen.get());
  screens()->changeScene(99, false);
  EXPECT_EQ(stillAlive->getParent(), nullptr);
  EXPECT_EQ(uiNode(), nullptr);
  EXPECT_EQ(dynamic_cast<kvt_test::RecordingView*>(uiNode()), nullptr);
  EXPECT_EQ(MainLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(ScreenSwitch, WithLoadingTheCurtainRunsItsTimeline) {
  GuanKaManager::getInstance()->setXuanZeGuanKa(3);
  screens()->changeScene(GUANKA_SCENE, true);
  EXPECT_EQ(screens()->currentScene, GUANKA_SCENE);
  // At once: the effect and tutorial layers are cleared, the curtain is up.
  ASSERT_EQ(EffectLayer::getInstance()->getChildrenCount(), 1u);
  ASSERT_NE(curtain(), nullptr);
  EXPECT_EQ(curtain()->getLocalZOrder(), 200);
  EXPECT_EQ(XinShouLayer::getInstance()->getChildrenCount(), 0u);

  // The curtain takes every touch: the screen under it sees none.
  h.tap(Vec2(360, 640));
  EXPECT_TRUE(static_cast<kvt_test::RecordingView*>(screen.get())->touches.began.empty());

  // A hand the tutorial puts up meanwhile goes with the clear.
  Node* hand = Node::create();
  hand->setName("click_head");
  EffectLayer::getInstance()->addChild(hand);
  WeakRef<Node> handRef(hand);

  h.advance(0.5 - kFrame);
  EXPECT_EQ(h.callCount("showInterstitial"), 0u);
  h.frames(1);  // 0.5 s: the interstitial
  EXPECT_EQ(h.callCount("showInterstitial"), 1u);

  h.advance(0.1 - kFrame);  // just before 0.6 s: the old screen is still there
  EXPECT_FALSE(screen.expired());
  EXPECT_FALSE(popup.expired());
  EXPECT_FALSE(handRef.expired());
  h.frames(2);  // 0.6 s: cleared
  EXPECT_TRUE(screen.expired());
  EXPECT_TRUE(popup.expired());
  EXPECT_TRUE(handRef.expired());
  EXPECT_EQ(AudioEngine::getInstance().getEffectState(loop), AudioState::Stopped);
  EXPECT_EQ(uiNode(), nullptr);

  ASSERT_TRUE(purgedAt.empty());
  h.advance(1.0 - since() - kFrame);
  EXPECT_TRUE(purgedAt.empty());
  h.frames(1);  // 1.0 s: the purge
  ASSERT_EQ(purgedAt.size(), 1u);

  h.advance(1.3 - since() - kFrame);
  EXPECT_EQ(uiNode(), nullptr);
  h.frames(1);  // 1.3 s: the level view of level 3
  EXPECT_NE(dynamic_cast<GuanKa1View*>(uiNode()), nullptr);
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusic(), "sound/bg.mp3");

  h.advance(1.5 - since() - kFrame);
  ASSERT_NE(curtain(), nullptr);
  EXPECT_FALSE(curtain()->isGridActive());
  h.frames(2);  // 1.5 s: the curtain starts to clear, still taking touches
  ASSERT_NE(curtain(), nullptr);
  EXPECT_TRUE(curtain()->isGridActive());
  h.advance(1.5 - 2 * kFrame);
  EXPECT_NE(curtain(), nullptr);
  h.frames(2);
  EXPECT_EQ(curtain(), nullptr);
  EXPECT_EQ(EffectLayer::getInstance()->getChildrenCount(), 0u);
  EXPECT_EQ(h.callCount("showInterstitial"), 1u);
}

TEST_F(ScreenSwitch, ASecondSwitchDuringTheCurtainCancelsTheFirstsSteps) {
  screens()->changeScene(HOME_SCENE, true);
  h.advance(0.3);
  screens()->changeScene(LOGO_SCENE, false);
  EXPECT_EQ(curtain(), nullptr);
  h.advance(2);
  // The first curtain's clear, purge and build never came.
  EXPECT_FALSE(popup.expired());
  EXPECT_TRUE(purgedAt.empty());
  EXPECT_EQ(h.callCount("onAllInit"), 0u);
  EXPECT_NE(dynamic_cast<LogoView*>(uiNode()), nullptr);
  EXPECT_EQ(screens()->currentScene, LOGO_SCENE);
}

TEST_F(ScreenSwitch, EverySwitchHidesTheNextButtonAtOnceAndTheBuildShowsItOffTheMap) {
  struct Case {
    int scene;
    bool loading;
  };
  for (const Case c : {Case{HOME_SCENE, false}, Case{HOME_SCENE, true}, Case{MAP_SCENE, false}, Case{MAP_SCENE, true}}) {
    SCOPED_TRACE(std::to_string(c.scene) + (c.loading ? " with the curtain" : " without"));
    ButtonLayer::getInstance()->setNextVisible(true);
    screens()->changeScene(c.scene, c.loading);
    // The switch hides it at once; the new screen's build (at once without
    // the curtain) shows it again everywhere but on the map.
    if (c.loading) EXPECT_FALSE(ButtonLayer::getInstance()->getNextVisible());
    h.advance(2);
    EXPECT_EQ(ButtonLayer::getInstance()->getNextVisible(), c.scene != MAP_SCENE);
    EXPECT_FALSE(ButtonLayer::getInstance()->isVisible());
  }
}

// Hands put up while the curtain is down (a tutorial step of the old screen
// still running) go with the clear at 0.6 s, the tap and the sliding hand.
TEST_F(ScreenSwitch, TheCurtainsClearTakesBothKindsOfHand) {
  screens()->changeScene(HOME_SCENE, true);
  HeadManager::getInstance()->addMoveHead(Vec2(100, 100), Vec2(300, 300));
  auto hand = [](const char* name) { return EffectLayer::getInstance()->getChildByName(name); };
  ASSERT_NE(hand("move_head"), nullptr);
  h.advance(0.6 - kFrame);
  EXPECT_NE(hand("move_head"), nullptr);
  h.frames(2);
  EXPECT_EQ(hand("move_head"), nullptr);
  EXPECT_NE(curtain(), nullptr);
}

struct InterstitialCase {
  int scene;
  size_t asks;
};

class InterstitialAfterSwitch : public ScreenSwitch, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialAfterSwitch, IsAskedHalfASecondLaterOnlyForALevel) {
  screens()->changeScene(GetParam().scene, false);
  h.advance(0.5 - kFrame);
  EXPECT_EQ(h.callCount("showInterstitial"), 0u);
  h.frames(1);
  EXPECT_EQ(h.callCount("showInterstitial"), GetParam().asks);
}

INSTANTIATE_TEST_SUITE_P(Scenes, InterstitialAfterSwitch,
                         ::testing::Values(InterstitialCase{LOGO_SCENE, 0}, InterstitialCase{HOME_SCENE, 0},
                                           InterstitialCase{MAP_SCENE, 0}, InterstitialCase{ZHANGJIE_SCENE, 0},
                                           InterstitialCase{GUANKA_SCENE, 1}),
                         [](const auto& i) { return "Scene" + std::to_string(i.param.scene); });

// The interstitial is asked while the suggested-apps counter is at most 5:
// the switch into a level asks at 0.5 s, before the build at 1.3 s counts
// the entry, so the counter it reads is the one before the switch.
TEST_F(ScreenSwitch, TheInterstitialIsAskedWithTheCounterUpToFiveOnly) {
  struct Case {
    int counter;
    size_t asks;
  } cases[] = {{0, 1}, {4, 1}, {5, 1}, {6, 0}};
  GuanKaManager::getInstance()->setXuanZeGuanKa(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    h.java().clearCalls();
    DataManager::getInstance()->setCainixihuanIndex(c.counter);
    screens()->changeScene(GUANKA_SCENE, true);
    h.advance(0.5 - kFrame);
    EXPECT_EQ(h.callCount("showInterstitial"), 0u);
    h.frames(1);
    EXPECT_EQ(h.callCount("showInterstitial"), c.asks);
    h.advance(3);
  }
}

// --- loadingCallBack -----------------------------------------------------------

struct LevelCase {
  int level;
  std::function<bool(Node*)> is;
  const char* view;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.level << " -> " << c.view; }

template <class V>
bool isA(Node* n) {
  return n && typeid(*n) == typeid(V);
}

class LevelView : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelView, IsTheChosenLevelsChapterView) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  ASSERT_TRUE(h.boot());
  GuanKaManager::getInstance()->setXuanZeGuanKa(GetParam().level);
  screens()->changeScene(GUANKA_SCENE, false);
  EXPECT_TRUE(GetParam().is(uiNode())) << "expected " << GetParam().view;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelView,
                         ::testing::Values(LevelCase{10, isA<GuanKa1View>, "GuanKa1View"},
                                           LevelCase{11, isA<GuanKa2View>, "GuanKa2View"},
                                           LevelCase{20, isA<GuanKa2View>, "GuanKa2View"},
                                           LevelCase{21, isA<GuanKa3View>, "GuanKa3View"},
                                           LevelCase{30, isA<GuanKa3View>, "GuanKa3View"},
                                           LevelCase{31, isA<GuanKa4View>, "GuanKa4View"},
                                           LevelCase{40, isA<GuanKa4View>, "GuanKa4View"},
                                           LevelCase{41, isA<GuanKa5View>, "GuanKa5View"},
                                           LevelCase{50, isA<GuanKa5View>, "GuanKa5View"}),
                         [](const auto& i) { return "Level" + std::to_string(i.param.level); });

size_t suggestedAppsPopups() {
  size_t n = 0;
  for (Node* c : UiLayer::getInstance()->getChildren())
    if (dynamic_cast<CaiNiXiHuanView*>(c)) {
      EXPECT_EQ(c->getName(), "cai_view");
      EXPECT_EQ(c->getLocalZOrder(), 0);
      ++n;
    }
  return n;
}

TEST_F(ScreenSwitch, EverySixthLevelEntryOpensTheSuggestedAppsPopup) {
  // Without the curtain UiLayer is not cleared, so the popups add up.
  const size_t expected[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2};
  for (size_t entry = 0; entry < std::size(expected); ++entry) {
    screens()->changeScene(GUANKA_SCENE, false);
    EXPECT_EQ(suggestedAppsPopups(), expected[entry]) << "entry " << entry + 1;
    EXPECT_EQ(DataManager::getInstance()->getCainixihuanIndex(), static_cast<int>((entry + 1) % 6));
  }
}

TEST_F(ScreenSwitch, TheFirstTitleScreenOfARunStartsJavasServicesOnce) {
  screens()->changeScene(HOME_SCENE, false);
  EXPECT_NE(dynamic_cast<HomeView*>(uiNode()), nullptr);
  EXPECT_EQ(h.callCount("onAllInit"), 1u);
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusic(), "sound/bg.mp3");
  EXPECT_TRUE(AudioEngine::getInstance().isBackgroundMusicLooping());
  screens()->changeScene(HOME_SCENE, false);
  EXPECT_EQ(h.callCount("onAllInit"), 1u);
}

TEST_F(ScreenSwitch, TheChapterScreenCountsTheRatingPromptOnlyPastLevelThree) {
  GuanKaManager* levels = GuanKaManager::getInstance();
  screens()->changeScene(ZHANGJIE_SCENE, false);
  EXPECT_NE(dynamic_cast<ZhangJieView*>(uiNode()), nullptr);
  EXPECT_EQ(PingFenManager::getInstance()->getChuXianLevel(), 0);  // frontier is level 1
  for (int id = 1; id <= 3; ++id) levels->guanKaList[id - 1].passed = true;
  ASSERT_EQ(levels->getTongGuanGuanKa().id, 4);
  screens()->changeScene(ZHANGJIE_SCENE, false);
  EXPECT_EQ(PingFenManager::getInstance()->getChuXianLevel(), 1);
  // The chapter and map screens ask for the banner; off the level screen it
  // is refused before Java hears of it.
  screens()->changeScene(MAP_SCENE, false);
  EXPECT_NE(dynamic_cast<MapView*>(uiNode()), nullptr);
  EXPECT_EQ(h.callCount("showBanner"), 0u);
  screens()->changeScene(GUANKA_SCENE, false);
  EXPECT_EQ(h.callCount("showBanner"), 1u);
}

}  // namespace

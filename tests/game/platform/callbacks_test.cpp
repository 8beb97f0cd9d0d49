// The Java part's callbacks, through the entry points the exported JNI
// functions and the host call: the login and splash chain, the app list, the
// ad callbacks, and the device language asked at start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "kvt/io/Settings.h"
#include "kvt/scene/Node.h"
#include "platform/LanguageManager.h"
#include "platform/LogoView.h"
#include "platform/NativeCallbacks.h"
#include "platform/RewardVideoManager.h"
#include "platform/SDKManager.h"
#include "progression/HomeView.h"
#include "shell/DataManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

constexpr double kFrame = 1.0 / 60;

int scene() { return ScreenManager::getInstance()->currentScene; }
Node* uiNode() { return MainLayer::getInstance()->getUINode(); }

class LoginChain : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    h.answerVoid("onZunaLogin");
    h.answerVoid("showSplash");
    ASSERT_TRUE(h.boot());
    ASSERT_EQ(h.callCount("onZunaLogin"), 1u);  // consent stored: the login is asked at launch
  }
  GameHarness h;
};

TEST_F(LoginChain, LoginEndLeadsToTheLogoThenTheSplashThenTheTitle) {
  h.advance(1);  // the login takes its time
  NativeCallbacks::onZunaLoginEnd();
  h.advance(SDKManager::kLogoDelay - kFrame);
  EXPECT_EQ(scene(), 0);
  h.frames(1);
  EXPECT_EQ(scene(), LOGO_SCENE);
  EXPECT_NE(dynamic_cast<LogoView*>(uiNode()), nullptr);

  h.advance(LogoView::kSplashDelay - kFrame);
  EXPECT_EQ(h.callCount("showSplash"), 0u);
  h.frames(1);
  EXPECT_EQ(h.callCount("showSplash"), 1u);
  h.advance(3);  // the splash ad plays
  EXPECT_EQ(h.callCount("showSplash"), 1u);

  NativeCallbacks::onSplashClose();
  h.advance(SDKManager::kHomeDelay - kFrame);
  EXPECT_EQ(scene(), LOGO_SCENE);
  h.frames(1);
  EXPECT_EQ(scene(), HOME_SCENE);
  // With the curtain: the logo stays under it until the title is built.
  EXPECT_NE(dynamic_cast<LogoView*>(uiNode()), nullptr);
  h.advance(1.3);
  EXPECT_NE(dynamic_cast<HomeView*>(uiNode()), nullptr);
}

TEST_F(LoginChain, SplashCloseOffTheLogoScreenDoesNothing) {
  NativeCallbacks::onSplashClose();  // before the logo
  h.advance(2);
  EXPECT_EQ(scene(), 0);

  ScreenManager::getInstance()->changeScene(HOME_SCENE, false);
  Node* title = uiNode();
  h.java().clearCalls();
  NativeCallbacks::onSplashClose();
  h.advance(2);
  EXPECT_EQ(uiNode(), title);
  EXPECT_EQ(h.callCount("hideBanner"), 0u);  // no switch began
}

TEST(AppList, StoresTheNonEmptyNamesAsGiven) {
  GameHarness h;
  ASSERT_TRUE(h.boot());
  struct Case {
    const char* list;
    std::vector<std::string> stored;
  } cases[] = {
      {",a,,b,", {"a", "b"}},
      {"", {}},
      {"com.one,com.two", {"com.one", "com.two"}},
      {"\xE5\xAF\xBF\xE5\x8F\xB8,x", {"\xE5\xAF\xBF\xE5\x8F\xB8", "x"}},
  };
  for (const Case& c : cases) {
    NativeCallbacks::setAppList(c.list);
    EXPECT_EQ(DataManager::getInstance()->getAppList(), c.stored) << "list [" << c.list << "]";
  }
}

TEST(AdCallbacks, VideoAndInterstitialAnswersReachTheRewardFlow) {
  GameHarness h;
  h.answerVoid("showRewardVideo");
  ASSERT_TRUE(h.boot());
  RewardVideoManager* videos = RewardVideoManager::getInstance();
  NativeCallbacks::onRewardVideoSuccess();
  EXPECT_TRUE(videos->getRewardVideoSuccess());
  NativeCallbacks::onInterstitialSuccess();
  EXPECT_TRUE(DataManager::getInstance()->getInterstitialSuccess());

  // A video shown and closed early: the spinner goes and the music is back.
  auto spinner = [] {
    Node* n = Node::create();
    n->setName("video_loading");
    UiLayer::getInstance()->addChild(n);
  };
  spinner();
  SDKManager::getInstance()->showRewardVideo();
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0);
  NativeCallbacks::onRewardVideoClose();
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1);
  EXPECT_EQ(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);

  // The watched video and the closed interstitial do the same.
  for (auto close : {NativeCallbacks::onRewardVideoCloseComplete, NativeCallbacks::onInterstitialCloseComplete}) {
    spinner();
    SDKManager::getInstance()->showRewardVideo();
    close();
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1);
    EXPECT_EQ(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
  }

  // With the music switched off the mute and unmute leave the volume alone.
  SoundManager::getInstance()->setSoundFlag(false);
  AudioEngine::getInstance().setBackgroundMusicVolume(0.25f);
  SDKManager::getInstance()->showRewardVideo();
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.25f);
}

TEST(Callbacks, BeforeTheGameStartedAreIgnoredWithALogLine) {
  GameHarness h;
  LogCapture log;
  NativeCallbacks::onZunaLoginEnd();
  NativeCallbacks::onBannerClose();
  EXPECT_TRUE(log.contains("onZunaLoginEnd before the game started"));
  EXPECT_TRUE(log.contains("onBannerClose before the game started"));
}

// --- the device language, asked at the first start --------------------------

struct LanguageCase {
  const char* label;
  bool present;
  std::optional<std::string> answer;
  int language;  // the current language afterwards
  const char* told;  // the ChangeLanguage call Java gets, or null
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.label; }

class DeviceLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(DeviceLanguage, IsTakenOnlyWhenItIsALanguage) {
  const LanguageCase& c = GetParam();
  GameHarness h;
  int asked = 0;
  if (c.present)
    h.answerString("getLanguage", [&asked, a = c.answer]() -> std::optional<std::string> {
      // Asked again from inside the answer would be the endless start-up.
      if (++asked > 3) ADD_FAILURE() << "getLanguage asked again and again";
      return asked > 3 ? std::optional<std::string>("2") : a;
    });
  h.answerVoid("ChangeLanguage_cn");
  h.answerVoid("ChangeLanguage_en");
  ASSERT_TRUE(h.boot());  // nothing saved: the start asks the Java part
  EXPECT_EQ(h.callCount("getLanguage"), 1u);
  EXPECT_EQ(LanguageManager::getInstance()->getCurrentLanguage(), c.language);
  const size_t cn = h.callCount("ChangeLanguage_cn"), en = h.callCount("ChangeLanguage_en");
  if (c.told) {
    EXPECT_EQ(cn + en, 1u);
    EXPECT_EQ(h.callCount(c.told), 1u);
    EXPECT_EQ(Settings::getInstance().getIntegerForKey("language", 0), c.language);
  } else {
    EXPECT_EQ(cn + en, 0u);
    EXPECT_EQ(Settings::getInstance().getIntegerForKey("language", -1), -1);  // nothing saved
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DeviceLanguage,
    ::testing::Values(LanguageCase{"Spanish", true, "5", 5, "ChangeLanguage_en"},
                      LanguageCase{"Chinese", true, "1", 1, "ChangeLanguage_cn"},
                      LanguageCase{"German", true, "13", 13, "ChangeLanguage_en"},
                      LanguageCase{"Zero", true, "0", LANGUAGE_YINGYU, nullptr},
                      LanguageCase{"NoDigits", true, "en-GB", LANGUAGE_YINGYU, nullptr},
                      LanguageCase{"Empty", true, "", LANGUAGE_YINGYU, nullptr},
                      LanguageCase{"Fourteen", true, "14", LANGUAGE_YINGYU, nullptr},
                      LanguageCase{"Negative", true, "-3", LANGUAGE_YINGYU, nullptr},
                      LanguageCase{"Null", true, std::nullopt, LANGUAGE_YINGYU, nullptr},
                      LanguageCase{"Missing", false, std::nullopt, LANGUAGE_YINGYU, nullptr}),
    [](const auto& i) { return std::string(i.param.label); });

}  // namespace

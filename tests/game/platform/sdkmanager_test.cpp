// SDKManager: every call goes to the helper class by name and signature and
// is skipped when the Java part lacks it; the banner height and rules.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

#include "kvt/scene/Scene.h"
#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "platform/LanguageManager.h"
#include "platform/RewardVideoManager.h"
#include "platform/NativeCallbacks.h"
#include "platform/SDKManager.h"
#include "shell/DataManager.h"
#include "shell/SoundManager.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Checks the calls from the game to Java and what a banner does to the layers. Case tables feed
// the parameterised tests: one for reading the height text, one for calls without arguments, one
// for the lift after a full boot. The Banner fixture boots with a height answer of "50" and clears
// the recorded calls, so its counts start at 0. A lift needs both the level screen asking for the
// banner and the report that it is loaded, in either order; then MainLayer, UiLayer and
// XinShouLayer rise together.
struct HeightCase {
  const char* label;
  bool present;
  std::optional<std::string> answer;
  int height;
};

// gtest finds this overload by the argument type and prints the label in its messages instead of
// the raw bytes of the struct.
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.label; }

class BannerHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(BannerHeight, IsTheLeadingIntegerPlusFifteen) {
  const HeightCase& c = GetParam();
  GameHarness h;
  // A case that is not present leaves the method unregistered, while an empty optional registers
  // it and answers with a Java null; both have to end at 15.
  if (c.present) h.answerString("getBannerHeight", [a = c.answer] { return a; });
  EXPECT_EQ(SDKManager::getInstance()->getBannerHeight(), c.height);
  // ASSERT, not EXPECT, because the next line reads element 0 of the recorded calls.
  ASSERT_EQ(h.callCount("getBannerHeight"), 1u);
  EXPECT_EQ(h.java().callsTo("getBannerHeight")[0].signature, "()Ljava/lang/String;");
}

// Leading spaces and a sign are accepted and the rest is cut off: "12px" gives 12 + 15 = 27, "
// 40" gives 55 and "-5" gives 10, less than the bare 15. Text without digits counts as 0. The huge
// number does not fit an int and the result stays at INT_MAX instead of wrapping round. Tests are
// named by index because some labels hold spaces, which gtest does not accept in a name.
INSTANTIATE_TEST_SUITE_P(
    Answers, BannerHeight,
    ::testing::Values(HeightCase{"missing", false, std::nullopt, 15}, HeightCase{"null", true, std::nullopt, 15},
                      HeightCase{"50", true, "50", 65}, HeightCase{"no digits", true, "tall", 15},
                      HeightCase{"empty", true, "", 15}, HeightCase{"leading digits", true, "12px", 27},
                      HeightCase{"spaces first", true, "  40", 55}, HeightCase{"negative", true, "-5", 10},
                      HeightCase{"huge", true, "99999999999999", INT_MAX}),
    [](const ::testing::TestParamInfo<HeightCase>& i) { return "Case" + std::to_string(i.index); });

// The method text is the name Java has to see and also the name of the test, so it must be a valid
// identifier and appear once in the table.
struct CallCase {
  const char* method;
  std::function<void()> call;
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.method; }

class JavaCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(JavaCalls, GoToTheHelperClassAndAreSkippedWhenMissing) {
  const CallCase& c = GetParam();
  GameHarness h;
  c.call();  // missing: recorded, skipped, nothing else happens
  int answered = 0;
  // Registered only after the first call, so that calls[0] is the skipped one and calls[1] the
  // answered one; the checks on found rely on this order.
  h.answerVoid(c.method, [&] { ++answered; });
  c.call();
  EXPECT_EQ(answered, 1);
  const std::vector<JavaCall> calls = h.java().callsTo(c.method);
  // Stops here if a call is missing, since both entries are indexed below.
  ASSERT_EQ(calls.size(), 2u);
  for (const JavaCall& call : calls) {
    EXPECT_EQ(call.cls, GameHarness::kHelper);
    EXPECT_EQ(call.signature, "()V");
  }
  EXPECT_FALSE(calls[0].found);
  EXPECT_TRUE(calls[1].found);
}

// The lambdas in the table call this when they run, not when the table is built, so the table
// itself asks for no SDKManager before a GameHarness exists.
SDKManager* sdk() { return SDKManager::getInstance(); }

// Java names match the C++ names except for showInterstial, whose Java method is showInterstitial.
INSTANTIATE_TEST_SUITE_P(
    Methods, JavaCalls,
    ::testing::Values(CallCase{"onZunaLogin", [] { sdk()->onZunaLogin(); }},
                      CallCase{"onZunaExitDialog", [] { sdk()->onZunaExitDialog(); }},
                      CallCase{"onExit", [] { sdk()->onExit(); }},
                      CallCase{"onYinSiZhengCe", [] { sdk()->onYinSiZhengCe(); }},
                      CallCase{"onYinSiZhengCeErTong", [] { sdk()->onYinSiZhengCeErTong(); }},
                      CallCase{"showAuthority", [] { sdk()->showAuthority(); }},
                      CallCase{"hideBanner", [] { sdk()->hideBanner(); }},
                      CallCase{"showCommon", [] { sdk()->showCommon(); }},
                      CallCase{"onCommon", [] { sdk()->onCommon(); }}, CallCase{"onMore", [] { sdk()->onMore(); }},
                      CallCase{"showSplash", [] { sdk()->showSplash(); }},
                      CallCase{"onAllInit", [] { sdk()->onAllInit(); }},
                      CallCase{"ShowZfcmJiSuan", [] { sdk()->ShowZfcmJiSuan(); }},
                      CallCase{"showRewardVideo", [] { sdk()->showRewardVideo(); }},
                      CallCase{"showInterstitial", [] { sdk()->showInterstial(); }},
                      CallCase{"onZhen", [] { sdk()->onZhen(); }}),
    [](const ::testing::TestParamInfo<CallCase>& i) { return std::string(i.param.method); });

TEST(JavaCallsBeforeTheCall, AreDoneEvenWhenTheMethodIsMissing) {
  GameHarness h;
  // Music on and a video loaded are the state the failed call must give back.
  AudioEngine::getInstance().setBackgroundMusicVolume(1);
  RewardVideoManager::getInstance()->setRewardVideoSuccess(true);
  // A video the Java part cannot show never closes: the mute and the
  // cleared flag are undone at once, so the game does not stay silent and
  // the button still works.
  EXPECT_FALSE(sdk()->showRewardVideo());
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1);
  EXPECT_TRUE(sdk()->isRewardVideoLoader());
  EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());

  // Unlike the video call, a missing interstitial method is not undone: the flag stays false
  // afterwards.
  DataManager::getInstance()->setInterstitialSuccess(true);
  // The capture must exist before the call whose log line it checks.
  LogCapture log;
  sdk()->showInterstial();
  EXPECT_FALSE(DataManager::getInstance()->getInterstitialSuccess());
  EXPECT_TRUE(log.contains("SDKManager: showInterstitial"));
}

TEST(JavaCallsWithArguments, PassTheirTextAndPickTheirMethod) {
  GameHarness h;
  std::vector<std::string> links;
  h.java().registerVoidString(GameHarness::kHelper, "onApp", "(Ljava/lang/String;)V",
                              [&](const std::string& s) { links.push_back(s); });
  // The last three bytes are not ASCII and have to arrive unchanged.
  sdk()->onApp("https://example.org/app?id=\xE5\xAF\xBF");
  EXPECT_EQ(links, std::vector<std::string>{"https://example.org/app?id=\xE5\xAF\xBF"});

  // The vibration switch off: nothing at all, not even a look-up.
  SoundManager::getInstance()->setSoundZhenFlag(false);
  sdk()->onZhen();
  // The table case for onZhen does reach Java with the switch untouched, so this 0 comes from the
  // flag.
  EXPECT_EQ(h.callCount("onZhen"), 0u);

  // The language call names the language only as Chinese or not.
  sdk()->ChangeLanguage();
  // Neither method is registered in this test, yet the attempt is counted, which is enough to see
  // which name was picked.
  EXPECT_EQ(h.callCount("ChangeLanguage_en"), 1u);
  EXPECT_EQ(h.callCount("ChangeLanguage_cn"), 0u);
}

class Banner : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before boot, as the height answer is. showBanner and hideBanner get no answer in this
    // fixture, so its tests also show that the layers move without those Java methods.
    h.storeBool("yinsi_agree", true);
    h.answerString("getBannerHeight", "50");
    ASSERT_TRUE(h.boot());
    h.java().clearCalls();
  }
  static Node* placeholder() { return GameHarness::scene()->getChildByName("banner_bg"); }
  GameHarness h;
};

TEST_F(Banner, OffTheLevelScreenShowBannerDoesNothing) {
  // The banner counts as loaded, so the screen alone is what keeps it from showing.
  SDKManager::getInstance()->setBannerSuccess(true);
  for (int scene : {0, 1, 2, 3, 4}) {  // none, logo, title, map, chapter
    ScreenManager::getInstance()->currentScene = scene;
    SDKManager::getInstance()->showBanner();
  }
  EXPECT_EQ(h.callCount("showBanner"), 0u);
  EXPECT_FALSE(SDKManager::getInstance()->getBannerVisible());
  EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
  EXPECT_FALSE(placeholder()->isVisible());
}

TEST_F(Banner, OnTheLevelScreenALoadedBannerLiftsTheThreeLowerLayers) {
  // The field is set directly because changeScene into a level asks for the banner itself, which
  // would add to the count.
  ScreenManager::getInstance()->currentScene = GUANKA_SCENE;
  SDKManager::getInstance()->showBanner();  // nothing loaded yet: no lift
  EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
  // Visible means wanted here: it is true as soon as the level has asked, although nothing is
  // lifted yet.
  EXPECT_TRUE(SDKManager::getInstance()->getBannerVisible());
  EXPECT_EQ(h.callCount("showBanner"), 1u);

  SDKManager::getInstance()->setBannerSuccess(true);
  SDKManager::getInstance()->showBanner();
  EXPECT_TRUE(placeholder()->isVisible());
  // Java's 50 plus the fixed 15 gives 65.
  EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 65);
  EXPECT_EQ(UiLayer::getInstance()->getPositionY(), 65);
  EXPECT_EQ(XinShouLayer::getInstance()->getPositionY(), 65);
  EXPECT_EQ(EffectLayer::getInstance()->getPositionY(), 0);

  SDKManager::getInstance()->hideBanner();
  EXPECT_FALSE(placeholder()->isVisible());
  EXPECT_FALSE(SDKManager::getInstance()->getBannerVisible());
  // The casts give the braced list one element type; with three different pointer types the loop
  // would not compile.
  for (Node* layer : {static_cast<Node*>(MainLayer::getInstance()), static_cast<Node*>(UiLayer::getInstance()),
                      static_cast<Node*>(XinShouLayer::getInstance())})
    EXPECT_EQ(layer->getPositionY(), 0);
  EXPECT_EQ(h.callCount("hideBanner"), 1u);
}

// expectLift checks just the layers listed here, so a further layer that moves with the banner has
// to be added.
std::vector<Node*> liftedLayers() {
  return {MainLayer::getInstance(), UiLayer::getInstance(), XinShouLayer::getInstance()};
}

// Checks both halves of the rule: the listed layers stand at y, and EffectLayer stays at 0 even
// when y is 65.
void expectLift(float y) {
  for (Node* layer : liftedLayers()) EXPECT_EQ(layer->getPositionY(), y);
  EXPECT_EQ(EffectLayer::getInstance()->getPositionY(), 0);
}

TEST_F(Banner, ABannerLoadedWhileWantedLiftsAtOnceAndOnlyTheFirstCounts) {
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, false);
  // The switch into the level makes this call by itself.
  EXPECT_EQ(h.callCount("showBanner"), 1u);
  expectLift(0);  // asked for, not loaded yet
  h.java().clearCalls();
  NativeCallbacks::onBannerSuccess();
  expectLift(65);
  EXPECT_TRUE(placeholder()->isVisible());
  EXPECT_EQ(h.callCount("getBannerHeight"), 3u);  // once per layer
  // Hiding leaves the banner loaded, so the second report brings nothing new and does not undo the
  // hiding.
  SDKManager::getInstance()->hideBanner();
  NativeCallbacks::onBannerSuccess();  // already loaded: nothing
  expectLift(0);
}

TEST_F(Banner, ABannerLoadedWhileNotWantedWaitsForTheNextLevel) {
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
  // On the chapter screen the report is only remembered; the switch into the level finds it and
  // lifts in the same step.
  NativeCallbacks::onBannerSuccess();
  expectLift(0);
  EXPECT_FALSE(placeholder()->isVisible());
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, false);
  expectLift(65);
}

TEST_F(Banner, AClosedBannerStaysClosedForTheRun) {
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, false);
  NativeCallbacks::onBannerSuccess();
  expectLift(65);
  h.java().clearCalls();
  NativeCallbacks::onBannerClose();
  expectLift(0);
  EXPECT_FALSE(placeholder()->isVisible());
  EXPECT_FALSE(SDKManager::getInstance()->getBannerVisible());
  // A close clears the loaded mark as well as the wanted one, whereas hideBanner keeps the banner
  // loaded.
  EXPECT_FALSE(SDKManager::getInstance()->getBannerSuccess());
  EXPECT_TRUE(h.java().calls().empty());  // Java closed it; nothing to tell
  DataManager* data = DataManager::getInstance();
  EXPECT_TRUE(data->getBannerClose());
  // The two flags differ in timing: getBannerClose is true at once, getBannerCloseTime only after
  // kBannerCloseTime has passed.
  EXPECT_FALSE(data->getBannerCloseTime());
  // Stops one frame of 1/60 s short of the limit, so the single frame after it has to set the
  // flag.
  h.advance(SDKManager::kBannerCloseTime - 1.0 / 60);
  EXPECT_FALSE(data->getBannerCloseTime());
  h.frames(1);
  EXPECT_TRUE(data->getBannerCloseTime());

  // Another level, and a banner loading again: no ask, no lift.
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, false);
  NativeCallbacks::onBannerSuccess();
  // The waiting time is already over at this point, so its end does not bring the banner back;
  // getBannerClose still blocks it.
  EXPECT_EQ(h.callCount("showBanner"), 0u);
  expectLift(0);
  EXPECT_TRUE(data->getBannerClose());
}

struct LiftCase {
  const char* label;
  bool present;
  std::optional<std::string> answer;
  float lift;
};

void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.label; }

class BannerLift : public ::testing::TestWithParam<LiftCase> {};

TEST_P(BannerLift, OnALevelIsTheBannerHeight) {
  const LiftCase& c = GetParam();
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  if (c.present) h.answerString("getBannerHeight", [a = c.answer] { return a; });
  // Answered here, unlike in the Banner fixture, so the lift is also checked with a Java part that
  // has the call.
  h.answerVoid("showBanner");
  ASSERT_TRUE(h.boot());
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, false);
  NativeCallbacks::onBannerSuccess();
  expectLift(c.lift);
}

// Without a usable height the lift is 0 + 15 = 15, whether the method is missing or answers null.
// The labels are single words, so they can serve as test names.
INSTANTIATE_TEST_SUITE_P(Answers, BannerLift,
                         ::testing::Values(LiftCase{"fifty", true, "50", 65}, LiftCase{"missing", false, {}, 15},
                                           LiftCase{"null", true, std::nullopt, 15}),
                         [](const auto& i) { return std::string(i.param.label); });

}  // namespace

// SDKManager: every call goes to the helper class by name and signature and
// is skipped when the Java part lacks it; the banner height and rules.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>

#include "kvt/scene/Scene.h"
#include "platform/SDKManager.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

struct HeightCase {
  const char* label;
  bool present;
  std::optional<std::string> answer;
  int height;
};

void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.label; }

class BannerHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(BannerHeight, IsTheLeadingIntegerPlusFifteen) {
  const HeightCase& c = GetParam();
  GameHarness h;
  if (c.present) h.answerString("getBannerHeight", [a = c.answer] { return a; });
  EXPECT_EQ(SDKManager::getInstance()->getBannerHeight(), c.height);
  ASSERT_EQ(h.callCount("getBannerHeight"), 1u);
  EXPECT_EQ(h.java().callsTo("getBannerHeight")[0].signature, "()Ljava/lang/String;");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BannerHeight,
    ::testing::Values(HeightCase{"missing", false, std::nullopt, 15}, HeightCase{"null", true, std::nullopt, 15},
                      HeightCase{"50", true, "50", 65}, HeightCase{"no digits", true, "tall", 15},
                      HeightCase{"empty", true, "", 15}, HeightCase{"leading digits", true, "12px", 27},
                      HeightCase{"spaces first", true, "  40", 55}, HeightCase{"negative", true, "-5", 10},
                      HeightCase{"huge", true, "99999999999999", INT_MAX}),
    [](const ::testing::TestParamInfo<HeightCase>& i) { return "Case" + std::to_string(i.index); });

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
  h.answerVoid(c.method, [&] { ++answered; });
  c.call();
  EXPECT_EQ(answered, 1);
  const std::vector<JavaCall> calls = h.java().callsTo(c.method);
  ASSERT_EQ(calls.size(), 2u);
  for (const JavaCall& call : calls) {
    EXPECT_EQ(call.cls, GameHarness::kHelper);
    EXPECT_EQ(call.signature, "()V");
  }
  EXPECT_FALSE(calls[0].found);
  EXPECT_TRUE(calls[1].found);
}

SDKManager* sdk() { return SDKManager::getInstance(); }

INSTANTIATE_TEST_SUITE_P(
    Methods, JavaCalls,
    ::testing::Values(CallCase{"onZunaLogin", [] { sdk()->onZunaLogin(); }},
                      CallCase{"onZunaExitDialog", [] { sdk()->onZunaExitDialog(); }},
                      CallCase{"onExit", [] { sdk()->onExit(); }},
                      CallCase{"onYinSiZhengCe", [] { sdk()->onYinSiZhengCe(); }},
                      CallCase{"onYinSiZhengCeErTong", [] { sdk()->onYinSiZhengCeErTong(); }},
                      CallCase{"showAuthority", [] { sdk()->showAuthority(); }},
                      CallCase{"hideBanner", [] { sdk()->hideBanner(); }}),
    [](const ::testing::TestParamInfo<CallCase>& i) { return std::string(i.param.method); });

class Banner : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    h.answerString("getBannerHeight", "50");
    ASSERT_TRUE(h.boot());
    h.java().clearCalls();
  }
  static Node* placeholder() { return GameHarness::scene()->getChildByName("banner_bg"); }
  GameHarness h;
};

TEST_F(Banner, OffTheLevelScreenShowBannerDoesNothing) {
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
  ScreenManager::getInstance()->currentScene = GUANKA_SCENE;
  SDKManager::getInstance()->showBanner();  // nothing loaded yet: no lift
  EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
  EXPECT_TRUE(SDKManager::getInstance()->getBannerVisible());
  EXPECT_EQ(h.callCount("showBanner"), 1u);

  SDKManager::getInstance()->setBannerSuccess(true);
  SDKManager::getInstance()->showBanner();
  EXPECT_TRUE(placeholder()->isVisible());
  EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 65);
  EXPECT_EQ(UiLayer::getInstance()->getPositionY(), 65);
  EXPECT_EQ(XinShouLayer::getInstance()->getPositionY(), 65);
  EXPECT_EQ(EffectLayer::getInstance()->getPositionY(), 0);

  SDKManager::getInstance()->hideBanner();
  EXPECT_FALSE(placeholder()->isVisible());
  EXPECT_FALSE(SDKManager::getInstance()->getBannerVisible());
  for (Node* layer : {static_cast<Node*>(MainLayer::getInstance()), static_cast<Node*>(UiLayer::getInstance()),
                      static_cast<Node*>(XinShouLayer::getInstance())})
    EXPECT_EQ(layer->getPositionY(), 0);
  EXPECT_EQ(h.callCount("hideBanner"), 1u);
}

}  // namespace

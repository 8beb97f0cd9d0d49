// The consent view: what it shows, what each button does, and that a missing
// scene file leaves a view that does not crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "kvt/audio/AudioEngine.h"
#include "kvt/base/Log.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/io/FileUtils.h"
#include "kvt/io/Settings.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/LogoView.h"
#include "platform/YinSiView.h"
#include "shell/ButtonLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

size_t effectsNamed(const std::string& file) {
  size_t n = 0;
  for (const EffectRecord& e : AudioEngine::getInstance().getEffects())
    if (e.file == file) ++n;
  return n;
}

class Consent : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes gtest skip the test body, so the tests may use `view` without
  // checking it for null. The Java answers are registered before the boot, so they are in place
  // for calls made during the launch.
  void SetUp() override {
    for (const char* m : {"onZunaLogin", "onExit", "onYinSiZhengCe", "onYinSiZhengCeErTong", "showAuthority"})
      h.answerVoid(m);
    ASSERT_TRUE(h.boot({Size(720, 1280)}));
    h.advance(0.2);
    view = dynamic_cast<YinSiView*>(MainLayer::getInstance()->getUINode());
    ASSERT_NE(view, nullptr);
    // ConsentButtons expects exactly one recorded call and reads entry 0, which holds only if the
    // launch's calls are gone by then.
    h.java().clearCalls();
  }
  Node* at(const std::string& path) { return GameHarness::findInScreen(path); }
  Node* ui(const std::string& path) { return GameHarness::find(view->getUINode(), path); }
  // The default of false makes a key that was never written read as "not agreed".
  bool agreed() { return Settings::getInstance().getBoolForKey("yinsi_agree", false); }
  GameHarness h;
  YinSiView* view = nullptr;
};

TEST_F(Consent, OpensCentredWithItsPanelHiddenAndTheButtonLayerHidden) {
  EXPECT_TRUE(view->isReady());
  EXPECT_EQ(effectsNamed("yinsizhengce_res/tanchukuang.mp3"), 1u);
  EXPECT_FALSE(ButtonLayer::getInstance()->isVisible());
  const Vec2 centre = GameHarness::windowPosition(ui("di"));
  EXPECT_NEAR(centre.x, 360, 0.01);
  EXPECT_NEAR(centre.y, 640, 0.01);
  // Fitted to 680 x 1024 by the smaller factor.
  EXPECT_FLOAT_EQ(view->getUINode()->getScaleX(), std::min(720.0f / 680, 1280.0f / 1024));
  // The panel is hidden at its root, while its two toggle buttons keep flags of their own.
  // "btn_disagree" showing is the granting state: OK pressed from there asks Java for the
  // permission. "btn_agree" showing means the box is clear.
  EXPECT_FALSE(ui("quanxian_root")->isVisible());
  EXPECT_FALSE(ui("quanxian_root/btn_agree")->isVisible());
  EXPECT_TRUE(ui("quanxian_root/btn_disagree")->isVisible());
}

TEST_F(Consent, AgreeStoresBothKeysBeforeTheLoginIsAskedFor) {
  bool agreeAtLogin = false, authorityAtLogin = false;
  // Samples the store from inside the Java call. Reading the keys after the tap would pass even if
  // they were written after the login had been asked for.
  h.answerVoid("onZunaLogin", [&] {
    agreeAtLogin = Settings::getInstance().getBoolForKey("yinsi_agree", false);
    authorityAtLogin = Settings::getInstance().getBoolForKey("isAuthority", false);
  });
  ASSERT_TRUE(h.tap(ui("di/agree")));
  EXPECT_EQ(h.callCount("onZunaLogin"), 1u);
  EXPECT_TRUE(agreeAtLogin);
  EXPECT_TRUE(authorityAtLogin);
  EXPECT_EQ(effectsNamed("doudou.mp3"), 1u);
  EXPECT_FALSE(ui("di")->isVisible());
  EXPECT_FALSE(ButtonLayer::getInstance()->isVisible());
  // The view stays the screen until the logo replaces it; its buttons are
  // gone with "di", so a second tap asks nothing more.
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), view);
  // Taps the place and not the node, with no check of the result, because the button's parent is
  // hidden by now and nothing there needs to take the touch.
  h.tap(GameHarness::windowPosition(ui("di/agree")));
  EXPECT_EQ(h.callCount("onZunaLogin"), 1u);
  // Written through: the store on disk has it.
  Settings::getInstance().close();
  // Without the close and reopen, agreed() could be satisfied by a value held in memory alone.
  Settings::getInstance().open(h.dataDir() + "/settings.db");
  EXPECT_TRUE(agreed());
}

// `node` is a child name under "di", and `method` is the Java method its tap must call.
struct ButtonCase {
  const char* node;
  const char* method;
};

// gtest finds this by overload and prints the node name for a failing case; without it the struct
// would appear as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.node; }

// Taking Consent as a base runs its SetUp for each case, so every button is tapped in a freshly
// booted game.
class ConsentButtons : public Consent, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ConsentButtons, ClickSoundThenTheirJavaCallAndNothingStored) {
  const ButtonCase& c = GetParam();
  size_t soundsBefore = effectsNamed("doudou.mp3");
  ASSERT_TRUE(h.tap(ui(std::string("di/") + c.node)));
  EXPECT_EQ(effectsNamed("doudou.mp3"), soundsBefore + 1);
  // The size is asserted first because indexing entry 0 of an empty list would be undefined. One
  // entry also proves that the tap called nothing besides the expected method.
  ASSERT_EQ(h.java().calls().size(), 1u);
  EXPECT_EQ(h.java().calls()[0].method, c.method);
  EXPECT_FALSE(agreed());
  // These buttons leave the view usable, unlike "agree", which hides "di".
  EXPECT_TRUE(ui("di")->isVisible());
}

// The lambda turns node names into test name suffixes. gtest accepts only letters, digits and
// underscores there and needs them unique, so a new case has to keep to that.
INSTANTIATE_TEST_SUITE_P(Buttons, ConsentButtons,
                         ::testing::Values(ButtonCase{"disagree", "onExit"}, ButtonCase{"yinsi_lianjie", "onYinSiZhengCe"},
                                           ButtonCase{"yinsi_ertong_lianjie", "onYinSiZhengCeErTong"}),
                         [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.node); });

TEST_F(Consent, ATapBesideTheButtonsDoesNothingButIsTaken) {
  // Counts effects of every name, so a sound from some other button would be noticed as well.
  const size_t sounds = AudioEngine::getInstance().getEffects().size();
  // The hidden permission panel's buttons lie over "di"; they cannot be hit.
  h.tap(GameHarness::windowPosition(ui("quanxian_root/btn_ok")));
  h.tap(GameHarness::windowPosition(ui("quanxian_root/btn_disagree")));
  h.tap(Vec2(5, 5));
  h.tap(GameHarness::windowPosition(ui("di/biaoti")));
  EXPECT_TRUE(h.java().calls().empty());
  EXPECT_EQ(AudioEngine::getInstance().getEffects().size(), sounds);
  EXPECT_FALSE(agreed());
}

TEST_F(Consent, ThePermissionPanelTogglesAndItsOkGrantsThenLeavesForTheLogo) {
  ui("quanxian_root")->setVisible(true);  // no screen shows it; reach it anyway
  Node* yes = ui("quanxian_root/btn_agree");
  Node* no = ui("quanxian_root/btn_disagree");
  // Each toggle button hides itself and shows its partner. The two taps here go from granting to
  // clear and back, so OK below is pressed in the granting state, with two click sounds on record.
  ASSERT_TRUE(h.tap(no));
  EXPECT_TRUE(yes->isVisible());
  EXPECT_FALSE(no->isVisible());
  ASSERT_TRUE(h.tap(yes));
  EXPECT_FALSE(yes->isVisible());
  EXPECT_TRUE(no->isVisible());
  const size_t sounds = effectsNamed("doudou.mp3");
  EXPECT_EQ(sounds, 2u);

  ASSERT_TRUE(h.tap(ui("quanxian_root/btn_ok")));
  EXPECT_EQ(effectsNamed("doudou.mp3"), sounds);  // OK is silent
  EXPECT_FALSE(ui("quanxian_root")->isVisible());
  // The granting path is spread over time. By 0.2 s after OK the permission has been asked for and
  // stored while the screen number is still 0; by 0.5 s the number is LOGO_SCENE; by 1 s MainLayer
  // holds the logo view.
  h.advance(0.2);
  EXPECT_EQ(h.callCount("showAuthority"), 1u);
  EXPECT_TRUE(Settings::getInstance().getBoolForKey("isAuthority", false));
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, 0);
  h.advance(0.3);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, LOGO_SCENE);
  h.advance(0.5);
  EXPECT_NE(dynamic_cast<LogoView*>(MainLayer::getInstance()->getUINode()), nullptr);
}

TEST_F(Consent, PermissionOkWithTheBoxClearLeavesAtOnceWithoutAsking) {
  ui("quanxian_root")->setVisible(true);
  ASSERT_TRUE(h.tap(ui("quanxian_root/btn_disagree")));
  ASSERT_TRUE(h.tap(ui("quanxian_root/btn_ok")));
  // No time is advanced between the tap and this check: with the box clear the switch happens
  // during the tap itself.
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, LOGO_SCENE);
  // Runs well past the moment at which the granting path would have asked, so a late request would
  // be caught too.
  h.advance(1);
  EXPECT_EQ(h.callCount("showAuthority"), 0u);
  EXPECT_FALSE(Settings::getInstance().getBoolForKey("isAuthority", false));
}

TEST(ConsentWithoutItsFile, LogsTheNameAndTakesTouchesWithoutCrashing) {
  // The process id in the folder name keeps test processes running side by side from sharing, and
  // deleting, one folder.
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("kvt-empty-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  FileUtils::getInstance().setResourceRoot(empty.string());
  Director::getInstance()->setWindowSize(Size(720, 1280));
  Director::getInstance()->runWithScene(Scene::create());
  // The capture has to exist before create(), since the missing file is logged while the view is
  // being built.
  LogCapture logs;
  YinSiView* v = YinSiView::create();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(logs.contains(YinSiView::kFile));
  ASSERT_NE(v->getUINode(), nullptr);
  EXPECT_EQ(v->getUINode()->getChildrenCount(), 0u);
  // The view must be in the running scene to be reached by the touches below, which go straight to
  // the dispatcher because no harness was booted.
  Director::getInstance()->getRunningScene()->addChild(v);
  Director::getInstance()->getEventDispatcher()->touchBegan(1, Vec2(360, 640));
  Director::getInstance()->getEventDispatcher()->touchEnded(1, Vec2(360, 640));
  Director::getInstance()->mainLoop();
  std::filesystem::remove_all(empty);
}

}  // namespace

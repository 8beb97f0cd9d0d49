// The title screen on the simulated clock: its build (background by skin,
// title and badges by language, the publisher's widgets), the entrance and
// idle animations, the notice badge's Java call and the start button.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "kvt/audio/AudioEngine.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "platform/LanguagePaoPaoView.h"
#include "platform/LoadingView.h"
#include "platform/RateUsView.h"
#include "platform/YinSiZhengCeShuPingView.h"
#include "progression/HomeView.h"
#include "progression/PiFuManager.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhengJieManager.h"
#include "promo/MoreGamesView.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Checks the title screen on a simulated clock of 60 frames a second, through its nodes, the
// recorded sounds and the Java calls. A test calls boot() first, then sets whatever the build
// reads, such as the safe area or the skins, and then calls build(), which switches to the title
// at once and refreshes the view pointer. The lookups ui(), child() and ageBadge() go through that
// pointer and need a successful build. Timed tests use this frame length to stop just before an
// event and then step over it.
constexpr double kFrame = 1.0 / 60;

// The engine's record is not cleared in these tests, so the count covers the time since the start
// and a later check for 1 also proves that the sound did not play again.
size_t effectsNamed(const std::string& file) {
  size_t n = 0;
  for (const EffectRecord& e : AudioEngine::getInstance().getEffects())
    if (e.file == file) ++n;
  return n;
}

std::string imageOf(Node* n) {
  // A null node also fails the cast and yields the placeholder text, so a missing child shows up
  // as a readable mismatch instead of a crash.
  auto* s = dynamic_cast<Sprite*>(n);
  return s ? s->getResourceName() : "(not a sprite)";
}

class Title : public ::testing::Test {
 protected:
  // Consent stored and the language saved, so the launch goes straight to
  // the login; the title is then built without the curtain, at once.
  void boot(int language = 2) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("language", language);
    h.answerVoid("ShowZfcmJiSuan");
    // A failed ASSERT leaves boot() but not the test that called it, which is one reason why the
    // tests assert the result of build() next.
    ASSERT_TRUE(h.boot());
  }
  HomeView* build() {
    ScreenManager::getInstance()->changeScene(HOME_SCENE, false);
    // The cast gives null when another screen is showing. The pointer is not owned, and the next
    // build() replaces it.
    view = dynamic_cast<HomeView*>(MainLayer::getInstance()->getUINode());
    return view;
  }
  Node* ui(const std::string& path) { return GameHarness::find(view->getUINode(), path); }
  // Finds the first direct child of the given type, or null; grandchildren are not searched.
  template <class T>
  T* child() {
    for (Node* c : view->getChildren())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  // The badge is found by its picture. The cast needs no check, because imageOf() returns a file
  // name for sprites alone.
  Sprite* ageBadge() {
    for (Node* c : view->getChildren())
      if (imageOf(c) == "Cadpa.png") return static_cast<Sprite*>(c);
    return nullptr;
  }

  GameHarness h;
  HomeView* view = nullptr;
};

TEST_F(Title, BuildsItsTwoFilesTheWidgetsAndTheBadges) {
  boot();
  ASSERT_NE(build(), nullptr);
  ASSERT_NE(view->getUIBgNode(), nullptr);
  ASSERT_NE(view->getUINode(), nullptr);
  for (const char* name : {"title", "start", "ren"}) EXPECT_NE(ui(name), nullptr) << name;
  EXPECT_NE(GameHarness::find(view->getUIBgNode(), "bj"), nullptr);
  // Placed against 680 x 1210: the background covers, the UI fits.
  const float small = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
  // On the 720 x 1280 screen the ratios are 720/680 = 1.0588 and 1280/1210 = 1.0579. Covering
  // takes the larger and fitting the smaller; they are close, but the float comparison is strict
  // enough to notice a swap.
  EXPECT_FLOAT_EQ(view->getUIBgNode()->getScaleX(), ScreenManager::getInstance()->getScreenBigScale(680, 1210));
  EXPECT_FLOAT_EQ(view->getUINode()->getScaleX(), small);

  // The rating, more-games and policy buttons and the language bubble sit
  // at y 25.
  Node* widgets[] = {child<RateUsView>(), child<MoreGamesView>(), child<YinSiZhengCeShuPingView>(),
                     child<LanguagePaoPaoView>()};
  for (size_t i = 0; i < std::size(widgets); ++i) {
    ASSERT_NE(widgets[i], nullptr) << "widget " << i;
    EXPECT_FLOAT_EQ(widgets[i]->getPositionY(), 25) << "widget " << i;
  }

  // With no safe-area band at the top the age badge sits one badge size in
  // from the top-right corner, and the notice badge hangs from the top centre.
  Sprite* age = ageBadge();
  ASSERT_NE(age, nullptr);
  EXPECT_FLOAT_EQ(age->getScaleX(), small);
  const Size a = age->getContentSize();
  // For a badge 100 wide, for example, this puts x at 720 - 105.8 = 614.2.
  EXPECT_NEAR(age->getPositionX(), 720 - small * a.width, 1e-3);
  EXPECT_NEAR(age->getPositionY(), 1280 - small * a.height, 1e-3);
  Node* fcm = view->getChildByName("fcm");
  ASSERT_NE(fcm, nullptr);
  EXPECT_FLOAT_EQ(fcm->getScaleX(), small * 1.4f);
  EXPECT_NEAR(fcm->getPositionX(), 360, 1e-3);
  // The drop uses the factor 1.4 without the screen scale, unlike the badge's own scale above. A
  // badge 100 high would hang at 1280 - (70 + 50) = 1160.
  EXPECT_NEAR(fcm->getPositionY(), 1280 - (fcm->getContentSize().height * 0.5f * 1.4f + 50), 1e-3);
}

TEST_F(Title, ASafeAreaBandAtTheTopLowersBothBadges) {
  boot();
  // The area ends at 40 + 1160 = 1200, which leaves 80 of 1280 above it; the 40 below does not
  // count. It is set before build(), which places the badges.
  Director::getInstance()->setSafeAreaRect(Rect(0, 40, 720, 1160));  // 80 left at the top
  EXPECT_FLOAT_EQ(HomeView::getTopInset(), 80);
  ASSERT_NE(build(), nullptr);
  Sprite* age = ageBadge();
  ASSERT_NE(age, nullptr);
  const float small = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
  EXPECT_NEAR(age->getPositionY(), 1280 - small * age->getContentSize().height - 80, 1e-3);
  Node* fcm = view->getChildByName("fcm");
  // The factor 0.7 is the 0.5 x 1.4 of the layout without a band. A badge 100 high would now hang
  // at 1280 - 80 - 120 = 1080.
  EXPECT_NEAR(fcm->getPositionY(), 1280 - 80 - (fcm->getContentSize().height * 0.7f + 50), 1e-3);
}

struct LanguageCase {
  int language;
  const char* notice;
  const char* title;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of LanguageCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "language " << c.language; }

// Joins the title fixture with the parameter, so that boot() can store the language of the case
// before the launch reads it.
class TitleByLanguage : public Title, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(TitleByLanguage, PicksTheNoticeBadgeAndTheTitlePicture) {
  const LanguageCase& c = GetParam();
  boot(c.language);
  ASSERT_NE(build(), nullptr);
  EXPECT_EQ(imageOf(view->getChildByName("fcm")), c.notice);
  EXPECT_EQ(imageOf(ui("title")), c.title);
}

INSTANTIATE_TEST_SUITE_P(Languages, TitleByLanguage,
                         ::testing::Values(LanguageCase{1, "fcm.png", "PNG/KC/biaoti.png"},  // the file's own
                                           LanguageCase{2, "fcm_en.png", "PNG/KC/biaoti_e.png"},
                                           LanguageCase{5, "fcm_en.png", "PNG/KC/biaoti_e.png"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& i) {
                           // The suffix becomes part of the test name, so it has to be unique and
                           // made of letters, digits or underscores: "language5" for the last
                           // case.
                           return "language" + std::to_string(i.param.language);
                         });

TEST_F(Title, TheBackgroundFollowsTheCurrentChaptersSkinInUse) {
  boot();
  // Skin 1 shows the common picture in whatever chapter; a higher skin puts chapter and skin into
  // the name, so chapter 5 with skin 3 gives bj_5_3.
  struct Case {
    int chapter, inUse;
    const char* image;
  } cases[] = {
      {1, 1, "PNG/zhuye/bj/bj_0.png"},
      {3, 1, "PNG/zhuye/bj/bj_0.png"},
      {3, 2, "PNG/zhuye/bj/bj_3_2.png"},
      {5, 3, "PNG/zhuye/bj/bj_5_3.png"},
  };
  for (const Case& c : cases) {
    for (PIFU_TYPE& p : PiFuManager::getInstance()->piFuList) {
      p.dengji = 3;
      // The other chapters go back to skin 1, so a background taken from the wrong chapter would
      // show bj_0, and nothing is left over from the case before.
      p.shiyong = p.zhangjie == c.chapter ? c.inUse : 1;
    }
    ZhengJieManager::getInstance()->setCurrentZhangJie(c.chapter);
    // The picture is chosen during the build, so each case needs a new one after the chapter and
    // skins are set.
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(imageOf(GameHarness::find(view->getUIBgNode(), "bj")), c.image)
        << "chapter " << c.chapter << ", skin " << c.inUse;
  }
}

TEST_F(Title, EntranceAtOneAndAHalfSecondsThenWobbleAndPulse) {
  boot();
  ASSERT_NE(build(), nullptr);
  const double t0 = Director::getInstance()->getTotalTime();
  // Turns a time since the build into the step still to go, so the targets below must keep rising.
  auto until = [&](double s) { h.advance(s - (Director::getInstance()->getTotalTime() - t0)); };
  Node* title = ui("title");
  Node* start = ui("start");
  EXPECT_FALSE(title->isVisible());  // the entrance brings it in
  until(1.5 - kFrame);
  EXPECT_EQ(effectsNamed("sound/kaichang/biaoti_chuxian.mp3"), 0u);
  EXPECT_FALSE(title->isVisible());
  // This frame reaches 1.5 s and plays the sound; the title itself becomes visible one frame
  // later.
  h.frames(1);
  EXPECT_EQ(effectsNamed("sound/kaichang/biaoti_chuxian.mp3"), 1u);
  h.frames(1);
  EXPECT_TRUE(title->isVisible());
  until(2.5);  // the timeline ran once and stopped on its last frame
  EXPECT_FLOAT_EQ(title->getScaleX(), 1);
  EXPECT_EQ(view->getUINode()->getActionByTag(1101), nullptr);
  EXPECT_EQ(effectsNamed("sound/kaichang/biaoti_chuxian.mp3"), 1u);
  EXPECT_FLOAT_EQ(start->getScaleX(), 1);  // no pulse before 3 s

  // Idle from 3 s: the button pulses 0.9 / 1.1 each half second; the title
  // waits 5 s, then swings to -20, +20 and back in 0.4 s, every 5.4 s.
  until(3.5);
  EXPECT_NEAR(start->getScaleX(), 0.9f, 0.02f);
  EXPECT_FLOAT_EQ(title->getRotation(), 0);
  until(4.0);
  EXPECT_NEAR(start->getScaleX(), 1.1f, 0.02f);
  // The wait runs from 3 s to 8 s. The swing reaches -20 at 8.1, +20 at 8.3 and 0 at 8.4, and the
  // next wait lasts until 13.4, so 7.95 and 13.35 both fall just before a swing.
  until(7.95);
  EXPECT_FLOAT_EQ(title->getRotation(), 0);
  until(8.1);
  EXPECT_NEAR(title->getRotation(), -20, 1.5);
  until(8.3);
  EXPECT_NEAR(title->getRotation(), 20, 1.5);
  until(8.4);
  EXPECT_NEAR(title->getRotation(), 0, 1.5);
  until(13.35);  // waiting again
  EXPECT_FLOAT_EQ(title->getRotation(), 0);
  until(13.5);
  EXPECT_NEAR(title->getRotation(), -20, 1.5);
}

TEST_F(Title, TheNoticeBadgeCallsJavaAndLetsTheTouchGoOn) {
  boot();
  ASSERT_NE(build(), nullptr);
  int below = 0;
  auto* after = EventListenerTouchOneByOne::create();
  // Counts the touch and then claims it. With priority 1 the listener comes after the title's own,
  // so it hears just what the title lets through.
  after->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(after, 1);
  // Drops the calls made during launch and build, so the total of one below belongs to the tap.
  h.java().clearCalls();
  ASSERT_TRUE(h.tap(view->getChildByName("fcm")));
  EXPECT_EQ(h.callCount("ShowZfcmJiSuan"), 1u);
  EXPECT_EQ(h.java().calls().size(), 1u);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(effectsNamed("doudou.mp3"), 0u);
  // Longer than the 2 s the start button takes to leave, so a start set off by this tap would
  // show.
  h.advance(3);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, HOME_SCENE);
}

TEST_F(Title, StartLeadsToTheChapterScreenTwoSecondsLaterOnlyOnce) {
  boot();
  ASSERT_NE(build(), nullptr);
  Node* start = ui("start");
  // From the first frame, before the entrance.
  h.touchDown(1, GameHarness::windowPosition(start));
  EXPECT_EQ(effectsNamed("doudou.mp3"), 1u);
  EXPECT_EQ(effectsNamed("sound/kaichang/kaishi.mp3"), 0u);
  h.touchUp(1, GameHarness::windowPosition(start));
  EXPECT_EQ(effectsNamed("sound/kaichang/kaishi.mp3"), 1u);
  bool burst = false;
  for (Node* n : EffectLayer::getInstance()->getChildren())
    if (auto* p = dynamic_cast<ParticleSystem*>(n)) burst = burst || p->getFile() == "particle/kaichang/particle_ks.plist";
  EXPECT_TRUE(burst);
  // The listener is switched off at the release, which is what makes the second tap below do
  // nothing while the 2 s run.
  EXPECT_FALSE(view->getTouchListener()->isEnabled());

  h.tap(GameHarness::windowPosition(start));  // a second tap: nothing
  EXPECT_EQ(effectsNamed("doudou.mp3"), 1u);
  EXPECT_EQ(effectsNamed("sound/kaichang/kaishi.mp3"), 1u);

  h.java().clearCalls();
  // Ends one frame short of the 2 s, so the next single frame has to bring the switch.
  h.advance(2 - kFrame);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, HOME_SCENE);
  h.frames(1);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, ZHANGJIE_SCENE);
  bool curtain = false;
  for (Node* n : EffectLayer::getInstance()->getChildren()) curtain = curtain || dynamic_cast<LoadingView*>(n);
  EXPECT_TRUE(curtain);
  // currentScene has changed already, but the new screen is put in behind the curtain, so its view
  // is looked for after a further 1.3 s.
  h.advance(1.3);
  EXPECT_NE(dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode()), nullptr);
  h.advance(3);
  // A switch hides the banner once, so a count of 1 after the extra 3 s shows that the second tap
  // queued no switch of its own.
  EXPECT_EQ(h.callCount("hideBanner"), 1u);  // one switch
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, ZHANGJIE_SCENE);
}

TEST_F(Title, ATouchBesideTheButtonsIsNotTaken) {
  boot();
  ASSERT_NE(build(), nullptr);
  h.tap(Vec2(360, 700));  // between the chef and the plate
  h.tap(Vec2(20, 600));
  EXPECT_EQ(h.callCount("ShowZfcmJiSuan"), 0u);
  EXPECT_EQ(effectsNamed("doudou.mp3"), 0u);
  // An accepted start would have disabled the listener, and a pressed button would be held as the
  // click node.
  EXPECT_TRUE(view->getTouchListener()->isEnabled());
  EXPECT_EQ(view->getClickNode(), nullptr);
}

}  // namespace

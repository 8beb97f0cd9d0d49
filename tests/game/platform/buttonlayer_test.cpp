// The global button layer: hidden after its build and after every screen
// switch; the settings column folding open and shut (one pitch higher
// without the map button); any touch closing it; the music buttons; the
// buttons sliding away during a drag and back.
#include <gtest/gtest.h>

#include "kvt/particle/ParticleSystem.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/Menu.h"
#include "kvt/widgets/MenuItemImage.h"
#include "platform/MapView.h"
#include "platform/PrintScreenView.h"
#include "shell/ButtonLayer.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Tests boot the game themselves, because the stored flags must be in place before the start.
// Until boot() has run, b is null and s is 1.
class Buttons : public ::testing::Test {
 protected:
  // The music flag goes into the store before h.boot(), so the layer picks its music button from a
  // saved setting and not from a later change.
  void boot(bool music = true) {
    h.storeBool("yinsi_agree", true);
    h.storeBool("sound_flag", music);
    ASSERT_TRUE(h.boot());
    b = ButtonLayer::getInstance();
    // s is the screen's scale for a 680 by 1210 design. Expected sizes and distances are design
    // numbers times s, such as 0.8 for the button scale and 320 for the slide.
    s = ScreenManager::getInstance()->getScreenSmallScale(680, 1210);
    h.advance(0.5);
  }
  // A screen that shows the layer: the buttons take taps.
  void show() { b->setVisible(true); }
  GameHarness h;
  ButtonLayer* b = nullptr;
  float s = 1;
};

TEST_F(Buttons, TheBuildPutsTheColumnTopLeftTheNextButtonTopRightAndHidesTheLayer) {
  boot();
  EXPECT_FALSE(b->isVisible());
  EXPECT_TRUE(b->getSetOnButton()->isVisible());
  EXPECT_FALSE(b->getSetOffButton()->isVisible());
  EXPECT_FALSE(b->getSaveButton()->isVisible());
  EXPECT_FALSE(b->getLastButton()->isVisible());
  EXPECT_LT(b->getLastButton()->getScaleX(), 0) << "mirrored";
  const Size win = kvt::Director::getInstance()->getWinSize();
  // The corners are checked as quarters of the window, so the test holds at any window size and
  // does not fix the margins. Since y grows upwards, the top is above three quarters of the
  // height.
  const Vec2 set = GameHarness::windowPosition(b->getSetOnButton());
  EXPECT_LT(set.x, win.width / 4);
  EXPECT_GT(set.y, win.height * 3 / 4);
  const Vec2 next = GameHarness::windowPosition(b->getNextButton());
  EXPECT_GT(next.x, win.width * 3 / 4);
  EXPECT_GT(next.y, win.height * 3 / 4);
  EXPECT_FLOAT_EQ(b->getSetOnButton()->getScaleX(), 0.8f * s);
  // Closed: the map button one pitch under the settings button.
  EXPECT_EQ(b->getMapButton()->getPosition(), Vec2(0, -b->getRowPitch()));
}

TEST_F(Buttons, AfterEveryScreenSwitchTheLayerIsHidden) {
  boot();
  // The map screen stands between others on purpose: the screen after it proves that the map and
  // next buttons come back once the map screen has hidden them.
  for (int scene : {LOGO_SCENE, HOME_SCENE, MAP_SCENE, ZHANGJIE_SCENE}) {
    SCOPED_TRACE(scene);
    // The layer is shown before each switch; otherwise it would still be hidden from the pass
    // before and the check would prove nothing.
    b->setVisible(true);
    ScreenManager::getInstance()->changeScene(scene, false);
    h.frames(1);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->getMapButton()->isVisible(), scene != MAP_SCENE);
    EXPECT_EQ(b->getNextButton()->isVisible(), scene != MAP_SCENE);
  }
}

TEST_F(Buttons, TheOpenColumnPutsTheMoreGamesButtonOnePitchHigherWithoutTheMapButton) {
  struct Case {
    bool map;
    float pitches;
  };
  // Both cases run in one booted game, so each pass must leave the column closed for the next.
  for (const Case c : {Case{true, 4}, Case{false, 3}}) {
    SCOPED_TRACE(c.map);
    if (!b) boot();
    show();
    // The visibility has to be set before the column opens, because the more games view's offset
    // depends on it.
    b->getMapButton()->setVisible(c.map);
    b->onSetOn(b->getSetOnButton());
    h.advance(0.5);
    const float e = b->getRowPitch();
    EXPECT_TRUE(b->getSetOffButton()->isVisible());
    EXPECT_FALSE(b->getSetOnButton()->isVisible());
    EXPECT_EQ(b->getHomeButton()->getPosition(), Vec2(b->getColumnPitch(), 0));
    EXPECT_EQ(b->getCommonButton()->getPosition(), Vec2(0, -2 * e));
    // The map button goes to its third row even when hidden. Only the more games view closes the
    // gap.
    EXPECT_EQ(b->getMapButton()->getPosition(), Vec2(0, -3 * e));
    // The column's buttons are placed relative to their menu, while the more games view lies
    // outside it and is measured from the settings position. With a pitch of 100 it ends 400 plus
    // the gap below that position, or 300 plus the gap without the map button.
    const Vec2 set = b->getSetPosition();
    const Vec2 more = b->getMoreGamesView()->getPosition();
    EXPECT_FLOAT_EQ(more.x, set.x);
    EXPECT_NEAR(more.y, set.y - (c.pitches * e + ButtonLayer::kMoreGamesGap), 1e-3);
    EXPECT_FLOAT_EQ(b->getHomeButton()->getRotation(), 0) << "turned back";
    b->onSetOff(nullptr);
    h.advance(0.5);
  }
}

TEST_F(Buttons, ATapOnTheSettingsButtonOpensTheColumnAndAnyTouchClosesIt) {
  boot();
  show();
  h.tap(b->getSetOnButton());
  h.advance(0.5);
  ASSERT_TRUE(b->getSetOffButton()->isVisible());
  EXPECT_TRUE(b->getHomeButton()->isVisible());
  h.tap(Vec2(360, 200));  // far from every button
  h.advance(0.5);
  EXPECT_TRUE(b->getSetOnButton()->isVisible());
  EXPECT_FALSE(b->getSetOffButton()->isVisible());
  EXPECT_FALSE(b->getHomeButton()->isVisible());
  EXPECT_FALSE(b->getCommonButton()->isVisible());
  // Folding brings the home button back to the menu's origin, from where opening moves it one
  // column pitch to the right.
  EXPECT_EQ(b->getHomeButton()->getPosition(), Vec2(0, 0));
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), nullptr) << "the touch reached nothing else";
}

// The visible twin stands for what a tap will do, not for the current state: while the music
// plays, the off button shows.
TEST_F(Buttons, TheMusicButtonTurnsTheMusicOffAndSwapsWithItsTwin) {
  boot(true);
  show();
  h.tap(b->getSetOnButton());
  h.advance(0.5);
  ASSERT_TRUE(b->getMusicOffButton()->isVisible());
  EXPECT_FALSE(b->getMusicOnButton()->isVisible());
  h.tap(b->getMusicOffButton());
  EXPECT_FALSE(SoundManager::getInstance()->getSoundFlag());
  EXPECT_FALSE(b->getMusicOffButton()->isVisible());
  EXPECT_TRUE(b->getMusicOnButton()->isVisible());
  h.advance(0.5);
  h.tap(b->getMusicOnButton());
  EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());
  EXPECT_TRUE(b->getMusicOffButton()->isVisible());
}

TEST_F(Buttons, ABuildWithTheMusicOffShowsTheMusicOnButtonInTheColumn) {
  boot(false);
  show();
  h.tap(b->getSetOnButton());
  h.advance(0.5);
  EXPECT_TRUE(b->getMusicOnButton()->isVisible());
  EXPECT_FALSE(b->getMusicOffButton()->isVisible());
}

TEST_F(Buttons, ADragSlidesTheButtonsSidewaysAndBack) {
  boot();
  // The resting places are read before the drag, as the slide is measured from them and must end
  // on them again.
  const Vec2 set = b->getSetPosition();
  const float moreY = b->getMoreGamesView()->getPositionY();
  b->onDropStartAction();
  h.advance(0.15);
  // After 0.15 seconds the column must still be on its way, so a jump straight to the end would
  // fail. By 0.35 seconds it has to have arrived.
  EXPECT_GT(b->getSetMenu()->getPositionX(), set.x - 320 * s);
  h.advance(0.2);
  EXPECT_NEAR(b->getSetMenu()->getPositionX(), set.x - 320 * s, 1e-3);
  // The next button's menu rests at x 0 and leaves to the right, opposite to the settings column.
  EXPECT_NEAR(b->getNextMenu()->getPositionX(), 320 * s, 1e-3);
  EXPECT_NEAR(b->getMoreGamesView()->getPositionX(), set.x - 320 * s, 1e-3);
  EXPECT_FLOAT_EQ(b->getMoreGamesView()->getPositionY(), moreY);
  b->onDropEndAction();
  h.advance(0.35);
  EXPECT_EQ(b->getSetMenu()->getPosition(), set);
  EXPECT_EQ(b->getNextMenu()->getPosition(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(b->getMoreGamesView()->getPositionX(), set.x);
}

TEST_F(Buttons, TheNextAndMapButtonsOpenTheMapAndSaveOpensTheScreenshot) {
  boot();
  // A screen switch calls hideBanner in the Java part, so the answer is set up before the tap that
  // starts one.
  h.answerVoid("hideBanner");
  show();
  h.tap(b->getNextButton());
  h.advance(2.0);  // through the loading curtain
  EXPECT_NE(dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode()), nullptr);
  EXPECT_FALSE(b->isVisible());

  // The handler is called directly because the switch has just hidden the layer, and hidden
  // buttons take no taps.
  b->onSave(b->getSaveButton());
  bool screenshot = false;
  for (Node* c : UiLayer::getInstance()->getChildren()) screenshot |= dynamic_cast<PrintScreenView*>(c) != nullptr;
  EXPECT_TRUE(screenshot);
}

TEST_F(Buttons, ShowingTheNextButtonSparklesUnlessItIsShownAlready) {
  boot();
  auto particles = [] {
    int n = 0;
    for (Node* c : EffectLayer::getInstance()->getChildren()) n += dynamic_cast<ParticleSystem*>(c) != nullptr;
    return n;
  };
  ASSERT_TRUE(b->getNextButton()->isVisible());
  // The count is compared with its value at the start, so effects already present do not matter.
  const int before = particles();
  b->setNextVisible(true);
  EXPECT_EQ(particles(), before);
  b->setNextVisible(false);
  EXPECT_FALSE(b->getNextButton()->isVisible());
  // Only the change from hidden to shown adds a particle system, which is why the button is hidden
  // first.
  b->setNextVisible(true);
  EXPECT_TRUE(b->getNextButton()->isVisible());
  EXPECT_EQ(particles(), before + 1);
}

}  // namespace

// Launch, the start-up sequence, the consent gate, background and foreground,
// and the back key.
#include <gtest/gtest.h>

#include "kvt/app/Engine.h"
#include "kvt/app/GLView.h"
#include "kvt/input/EventDispatcher.h"
#include "kvt/io/FileUtils.h"
#include "kvt/io/Settings.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/YinSiView.h"
#include "shell/AppDelegate.h"
#include "shell/ButtonLayer.h"
#include "shell/EffectLayer.h"
#include "shell/GameMain.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouLayer.h"
#include "support/game/GameHarness.h"
#include "support/game/TestViews.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {
// The division is done in float and then widened, the same way as the interval checked in
// LaunchSetsTheSurfaceAndTheFrameInterval. A plain 1.0 / 60.0 would be a slightly different
// double.
constexpr double kFrame = 1.0f / 60.0f;

// Counts direct children by their dynamic type. getUINode() returns a single node, so it could not
// reveal a second consent view left beside the current one.
int consentViewsOnMainLayer() {
  int n = 0;
  for (Node* c : MainLayer::getInstance()->getChildren())
    if (dynamic_cast<YinSiView*>(c)) ++n;
  return n;
}
}  // namespace

// Stored flags and Java answers have to be in place before boot(), because the scene is built
// during it and is inspected here without running a frame.
TEST(StartUp, SceneHoldsTheLayersInOrderThenBannerThenParticle) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  h.answerString("getBannerHeight", "50");
  ASSERT_TRUE(h.boot({Size(720, 1280)}));

  Scene* scene = GameHarness::scene();
  ASSERT_NE(scene, nullptr);
  const std::vector<Node*>& c = scene->getChildren();
  // Fatal on a mismatch, since the checks below index c[0] to c[6] directly.
  ASSERT_EQ(c.size(), 7u);
  EXPECT_EQ(c[0], MainLayer::getInstance());
  EXPECT_EQ(c[1], ButtonLayer::getInstance());
  EXPECT_EQ(c[2], UiLayer::getInstance());
  EXPECT_EQ(c[3], XinShouLayer::getInstance());
  EXPECT_EQ(c[4], EffectLayer::getInstance());
  // With equal z orders nothing but the child order ranks these nodes, which is why the indices
  // above matter.
  for (Node* n : c) EXPECT_EQ(n->getLocalZOrder(), 0);
  EXPECT_FALSE(ButtonLayer::getInstance()->isVisible());

  // The banner placeholder: hidden, hanging from the banner height (50 + 15).
  auto* banner = dynamic_cast<Sprite*>(c[5]);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->getName(), "banner_bg");
  EXPECT_FALSE(banner->isVisible());
  EXPECT_EQ(banner->getAnchorPoint(), Vec2(0.5f, 1.0f));
  // The x is half of the 720 window. With the anchor at the top middle, y is the sprite's upper
  // edge, so 65 puts that edge at the banner's top.
  EXPECT_EQ(banner->getPosition(), Vec2(360, 65));
  // Behind it a black strip as wide as the window and as tall as the banner.
  ASSERT_EQ(banner->getChildrenCount(), 1u);
  Node* strip = banner->getChildren()[0];
  EXPECT_EQ(strip->getLocalZOrder(), -1);
  EXPECT_EQ(strip->getAnchorPoint(), Vec2(0.5f, 1.0f));
  EXPECT_EQ(strip->getPosition(), Vec2(banner->getContentSize().width / 2, banner->getContentSize().height));
  // The box is in the banner sprite's own coordinates, so its top is compared with the sprite's
  // content height and not with the 65 of the scene.
  const Rect box = strip->getBoundingBox();
  EXPECT_FLOAT_EQ(box.size.width, 720);
  EXPECT_FLOAT_EQ(box.size.height, 65);
  EXPECT_FLOAT_EQ(box.getMaxY(), banner->getContentSize().height);

  auto* particle = dynamic_cast<ParticleSystem*>(c[6]);
  ASSERT_NE(particle, nullptr);
  EXPECT_EQ(particle->getFile(), GameMain::kBackgroundParticle);
  EXPECT_EQ(particle->getPosition(), Vec2(360, 640));
  // The smaller ratio wins: 720 / 680 is about 1.0588 and 1280 / 1210 about 1.0579, so at this
  // window size the height decides.
  EXPECT_FLOAT_EQ(particle->getScaleX(), std::min(720.0f / 680, 1280.0f / 1210));
}

TEST(StartUp, SearchPathsAreAppendedInOrder) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  ASSERT_TRUE(h.boot());
  const std::vector<std::string> paths = FileUtils::getInstance().getSearchPaths();
  // Three appended paths plus at least one that was there before. The check is fatal because
  // size() is unsigned, and size() - 3 would wrap around on a shorter list.
  ASSERT_GE(paths.size(), 4u);
  const std::string root = FileUtils::getInstance().getResourceRoot();
  EXPECT_EQ(paths[paths.size() - 3], root + "common/");
  EXPECT_EQ(paths[paths.size() - 2], root + "sound/");
  EXPECT_EQ(paths[paths.size() - 1], root + "particle/");
}

TEST(StartUp, LaunchSetsTheSurfaceAndTheFrameInterval) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  ASSERT_TRUE(h.boot());
  const GLContextAttrs a = Director::getGLContextAttrs();
  EXPECT_EQ(a.redBits, 8);
  EXPECT_EQ(a.greenBits, 8);
  EXPECT_EQ(a.blueBits, 8);
  EXPECT_EQ(a.alphaBits, 8);
  EXPECT_EQ(a.depthBits, 24);
  EXPECT_EQ(a.stencilBits, 8);
  EXPECT_EQ(a.multisamplingCount, 0);
  Director* d = Director::getInstance();
  ASSERT_NE(d->getOpenGLView(), nullptr);
  EXPECT_EQ(d->getOpenGLView()->getTitle(), "Kelvatrope");
  EXPECT_FALSE(d->isDisplayStats());
  // The expected value must be computed in float too: widening 1.0f / 60.0f gives a double that
  // differs from 1.0 / 60.0 by more than this comparison tolerates.
  EXPECT_DOUBLE_EQ(d->getAnimationInterval(), static_cast<double>(1.0f / 60.0f));
}

TEST(StartUp, AnExistingGLViewIsKept) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  GLView* mine = GLView::create("mine");
  // Installed ahead of boot(), so that launch finds a view already present. The pointer comparison
  // below then tells keeping it from replacing it with an equal one.
  Director::getInstance()->setOpenGLView(mine);
  ASSERT_TRUE(h.boot());
  EXPECT_EQ(Director::getInstance()->getOpenGLView(), mine);
}

TEST(ConsentGate, WithoutConsentTheViewComesAfterAFifthOfASecondAndNoLogin) {
  GameHarness h;
  h.answerVoid("onZunaLogin");
  ASSERT_TRUE(h.boot());
  // The delay of 0.2 s is 12 frames at 60 per second. This stops one frame short, at about 0.183
  // s, so the single frame below is the one that must bring the view.
  h.advance(0.2 - kFrame);
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), nullptr);
  h.frames(1);
  EXPECT_NE(dynamic_cast<YinSiView*>(MainLayer::getInstance()->getUINode()), nullptr);
  EXPECT_EQ(consentViewsOnMainLayer(), 1);
  EXPECT_FALSE(ButtonLayer::getInstance()->isVisible());
  // Leaves time for a late login request to show up before the count is read.
  h.advance(2);
  EXPECT_EQ(h.callCount("onZunaLogin"), 0u);
}

TEST(ConsentGate, WithConsentTheLoginIsAskedAtOnceAndNoViewIsBuilt) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  h.answerVoid("onZunaLogin");
  ASSERT_TRUE(h.boot());
  // Read before any frame has been run, so the request has to come from launch itself and not from
  // a scheduled callback.
  EXPECT_EQ(h.callCount("onZunaLogin"), 1u);
  EXPECT_FALSE(ButtonLayer::getInstance()->isVisible());
  // Ten times the consent delay, so a view that had been scheduled anyway would have appeared by
  // now.
  h.advance(2);
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), nullptr);
  EXPECT_EQ(consentViewsOnMainLayer(), 0);
}

TEST(Lifecycle, BackgroundStopsTheClockAndForegroundRestartsIt) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  ASSERT_TRUE(h.boot());
  auto* screen = kvt_test::RecordingView::create();
  MainLayer::getInstance()->addUINode(screen);
  Engine::enterBackground();
  EXPECT_FALSE(Director::getInstance()->isAnimating());
  // Compared exactly below: a stopped clock adds nothing, so even ten frames must leave the
  // identical double.
  const double t = Director::getInstance()->getTotalTime();
  h.frames(10);
  EXPECT_EQ(Director::getInstance()->getTotalTime(), t);
  Engine::enterForeground();
  EXPECT_TRUE(Director::getInstance()->isAnimating());
  // With consent the round trip changes nothing on screen.
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), screen);
  EXPECT_EQ(MainLayer::getInstance()->getChildrenCount(), 1u);
  h.frames(1);
  EXPECT_GT(Director::getInstance()->getTotalTime(), t);
}

TEST(Lifecycle, ForegroundBeforeTheDelayedConsentViewLeavesOnlyOne) {
  GameHarness h;
  ASSERT_TRUE(h.boot());
  // Three frames are 0.05 s, well inside the 0.2 s delay, so the consent view is still pending
  // when the app goes to the background.
  h.frames(3);
  Engine::enterBackground();
  Engine::enterForeground();
  // No frame runs after enterForeground(), so the view must have been put up by that call
  // directly.
  Node* shown = MainLayer::getInstance()->getUINode();
  ASSERT_NE(dynamic_cast<YinSiView*>(shown), nullptr);
  // Carries the clock past the moment the launch delay would have ended. The pending callback must
  // neither add a second view nor replace the one shown.
  h.advance(0.5);
  EXPECT_EQ(consentViewsOnMainLayer(), 1);
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), shown);
}

TEST(Lifecycle, ForegroundWithTheConsentViewUpKeepsThatView) {
  GameHarness h;
  ASSERT_TRUE(h.boot());
  h.advance(0.3);
  // A weak reference shows whether the view was destroyed. A raw pointer could not, as a
  // replacement might be allocated at the same address.
  WeakRef<Node> shown(MainLayer::getInstance()->getUINode());
  ASSERT_NE(dynamic_cast<YinSiView*>(shown.get()), nullptr);
  Engine::enterBackground();
  Engine::enterForeground();
  h.advance(0.5);
  EXPECT_EQ(consentViewsOnMainLayer(), 1);
  ASSERT_FALSE(shown.expired());
  EXPECT_EQ(MainLayer::getInstance()->getUINode(), shown.get());
}

TEST(Lifecycle, ForegroundWithoutConsentReplacesAnotherScreen) {
  GameHarness h;
  ASSERT_TRUE(h.boot());
  h.advance(0.3);
  // The consent view that came up during the 0.3 s is cleared first, so that the other screen is
  // the only child when the app returns.
  MainLayer::getInstance()->removeAllChildren();
  auto* other = kvt_test::RecordingView::create();
  MainLayer::getInstance()->addUINode(other);
  WeakRef<Node> gone(other);
  Engine::enterBackground();
  Engine::enterForeground();
  // Run a frame before checking, so that the replaced screen's release need not be immediate.
  h.frames(1);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(MainLayer::getInstance()->getChildrenCount(), 1u);
  EXPECT_NE(dynamic_cast<YinSiView*>(MainLayer::getInstance()->getUINode()), nullptr);
}

TEST(MainLayerTest, AddUINodeIgnoresNullAndForgetsARemovedScreen) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  ASSERT_TRUE(h.boot());
  MainLayer* main = MainLayer::getInstance();
  auto* screen = kvt_test::RecordingView::create();
  main->addUINode(screen);
  // Passed while a screen is up, so the checks show that null neither clears the current screen
  // nor adds a child.
  main->addUINode(nullptr);
  EXPECT_EQ(main->getUINode(), screen);
  EXPECT_EQ(main->getChildrenCount(), 1u);
  // Clearing the layer (a screen switch) must not leave a dangling screen.
  main->removeAllChildren();
  h.frames(1);
  EXPECT_EQ(main->getUINode(), nullptr);
}

TEST(BackKey, ReleasingItAsksForTheExitDialogOnAnyScreenAndUnderAPopup) {
  GameHarness h;
  h.storeBool("yinsi_agree", true);
  h.answerVoid("onZunaExitDialog");
  ASSERT_TRUE(h.boot());
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  d->keyPressed(KeyCode::BACK);
  // The press alone must not ask. If both halves of the key did, one tap would request the dialog
  // twice.
  EXPECT_EQ(h.callCount("onZunaExitDialog"), 0u);
  d->keyReleased(KeyCode::BACK);
  EXPECT_EQ(h.callCount("onZunaExitDialog"), 1u);

  // The popup is created to claim all input, yet the back key must still get through: the count
  // goes from 1 to 2, one request per call.
  auto* popup = kvt_test::RecordingPopup::create(kvt_test::Claim::All);
  UiLayer::getInstance()->addSUINode(popup);
  h.frames(1);
  Engine::backKey();
  EXPECT_EQ(h.callCount("onZunaExitDialog"), 2u);
  d->keyReleased(KeyCode::MENU);
  d->keyReleased(KeyCode::ESCAPE);
  EXPECT_EQ(h.callCount("onZunaExitDialog"), 2u);
}

// No answer is registered for onZunaExitDialog here, unlike in the test above. The call is still
// counted, and the consent view has to survive it.
TEST(BackKey, WorksOnTheConsentScreenWhenJavaLacksTheDialog) {
  GameHarness h;
  ASSERT_TRUE(h.boot());
  h.advance(0.3);
  Engine::backKey();
  EXPECT_EQ(h.callCount("onZunaExitDialog"), 1u);  // recorded as missing, skipped
  EXPECT_NE(dynamic_cast<YinSiView*>(MainLayer::getInstance()->getUINode()), nullptr);
}

// The video-coins popup: confirming without a loaded video does nothing; a
// watched video pays 400 coins once, 0.2 s after the popup starts to close,
// with the coin flight from "queren"; a video closed early pays nothing.
#include <gtest/gtest.h>

#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "platform/KanShiPinView.h"
#include "platform/NativeCallbacks.h"
#include "platform/RewardVideoManager.h"
#include "progression/XinXiManager.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Drives the popup inside a booted game and plays the Java side by calling NativeCallbacks
// directly. The fixture puts a fresh popup over the chapter screen; each test then reports a video
// as loaded or leaves that out, taps a button and moves the game clock. Payment is read from the
// purse, the flight from the number of sprites on the effect layer, and the popup's end from a
// weak reference.
int coinSprites() {
  int n = 0;
  for (Node* c : EffectLayer::getInstance()->getChildren()) n += dynamic_cast<Sprite*>(c) != nullptr;
  return n;
}

class VideoCoins : public ::testing::Test {
 protected:
  void SetUp() override {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", 30);
    h.storeInt("jinbi", 1000);
    h.answerVoid("showRewardVideo");
    ASSERT_TRUE(h.boot());
    // The chapter screen shows the purse, so the coins fly.
    DataManager::getInstance()->setZhangJieOpen(true);
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
    h.advance(0.6);
    popup = KanShiPinView::create();
    UiLayer::getInstance()->addSUINode(popup);
    // The raw popup pointer dangles once the popup has closed, so tests ask this weak reference
    // whether it still exists.
    weak = popup;
    h.advance(0.6);
  }
  Node* queren() { return popup->getUINode()->getChildByName("queren"); }
  int coins() { return XinXiManager::getInstance()->getJinBi(); }

  GameHarness h;
  KanShiPinView* popup = nullptr;
  WeakRef<Node> weak;
};

TEST_F(VideoCoins, ConfirmingWithoutALoadedVideoDoesNothing) {
  h.tap(queren());
  h.advance(1);
  EXPECT_EQ(h.callCount("showRewardVideo"), 0u);
  EXPECT_TRUE(weak);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(coins(), 1000);
}

TEST_F(VideoCoins, AWatchedVideoPays400CoinsOnce02sAfterTheHide) {
  NativeCallbacks::onRewardVideoSuccess();
  h.tap(queren());
  ASSERT_EQ(h.callCount("showRewardVideo"), 1u);
  EXPECT_EQ(RewardVideoManager::getInstance()->getOpenLock(), popup);
  const Vec2 from = GameHarness::windowPosition(queren());
  // Counted before the payment, because the check is on the three added sprites and not on the
  // layer's total.
  const int flying = coinSprites();

  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(coins(), 1000) << "not at once";
  // An interstitial closing behind the video reports a close again.
  NativeCallbacks::onInterstitialCloseComplete();
  // 0.15 s is still short of the 0.2 s wait; the next 0.1 s brings the clock to 0.25 s, just past
  // it.
  h.advance(0.15);
  EXPECT_EQ(coins(), 1000);
  h.advance(0.1);
  EXPECT_EQ(coins(), 1400);
  ASSERT_EQ(coinSprites(), flying + 3) << "three coins fly";
  const Node* coin = EffectLayer::getInstance()->getChildren().back();
  EXPECT_NEAR(coin->getPositionX(), from.x, 30);
  h.advance(1.5);
  EXPECT_FALSE(weak) << "the popup closed";
  EXPECT_EQ(coins(), 1400);
  // With the popup gone, a late close report must not pay a second time, so the purse stays at
  // 1400.
  NativeCallbacks::onInterstitialCloseComplete();
  h.advance(0.5);
  EXPECT_EQ(coins(), 1400);
}

TEST_F(VideoCoins, AVideoClosedEarlyPaysNothingAndCloseClosesThePopup) {
  NativeCallbacks::onRewardVideoSuccess();
  h.tap(queren());
  NativeCallbacks::onRewardVideoClose();
  h.advance(0.5);
  EXPECT_EQ(coins(), 1000);
  EXPECT_TRUE(weak);

  h.tap(popup->getUINode()->getChildByName("close"));
  h.advance(0.6);
  EXPECT_FALSE(weak);
  EXPECT_EQ(coins(), 1000);
}

}  // namespace

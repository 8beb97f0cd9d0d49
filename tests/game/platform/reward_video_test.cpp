// Rewarded videos and interstitials: the spinner, the payment by target
// (double, revive, "zidong", a lock opening), what a close may not pay, a
// Java part without videos, and the interstitial after a switch into a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kvt/audio/AudioEngine.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "level/KaiShiView.h"
#include "platform/NativeCallbacks.h"
#include "platform/RewardVideoFailView.h"
#include "platform/RewardVideoLoadingView.h"
#include "platform/RewardVideoManager.h"
#include "shell/EffectLayer.h"
#include "shell/GameRand.h"
#include "shell/ScreenManager.h"
#include "game/level/LevelFixture.h"

using namespace kvt;

namespace kvt_test {
namespace {

// Runs the rewarded-video flow against a simulated Java part: a test names a target node, asks for
// a video and then fires the NativeCallbacks that report how it ended. The target decides the
// payment when the close comes: a failure popup revives, a success popup pays coins, a "zidong"
// node serves orders and another node loses its lock. A loaded video is spent by a request that
// Java accepts, so onRewardVideoSuccess has to come before the next one can open. The manager's
// open-lock pointer links the request to the close, and the tests check when it is kept, replaced
// or cleared.
RewardVideoManager* videos() { return RewardVideoManager::getInstance(); }
Node* spinner() { return UiLayer::getInstance()->getChildByName("video_loading"); }
int coins() { return XinXiManager::getInstance()->getJinBi(); }
float musicVolume() { return AudioEngine::getInstance().getBackgroundMusicVolume(); }

// The popups made here belong to the UiLayer. The raw pointers from won() and lost() stay usable
// while the popup is on screen; a test that needs one afterwards holds it in a RefPtr.
class Videos : public LevelFixture {
 protected:
  // A level showing, a video loaded, the Java part answering.
  void openLevel(int level = 3) {
    // With this answer registered the Java call succeeds. A test that wants the call to fail opens
    // its level without openLevel().
    h.answerVoid("showRewardVideo");
    // Starting from 0 lets a later coins() be read directly as the amount paid.
    h.storeInt("jinbi", 0);
    open(level);
    NativeCallbacks::onRewardVideoSuccess();
  }
  ChengGongView* won(int levelCoins) {
    // The random source is pinned to 0 just while the popup is created, then cleared so that later
    // draws do not see the fixed value.
    GameRand::setSource([] { return 0; });
    ChengGongView* p = ChengGongView::create();
    GameRand::setSource({});
    UiLayer::getInstance()->addSUINode(p);
    p->addInfo(levelCoins);
    return p;
  }
  ShiBaiView* lost() {
    ShiBaiView* p = ShiBaiView::create();
    UiLayer::getInstance()->addSUINode(p);
    p->addInfo(0, 0);
    p->addFuHuoBtn("", true);
    return p;
  }
  void ask(Node* target) {
    // The target is named before the request, because the close callback carries no node and pays
    // whatever the manager has stored.
    videos()->setOpenLock(target);
    videos()->onRewardVideoOpen();
  }
  // A node with a video lock: a table entry and its badge.
  Node* lockedNode(const std::string& name, int tag) {
    // The entry goes in before addNodeLock(), which looks the node up in this table by name and
    // tag; with no entry there would be no badge to test.
    videos()->lockList.push_back({name, tag, false});
    Node* n = Sprite::create("common/hui.png");
    n->setName(name);
    n->setTag(tag);
    view->addChild(n);
    videos()->addNodeLock(n, 0.5f);
    return n;
  }
};

TEST_F(Videos, WithoutALoadedVideoAButtonShowsNothingAndCallsNoJava) {
  // Java would answer here, so a call count of 0 can come only from the video that was not loaded.
  h.answerVoid("showRewardVideo");
  open(3);
  ShiBaiView* p = lost();
  ask(p);
  EXPECT_EQ(spinner(), nullptr);
  EXPECT_EQ(h.callCount("showRewardVideo"), 0u);
  EXPECT_EQ(videos()->getOpenLock(), p) << "the target stays named";
}

TEST_F(Videos, TheSpinnerTurnsScaledForThePublishersSizeAndTakesEveryTouch) {
  openLevel();
  ShiBaiView* p = lost();
  h.advance(0.6);
  ASSERT_TRUE(h.tap(p->getUINode()->getChildByName("fuhuo")));
  Node* s = spinner();
  ASSERT_NE(s, nullptr);
  EXPECT_NE(dynamic_cast<RewardVideoLoadingView*>(s), nullptr);
  EXPECT_EQ(musicVolume(), 0);
  // The request has used up the loaded video, although nothing has been paid yet.
  EXPECT_FALSE(videos()->getRewardVideoSuccess());
  Node* wheel = nullptr;
  for (Node* c : s->getChildren())
    if (auto* sp = dynamic_cast<Sprite*>(c))
      if (sp->getResourceName() == "rewardvideo/video_loading.png") wheel = sp;
  ASSERT_NE(wheel, nullptr);
  // The larger of the two ratios makes the picture cover the screen: at 720 x 1280 they are
  // 720/680 = 1.06 and 1280/1024 = 1.25, which gives 1.25.
  EXPECT_FLOAT_EQ(wheel->getScale(), ScreenManager::getInstance()->getScreenBigScale(680, 1024));
  h.advance(0.5);
  EXPECT_GT(wheel->getRotation(), 0);
  // Under the spinner the popup's buttons are dead.
  h.tap(p->getUINode()->getChildByName("close"));
  // A close button that still answered would have switched to the chapter screen.
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, 0);
  EXPECT_EQ(coins(), 0);
}

TEST_F(Videos, AWatchedVideoPaysItsTargetByKind) {
  openLevel();
  // The failure popup revives the level, once; an early close only takes the
  // spinner away.
  ShiBaiView* p = lost();
  const int left = bar()->zongNum;
  ask(p);
  NativeCallbacks::onRewardVideoClose();
  EXPECT_EQ(spinner(), nullptr);
  EXPECT_EQ(popup<ShiBaiView>(), p);
  // The early close paid nothing but the video is gone, so a new one must be reported before the
  // same popup can ask again.
  NativeCallbacks::onRewardVideoSuccess();
  ask(p);
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(spinner(), nullptr);
  EXPECT_EQ(popup<ShiBaiView>(), nullptr);
  EXPECT_EQ(bar()->zongNum, left + 40);

  // The success popup doubles.
  NativeCallbacks::onRewardVideoSuccess();
  ask(won(25));
  NativeCallbacks::onRewardVideoCloseComplete();
  // The total starts at 0 and ends at 25, so the close adds the level's coins one more time; 50
  // would mean a double payment.
  EXPECT_EQ(coins(), 25);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, ZHANGJIE_SCENE);
}

TEST_F(Videos, TheZiDongTargetServesEveryOpenOrderOnlyOnALevel) {
  openLevel(3);
  // A customer seated with an open order.
  ASSERT_GE(when([&] {
              for (GuKeView* g : view->guKeList)
                if (g->getXuQiu()) return true;
              return false;
            }, 20),
            0);
  // The reference keeps the bubble readable after its order is served, when the customer may
  // already have dropped it.
  RefPtr<GuKeXuQiuView> bubble(view->guKeList.front()->getXuQiu());
  ASSERT_FALSE(bubble->xuQiuList.empty());
  Node* zidong = view->getUIChild("zidong");
  ASSERT_NE(zidong, nullptr);
  const int uses = view->ziDongNum;
  ask(zidong);
  EXPECT_NE(spinner(), nullptr);
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(view->ziDongNum, uses - 1);
  for (const XUQIU_TYPE& x : bubble->xuQiuList) EXPECT_TRUE(x.isDone);
  ASSERT_GE(uses, 2) << "a second use is left for a repeated close to spend";

  // The Java part reports the close again once the next customer orders:
  // the video has paid, nobody is served again and no use is spent.
  auto openOrder = [&]() -> GuKeXuQiuView* {
    // Finds the first bubble with an item still to serve. Customers without a bubble and bubbles
    // already finished are passed over, so the one served by the first close cannot be picked.
    for (GuKeView* g : view->guKeList)
      if (GuKeXuQiuView* b = g->getXuQiu())
        for (const XUQIU_TYPE& x : b->xuQiuList)
          if (!x.isDone) return b;
    return nullptr;
  };
  ASSERT_GE(when([&] { return openOrder() != nullptr; }, 20), 0);
  RefPtr<GuKeXuQiuView> next(openOrder());
  // The open items are counted before the repeated close and again after it; an equal count shows
  // that not even part of the order was served.
  const size_t openItems = static_cast<size_t>(
      std::count_if(next->xuQiuList.begin(), next->xuQiuList.end(), [](const XUQIU_TYPE& x) { return !x.isDone; }));
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(view->ziDongNum, uses - 1);
  EXPECT_EQ(static_cast<size_t>(std::count_if(next->xuQiuList.begin(), next->xuQiuList.end(),
                                               [](const XUQIU_TYPE& x) { return !x.isDone; })),
            openItems)
      << "served by a close already paid";

  // Off the level screen a "zidong" target pays nothing.
  RefPtr<Node> elsewhere(Node::create());
  // The name is what makes a node a "zidong" target, so a bare node is enough to reach that branch
  // away from a level.
  elsewhere->setName("zidong");
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
  UiLayer::getInstance()->addChild(elsewhere.get());
  NativeCallbacks::onRewardVideoSuccess();
  ask(elsewhere.get());
  NativeCallbacks::onRewardVideoCloseComplete();
  // Longer than the 0.2 s after which a lock opens, so a delayed effect of this close would have
  // run by now.
  h.advance(0.5);
  EXPECT_EQ(spinner(), nullptr);
}

TEST_F(Videos, AnyOtherTargetLosesItsLockAFifthOfASecondLater) {
  openLevel();
  Node* n = lockedNode("tool", 3);
  EXPECT_TRUE(videos()->getNodeIsLock(n));
  ASSERT_NE(n->getChildByName("lock_rewardvideo"), nullptr);
  ask(n);
  NativeCallbacks::onRewardVideoCloseComplete();
  // The checks at 0.1 s and at 0.3 s in total bracket the 0.2 s delay without depending on the
  // exact frame.
  h.advance(0.1);
  EXPECT_NE(n->getChildByName("lock_rewardvideo"), nullptr);
  h.advance(0.2);
  EXPECT_EQ(n->getChildByName("lock_rewardvideo"), nullptr);
  EXPECT_FALSE(videos()->getNodeIsLock(n));
  bool burst = false;
  for (Node* c : EffectLayer::getInstance()->getChildren()) burst = burst || dynamic_cast<ParticleSystem*>(c);
  EXPECT_TRUE(burst);

  // A screen switch within the 0.2 s cancels the opening.
  Node* m = lockedNode("tool", 4);
  NativeCallbacks::onRewardVideoSuccess();
  ask(m);
  NativeCallbacks::onRewardVideoCloseComplete();
  // Clearing the target stands in for the switch. The close has already started the delay, and
  // with no target left when it ends the lock stays.
  videos()->setOpenLock(nullptr);
  h.advance(0.3);
  EXPECT_TRUE(videos()->getNodeIsLock(m));

  // An empty table locks nothing and adds no badge.
  videos()->lockList.clear();
  // This node gets no parent and lives until the autorelease pool is drained, so no frame may run
  // before the last check on it.
  Node* free = Node::create();
  free->setName("tool");
  free->setTag(3);
  videos()->addNodeLock(free, 0.5f);
  EXPECT_FALSE(videos()->getNodeIsLock(free));
  EXPECT_EQ(free->getChildByName("lock_rewardvideo"), nullptr);
}

TEST_F(Videos, AnInterstitialCloseNeverPaysATarget) {
  openLevel();
  ShiBaiView* p = lost();
  ask(p);
  ASSERT_NE(spinner(), nullptr);
  // An interstitial reports through its own callback, which removes the spinner and restores the
  // music but leaves the target and its popup alone.
  NativeCallbacks::onInterstitialCloseComplete();
  EXPECT_EQ(spinner(), nullptr);
  EXPECT_EQ(musicVolume(), 1);
  EXPECT_EQ(popup<ShiBaiView>(), p) << "no revive from an interstitial";
  EXPECT_EQ(videos()->getOpenLock(), p);
}

TEST_F(Videos, ARepeatedOrLateClosePaysNothingAndTouchesNoFreedPopup) {
  openLevel();
  ChengGongView* p = won(10);
  ask(p);
  NativeCallbacks::onRewardVideoCloseComplete();
  // The first close cleared the target along with the payment, so the second finds nobody to pay.
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(coins(), 10) << "paid once";
  EXPECT_EQ(videos()->getOpenLock(), nullptr);

  // A popup gone before the close: freed, or kept but off the screen.
  build(3);
  // The paid double left for the chapter screen, so the level is built again first; bar() and the
  // revive count need one.
  ShiBaiView* gone = lost();
  const int left = bar()->zongNum;
  videos()->setOpenLock(gone);
  gone->removeFromParent();
  h.frames(1);  // the autorelease pool lets it go
  // The manager must not keep a pointer to the freed popup: the close on the next line would
  // otherwise reach into released memory.
  EXPECT_EQ(videos()->getOpenLock(), nullptr);
  NativeCallbacks::onRewardVideoCloseComplete();

  // Here the reference keeps the popup alive, so the target is still a valid node and being off
  // the screen is the one thing that can stop the revive.
  RefPtr<ShiBaiView> kept(lost());
  videos()->setOpenLock(kept.get());
  kept->removeFromParent();
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(bar()->zongNum, left) << "no revive for a popup off the screen";
}

TEST_F(Videos, TheSecondTargetReplacesTheFirst) {
  openLevel();
  ShiBaiView* first = lost();
  ChengGongView* second = won(7);
  ask(first);
  // The first request spent the video, so this one opens no other, yet it still renames the
  // target; the close of the running video therefore pays the 7 coins and leaves the failure popup
  // standing.
  ask(second);
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(coins(), 7);
  EXPECT_EQ(popup<ShiBaiView>(), first);
}

TEST_F(Videos, AJavaPartWithoutVideosLeavesNoSpinnerAndKeepsTheVideoLoaded) {
  open(3);  // no showRewardVideo in this Java part
  NativeCallbacks::onRewardVideoSuccess();
  ShiBaiView* p = lost();
  ask(p);
  // The call was tried and failed, which takes back what the request had begun: the spinner goes,
  // the music returns and the video counts as loaded for a later button.
  EXPECT_EQ(h.callCount("showRewardVideo"), 1u);
  EXPECT_EQ(spinner(), nullptr);
  EXPECT_EQ(musicVolume(), 1);
  EXPECT_TRUE(videos()->getRewardVideoSuccess());
  h.advance(0.6);
  ASSERT_TRUE(h.tap(p->getUINode()->getChildByName("close")));
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, ZHANGJIE_SCENE) << "the popup still answers";
}

TEST_F(Videos, AnInterstitialIsAskedHalfASecondAfterASwitchIntoALevel) {
  h.answerVoid("showInterstitial");
  open(3);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  h.advance(1);
  EXPECT_EQ(h.callCount("showInterstitial"), 0u) << "only a level asks";
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, true);
  // 0.45 s and then 0.55 s after the switch enclose the half second; the further 3 s show that the
  // request is not repeated.
  h.advance(0.45);
  EXPECT_EQ(h.callCount("showInterstitial"), 0u);
  h.advance(0.1);
  EXPECT_EQ(h.callCount("showInterstitial"), 1u);
  h.advance(3);
  EXPECT_EQ(h.callCount("showInterstitial"), 1u);
}

TEST_F(Videos, TheLoadingCurtainTakesTouchesAheadOfEveryPopup) {
  open(3);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  h.advance(0.1);
  // The chosen level is set before the start popup is created, so the popup has a level to show.
  GuanKaManager::getInstance()->setXuanZeGuanKa(3);
  auto* start = KaiShiView::create();
  UiLayer::getInstance()->addSUINode(start);
  h.advance(0.3);
  ASSERT_TRUE(h.tap(start->getUINode()->getChildByName("kaishi")));
  // currentScene changes when the switch begins, not when the curtain lifts, so it already names
  // the chapter screen; a live button would have moved it on.
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, ZHANGJIE_SCENE) << "the start button under the curtain is dead";
}

TEST_F(Videos, TheFailNoticeClosesOnOkOnlyAndScalesForTheGamesSize) {
  open(3);
  RewardVideoFailView* notice = RewardVideoFailView::create();
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(notice->getUINode(), nullptr);
  EXPECT_FLOAT_EQ(notice->getUINode()->getScale(), ScreenManager::getInstance()->getScreenSmallScale(680, 1210));
  UiLayer::getInstance()->addSUINode(notice);
  h.advance(0.6);
  // A point near the corner, away from the button, must leave the notice open.
  h.tap(Vec2(40, 40));
  EXPECT_EQ(popup<RewardVideoFailView>(), notice);
  ASSERT_TRUE(h.tap(notice->getUINode()->getChildByName("ok")));
  EXPECT_EQ(popup<RewardVideoFailView>(), nullptr);
}

}  // namespace
}  // namespace kvt_test

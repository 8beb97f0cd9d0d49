// Level 2 played through the harness by touches alone: opened from the
// chapter screen through its start popup, lost, revived by a watched video,
// won by serving with drags, its coins doubled by a second video; then the
// coins, the passed flag and the new frontier in the store and on the
// chapter screen.
#include <gtest/gtest.h>

#include <vector>

#include "kvt/io/Settings.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "level/ChengGongView.h"
#include "level/GuKeView.h"
#include "level/GuKeXuQiuView.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "level/GuanKaXinXiView.h"
#include "level/KaiShiView.h"
#include "level/ShiBaiView.h"
#include "platform/LoadingView.h"
#include "platform/NativeCallbacks.h"
#include "progression/ShengJiView.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/GameRand.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "game/level/TouchPlayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;

namespace kvt_test {
namespace {

template <class T>
T* screen() {
  return dynamic_cast<T*>(MainLayer::getInstance()->getUINode());
}
bool curtainUp() {
  for (Node* c : EffectLayer::getInstance()->getChildren())
    if (dynamic_cast<LoadingView*>(c)) return true;
  return false;
}
Node* button(BaseView* p, const char* name) { return p && p->getUINode() ? p->getUINode()->getChildByName(name) : nullptr; }

class LevelTwo : public TouchPlayer {
 protected:
  // Frame by frame until `done` holds; false after `limit` seconds.
  template <class F>
  bool until(F done, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (done()) return true;
      h.frames(1);
    }
    return done();
  }
  // Plays (one drag at a time) until `stop` holds; false after `limit`.
  template <class F>
  bool playUntil(F stop, double limit) {
    const double end = now() + limit;
    while (now() < end) {
      if (stop()) return true;
      if (!playStep()) h.frames(1);
    }
    return stop();
  }
};

TEST_F(LevelTwo, LostRevivedWonAndDoubled) {
  h.storeBool("yinsi_agree", true);
  h.storeInt("xinshou", 30);
  h.storeBool("guanka1_open", true);
  h.storeInt("jinbi", 100);
  h.answerVoid("showRewardVideo");
  ASSERT_TRUE(h.boot());
  DataManager::getInstance()->setZhangJieOpen(true);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  ASSERT_TRUE(until([] { return screen<ZhangJieView>() && !curtainUp(); }, 5));
  h.advance(1);

  // The chapter screen: level 2 is the frontier; its start popup opens with
  // the upgrade list on top, which the player closes.
  ASSERT_TRUE(h.tap(screen<ZhangJieView>()->getGuanKaButton(2)));
  ASSERT_NE(popup<KaiShiView>(), nullptr);
  h.advance(0.6);
  ASSERT_TRUE(h.tap(button(popup<ShengJiView>(), "close")));
  h.advance(0.6);
  ASSERT_EQ(popup<ShengJiView>(), nullptr);
  ASSERT_TRUE(h.tap(button(popup<KaiShiView>(), "kaishi")));
  ASSERT_TRUE(until([] { return screen<GuanKaView>() && !curtainUp(); }, 5));
  GuanKaView* level = screen<GuanKaView>();
  view = level;
  built = now();
  ASSERT_EQ(GuanKaManager::getInstance()->getXuanZeGuanKa(), 2);

  // Of three customers only the first is served: 20 coins are not reached,
  // lost, with a revive offered.
  GuanKaXinXiView* bar = level->guanKaXinXiView;
  ASSERT_TRUE(playUntil([&] { return bar->getJinBi() > 0; }, 60)) << "the first customer paid";
  ASSERT_TRUE(until([] { return popup<ShiBaiView>() != nullptr; }, 120));
  ASSERT_GT(bar->getJinBi(), 0);
  ASSERT_LT(bar->getJinBi(), 20);
  ShiBaiView* lost = popup<ShiBaiView>();
  EXPECT_TRUE(lost->fuHuo);
  h.advance(0.6);
  const int left = bar->zongNum;
  NativeCallbacks::onRewardVideoSuccess();
  ASSERT_TRUE(h.tap(button(lost, "fuhuo")));
  ASSERT_NE(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
  h.advance(3);
  NativeCallbacks::onRewardVideoCloseComplete();
  ASSERT_EQ(popup<ShiBaiView>(), nullptr) << "revived";
  EXPECT_EQ(bar->zongNum, left + GuanKaView::kFuHuoGuKe);

  // Two more customers, served: won. Once the last has come, chance is
  // stubbed so that the double offer shows.
  ASSERT_TRUE(playUntil(
      [&] {
        if (bar->zongNum == 0) GameRand::setSource([] { return 0; });
        return popup<ChengGongView>() || popup<ShiBaiView>();
      },
      120));
  EXPECT_GT(served, 0) << "served by drags";
  GameRand::setSource({});
  ChengGongView* won = popup<ChengGongView>();
  ASSERT_NE(won, nullptr) << "coins " << bar->getJinBi();
  const int earned = won->jinBi;
  EXPECT_GE(earned, 20);
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 100 + earned) << "paid before the popup";
  EXPECT_TRUE(Settings::getInstance().getBoolForKey("guanka2_open", false));

  // The double, by a watched video: the coins once more, then the chapter
  // screen with level 3 as the frontier.
  h.advance(0.6);
  ASSERT_TRUE(button(won, "jiabei")->isVisible());
  NativeCallbacks::onRewardVideoSuccess();
  ASSERT_TRUE(h.tap(button(won, "jiabei")));
  EXPECT_EQ(h.callCount("showRewardVideo"), 2u);
  h.advance(3);
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(XinXiManager::getInstance()->getJinBi(), 100 + 2 * earned);
  ASSERT_TRUE(until([] { return screen<ZhangJieView>() && !curtainUp(); }, 5));
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("jinbi", -1), 100 + 2 * earned);
  EXPECT_TRUE(Settings::getInstance().getBoolForKey("guanka2_open", false));
  EXPECT_FALSE(Settings::getInstance().getBoolForKey("guanka3_open", false));
  EXPECT_EQ(GuanKaManager::getInstance()->getTongGuanGuanKa().id, 3);
  ZhangJieView* chapter = screen<ZhangJieView>();
  EXPECT_EQ(chapter->getGuanKaButton(3)->getOpacity(), 255) << "the frontier is open";
  EXPECT_EQ(chapter->getGuanKaButton(4)->getOpacity(), 254) << "the level after it is locked";
}

}  // namespace
}  // namespace kvt_test

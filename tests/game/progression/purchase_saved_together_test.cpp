// Purchases and rewards are saved whole: a kill at any write of an upgrade's
// or a skin's purchase, or of a task set's claim, leaves the next start with
// all of it or none (never a level without its price, nor a reward whose set
// can be claimed again).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/io/Settings.h"
#include "progression/PiFuView.h"
#include "progression/PiFuXiangQingView.h"
#include "progression/RenWuView.h"
#include "progression/ShengJiIconView.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiView.h"
#include "progression/ShengJiXinXiView.h"
#include "progression/ZhangJieView.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"
#include "support/game/GameViews.h"
#include "support/game/KillSweep.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

using Saved = std::vector<int>;

int stored(const std::string& key, int fallback) { return Settings::getInstance().getIntegerForKey(key, fallback); }

// Every result is the state before or the state after, and the sweep ended
// with the operation done.
void expectWholeOrNothing(const std::vector<Saved>& results, const Saved& before, const Saved& after) {
  ASSERT_GE(results.size(), 3u) << "the operation should have several writes to kill";
  for (size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE("killed at write " + std::to_string(i + 1));
    EXPECT_TRUE(results[i] == before || results[i] == after) << ::testing::PrintToString(results[i]);
  }
  EXPECT_EQ(results.back(), after) << "the operation itself";
  EXPECT_EQ(results.front(), before) << "a kill at the first write saves nothing";
}

class Saving : public ::testing::Test {
 protected:
  void boot(int coins, int chapters, int passed) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", 30);
    h.storeInt("renwu_xinshou", 35);
    h.storeInt("dierzhang_xinshou", 47);
    h.storeInt("pifu_xinshou", 41);
    h.storeInt("jinbi", coins);
    h.storeInt("max_zhangjie", chapters);
    for (int id = 1; id <= passed; ++id) h.storeBool("guanka" + std::to_string(id) + "_open", true);
  }
  void start() {
    ASSERT_TRUE(h.boot());
    ASSERT_NE(kvt_test::openChapterScreen(), nullptr);
    h.advance(2.0);
  }
  GameHarness h;
};

TEST_F(Saving, AnUpgradeAndItsPriceAreSavedTogether) {
  boot(50, 1, 0);
  start();
  ShengJiView* list = ShengJiView::create();
  UiLayer::getInstance()->addSUINode(list);
  h.advance(0.8);
  ShengJiIconView* row = nullptr;
  for (const auto& icon : list->getIcons())
    if (ShengJiManager::getInstance()->shengJiList[static_cast<size_t>(icon->getIconNum())].name == "guidao_zhangjie1")
      row = static_cast<ShengJiIconView*>(icon.get());
  ASSERT_TRUE(h.tap(row));
  h.advance(0.6);
  auto* detail = kvt_test::popup<ShengJiXinXiView>();
  ASSERT_NE(detail, nullptr);
  Node* buy = detail->getUINode()->getChildByName("queding");
  const auto results = kvt_test::killAtEveryWrite([&] { h.tap(buy); }, [] {
    return Saved{stored("shengjiguidao_zhangjie1_num", 1), stored("jinbi", -1), stored("chengjiu7_num", 0),
                 stored("chengjiu9_num", 0)};
  });
  expectWholeOrNothing(results, {1, 50, 0, 0}, {2, 0, 1, 1});
}

TEST_F(Saving, ASkinLevelAndItsPriceAreSavedTogether) {
  boot(500, 2, 12);
  start();
  PiFuView* skins = PiFuView::create();
  UiLayer::getInstance()->addSUINode(skins);
  h.advance(0.6);
  Node* icon = nullptr;
  for (Node* page : skins->getUINode()->getChildByName("pifu")->getChildren())
    for (Node* c : page->getChildren())
      if (c->getName() == "pifu2" && c->getTag() == 2) icon = c->getChildByName("icon");
  ASSERT_TRUE(h.tap(icon));
  h.advance(0.6);
  PiFuXiangQingView* detail = nullptr;
  for (Node* c : skins->getChildren())
    if (auto* d = dynamic_cast<PiFuXiangQingView*>(c)) detail = d;
  ASSERT_NE(detail, nullptr);
  Node* buy = detail->getUINode()->getChildByName("goumai");
  const auto results = kvt_test::killAtEveryWrite([&] { h.tap(buy); }, [] {
    return Saved{stored("pifu2_dengji", 1), stored("pifu2_shiyong", 1), stored("jinbi", -1),
                 stored("chengjiu10_num", 0), stored("chengjiu11_num", 0)};
  });
  expectWholeOrNothing(results, {1, 1, 500, 0, 0}, {2, 2, 0, 1, 1});
}

// The claim pays the set's reward and replaces the set: saved apart, a kill
// after the payout would leave the complete set to be paid again.
TEST_F(Saving, ATaskRewardAndTheNewSetAreSavedTogether) {
  boot(100, 2, 12);
  for (auto [id, n] : {std::pair{2, 2}, {7, 10}, {14, 6}}) {
    h.storeBool("renwu" + std::to_string(id) + "_shuaxin", true);
    h.storeInt("renwu" + std::to_string(id) + "_num", n);
  }
  start();
  UiLayer::getInstance()->addSUINode(RenWuView::create());
  h.advance(0.45);  // the claim comes 0.5 s after the popup opened
  const auto results = kvt_test::killAtEveryWrite([&] { h.advance(0.1); }, [] {
    return Saved{stored("jinbi", -1), stored("chengjiu22_num", 0), stored("renwu2_num", 0),
                 stored("renwu7_num", 0), stored("renwu14_num", 0)};
  });
  expectWholeOrNothing(results, {100, 0, 2, 10, 6}, {700, 1, 0, 0, 0});
}

}  // namespace

// The chapter screen's HUD: which buttons react at each tutorial step, the
// three switches saved through SoundManager, the badges (the upgrade badge
// by getIsShengJi) and the achievement celebration.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Label.h"
#include "kvt/scene/Node.h"
#include "progression/ChengJiuManager.h"
#include "progression/ChengJiuOpenView.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiView.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

class Hud : public ::testing::Test {
 protected:
  // Everything is stored before the boot so that the managers start from it. "xinshou" at 30
  // stands past the tutorial steps, and `passed` marks levels 1 to `passed` as won. The opened
  // flag is set after the boot so that the book does not cover the pages.
  void boot(int coins = 100, int passed = 0) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", 30);
    h.storeInt("jinbi", coins);
    for (int id = 1; id <= passed; ++id) h.storeBool("guanka" + std::to_string(id) + "_open", true);
    ASSERT_TRUE(h.boot());
    DataManager::getInstance()->setZhangJieOpen(true);
  }
  // Each call builds the screen again and replaces `view` and `hud`, so buttons fetched before it
  // must be fetched again. It returns a value, so it can use only the non-fatal checks of gtest.
  ZhangJieXinXiView* show() {
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
    view = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode());
    EXPECT_NE(view, nullptr);
    hud = view ? view->xinXiView : nullptr;
    EXPECT_NE(hud, nullptr);
    // Lets the zoom-in finish, so that touch positions fit what is drawn. Tests that wait for
    // timed events must count this 0.6 s.
    h.advance(0.6);
    return hud;
  }
  // What the HUD's touch-began makes of a touch on `name`.
  bool claims(const char* name) {
    Node* n = hud->getButton(name);
    RefPtr<Touch> t(Touch::create(9, GameHarness::windowPosition(n)));
    Event e;
    const bool taken = hud->onTouchBegan(t.get(), &e);
    return taken && hud->getClickNode() == n;
  }
  // Null when the button carries no badge. The button itself must exist.
  Node* badge(const char* name) { return hud->getButton(name)->getChildByName("new_flag"); }

  GameHarness h;
  ZhangJieView* view = nullptr;
  ZhangJieXinXiView* hud = nullptr;
};

TEST_F(Hud, DuringTheTutorialOnlyTheButtonOfTheStepReacts) {
  // Five wins, so that "pifu" is not refused for want of levels and its refusals below come from
  // the tutorial step.
  boot(100, 5);
  show();
  hud->showChengJiu(true);
  hud->getButton("fanhui")->setVisible(true);  // both shown, to see which one reacts
  struct Case {
    int index;
    const char* reacts;  // null: none
  };
  const char* all[] = {"renwu", "chengjiu", "fanhui", "caidan", "shengji", "pifu", "jinbi"};
  for (const Case c : {Case{3, nullptr}, Case{7, "chengjiu"}, Case{9, "fanhui"}, Case{19, "caidan"},
                       Case{29, nullptr}}) {
    SCOPED_TRACE(c.index);
    XinShouManager::getInstance()->setXinShouIndex(c.index);
    // With a null `reacts` every name must be refused; otherwise only the equal one may be
    // claimed. At step 7 that is "chengjiu", and the other six fail.
    for (const char* name : all) EXPECT_EQ(claims(name), c.reacts && std::string(name) == c.reacts) << name;
  }
  XinShouManager::getInstance()->setXinShouIndex(30);
  hud->showChengJiu(true);
  for (const char* name : all) {
    if (std::string(name) == "fanhui") continue;
    EXPECT_TRUE(claims(name)) << name;
  }
  hud->showChengJiu(false);  // "fanhui" sits in the place of "chengjiu"
  EXPECT_TRUE(claims("fanhui"));
  // The task hint has an index of its own: at 32 it narrows the HUD to "renwu" although the main
  // tutorial stands at 30.
  XinShouManager::getInstance()->setRenWuXinShouIndex(32);
  EXPECT_TRUE(claims("renwu"));
  EXPECT_FALSE(claims("shengji"));
  // The task index leaves 32 first, so that the skin step alone decides the last two checks.
  XinShouManager::getInstance()->setRenWuXinShouIndex(33);
  XinShouManager::getInstance()->setPiFuXinShouIndex(37);
  EXPECT_TRUE(claims("pifu"));
  EXPECT_FALSE(claims("renwu"));
}

TEST_F(Hud, TheSkinButtonWaitsForLevelFour) {
  // Three wins leave level 4 still to be passed, one win short of what the button needs.
  boot(100, 3);
  show();
  EXPECT_FALSE(claims("pifu"));
  // The temporary RefPtr lives until the end of the full expression, so the touch outlasts the
  // call.
  EXPECT_FALSE(hud->onTouchBegan(RefPtr<Touch>(Touch::create(9, GameHarness::windowPosition(hud->getButton("pifu")))).get(),
                                 nullptr))
      << "falls through to the chapter view";
}

TEST_F(Hud, EachSwitchShowsItsStateAndSavesItThroughTheSoundManager) {
  boot();
  show();
  // One row per switch: the button shown while it is on, the one shown while it is off, the saved
  // key, and the SoundManager getter for the same flag.
  struct Case {
    const char* on;
    const char* off;
    const char* key;
    bool (SoundManager::*flag)() const;
  };
  const Case cases[] = {
      {"sound_on", "sound_off", "sound_flag", &SoundManager::getSoundFlag},
      {"effect_on", "effect_off", "soundeffect_flag", &SoundManager::getSoundEffectFlag},
      {"zhen_on", "zhen_off", "soundzhen_flag", &SoundManager::getSoundZhenFlag},
  };
  SoundManager* sound = SoundManager::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(hud->getButton(c.on)->isVisible());
    EXPECT_FALSE(hud->getButton(c.off)->isVisible());
    ASSERT_TRUE(h.tap(hud->getButton(c.on)));
    EXPECT_FALSE((sound->*c.flag)());
    // The fallback is the opposite of the expected value, here and in the second loop, so a key
    // that was never saved fails the check.
    EXPECT_FALSE(Settings::getInstance().getBoolForKey(c.key, true));
    EXPECT_FALSE(hud->getButton(c.on)->isVisible());
    EXPECT_TRUE(hud->getButton(c.off)->isVisible());
  }
  // A later visit shows them off; switching back on saves again.
  show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(hud->getButton(c.off)->isVisible());
    ASSERT_TRUE(h.tap(hud->getButton(c.off)));
    EXPECT_TRUE((sound->*c.flag)());
    EXPECT_TRUE(Settings::getInstance().getBoolForKey(c.key, false));
    EXPECT_TRUE(hud->getButton(c.on)->isVisible());
  }
}

TEST_F(Hud, TheUpgradeBadgeShowsWhenTheCheapestNextStepIsAffordable) {
  struct Case {
    const char* name;
    int coins;
    bool allAtMax;
    bool badge;
  };
  // 49 coins are too few and 100 are enough, so the cheapest step from level 1 costs between 50
  // and 100. In the last row 100000 coins buy nothing, because no next step is left.
  for (const Case c : {Case{"100 coins", 100, false, true}, Case{"49 coins", 49, false, false},
                       Case{"every row at its maximum", 100000, true, false}}) {
    SCOPED_TRACE(c.name);
    // Only the first round boots, as `view` is null just then; later rounds change the live
    // managers.
    if (!view) boot(c.coins);
    XinXiManager::getInstance()->setJinBi(c.coins);
    // Taken by reference, so that the levels change in the manager's own list and not in copies.
    for (SHENGJI_TYPE& r : ShengJiManager::getInstance()->shengJiList)
      r.level = c.allAtMax ? ShengJiManager::getMaxShengJi(r) : 1;
    // Shown only after the coins and levels are set, so that the HUD is built from them.
    show();
    EXPECT_EQ(badge("shengji") != nullptr, c.badge);
    auto* num = dynamic_cast<Label*>(hud->getButton("jinbi")->getChildByName("num"));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getString(), std::to_string(c.coins));
  }
}

TEST_F(Hud, TheUpgradeButtonOpensTheListAndLosesItsBadge) {
  boot();
  show();
  // Makes sure there is a badge to lose; without it the check after the tap could pass for
  // nothing.
  ASSERT_NE(badge("shengji"), nullptr);
  ASSERT_TRUE(h.tap(hud->getButton("shengji")));
  EXPECT_EQ(badge("shengji"), nullptr);
  bool list = false;
  for (Node* c : UiLayer::getInstance()->getChildren()) list = list || dynamic_cast<ShengJiView*>(c);
  EXPECT_TRUE(list);
}

TEST_F(Hud, ANewAchievementIsCelebratedOnceAndNeverAnEmptyOne) {
  boot();
  ChengJiuManager* c = ChengJiuManager::getInstance();
  // Celebrations opened since the last count; each removes itself 3 s on,
  // and is held here so that no later one can take its address.
  std::set<const Node*> seen;
  std::vector<RefPtr<Node>> keep;
  auto celebrated = [&](const LogCapture&) {
    int n = 0;
    for (Node* e : EffectLayer::getInstance()->getChildren()) {
      if (!dynamic_cast<ChengJiuOpenView*>(e) || seen.count(e)) continue;
      seen.insert(e);
      keep.emplace_back(e);
      ++n;
    }
    return n;
  };
  {
    c->setChengJiuNew(3);
    LogCapture logs;
    show();  // 0.6 s
    EXPECT_NE(badge("chengjiu"), nullptr);
    // The achievement is noted as celebrated by 0.6 s, well before the popup opens. Leaving the
    // screen in between therefore does not bring the celebration back.
    EXPECT_EQ(c->getChengJiuNewChuXian(), 3);
    h.advance(0.8);  // 1.4 s
    EXPECT_EQ(celebrated(logs), 0);
    // Reaches 1.6 s; together with the check at 1.4 s this brackets the opening at about 1.5 s.
    h.advance(0.2);
    EXPECT_EQ(celebrated(logs), 1);
  }
  {
    LogCapture logs;
    show();
    h.advance(2);
    // The new achievement and the celebrated one are both 3 now. The badge follows the first
    // alone, while the celebration needs the two to differ.
    EXPECT_NE(badge("chengjiu"), nullptr);
    EXPECT_EQ(celebrated(logs), 0) << "once per achievement";
  }
  {
    // The wall was viewed: nothing is new any more.
    c->setChengJiuNew(0);
    LogCapture logs;
    show();
    h.advance(2);
    EXPECT_EQ(badge("chengjiu"), nullptr);
    EXPECT_EQ(c->getChengJiuNewChuXian(), 3);
    EXPECT_EQ(celebrated(logs), 0);
  }
}

TEST_F(Hud, TheAchievementButtonsSwapTheWallInAndOut) {
  boot();
  show();
  ASSERT_TRUE(h.tap(hud->getButton("chengjiu")));
  // Just past the middle of the swap: the pages have given way to the wall, and the HUD's listener
  // stays off until the second half ends, so a second tap cannot start another swap.
  h.advance(1.05);
  EXPECT_FALSE(view->getUINode()->isVisible());
  EXPECT_NE(view->getChildByName("chengjiu_view"), nullptr);
  EXPECT_FALSE(hud->getButton("chengjiu")->isVisible());
  EXPECT_TRUE(hud->getButton("fanhui")->isVisible());
  EXPECT_FALSE(hud->getTouchListener()->isEnabled());
  h.advance(1.0);
  EXPECT_TRUE(hud->getTouchListener()->isEnabled());
  // Opening the wall counts as having viewed it, which clears the new achievement.
  EXPECT_EQ(ChengJiuManager::getInstance()->getChengJiuNew(), 0);
  ASSERT_TRUE(h.tap(hud->getButton("fanhui")));
  // The way back also takes two seconds, and the wall is removed, not merely hidden.
  h.advance(2.05);
  EXPECT_TRUE(view->getUINode()->isVisible());
  EXPECT_EQ(view->getChildByName("chengjiu_view"), nullptr);
  EXPECT_TRUE(hud->getButton("chengjiu")->isVisible());
  EXPECT_FALSE(hud->getButton("fanhui")->isVisible());
}

}  // namespace

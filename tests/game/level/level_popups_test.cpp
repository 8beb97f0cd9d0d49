// The level's popups: the start popup with its goal intro and tutorial
// steps, the success popup with its double offer, the failure popup with its
// consolation and revive, and the pause popup with its merge chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/audio/AudioEngine.h"
#include "kvt/input/Touch.h"
#include "kvt/time/Director.h"
#include "kvt/io/Settings.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "level/CaiManager.h"
#include "level/KaiShiView.h"
#include "level/ZanTingView.h"
#include "platform/LanguageManager.h"
#include "platform/NativeCallbacks.h"
#include "platform/RewardVideoManager.h"
#include "platform/StepEndView.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiView.h"
#include "progression/ZhangJieView.h"
#include "shell/EffectLayer.h"
#include "shell/GameRand.h"
#include "shell/ScreenManager.h"
#include "shell/XinShouLayer.h"
#include "game/level/LevelFixture.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace kvt_test {
namespace {

// Drives the level's popups through real taps, simulated time and faked video callbacks, then
// checks what they show and what they change: coins, scene, tutorial step, pause state and sound.
// A popup is either created directly and put on the UI layer with show, or reached by playing,
// where the level's end or the pause button opens it. Game state sits in singletons and stored
// settings, so tests store values before booting and choose the level before creating a popup.
// Button taps mostly follow a 0.6 second wait, which lets the opening animation finish.
std::string textOf(Node* n) {
  auto* l = dynamic_cast<Label*>(n);
  return l ? l->getString() : "<no label>";
}
std::string info(const char* key) { return LanguageManager::getInstance()->getInfo(key); }
// Looked up anew at each call, so null means that no tutorial hand is on the screen at that
// moment.
Node* quan() { return XinShouLayer::getInstance()->getChildByName("xinshou_quan"); }
int coins() { return XinXiManager::getInstance()->getJinBi(); }
int scene() { return ScreenManager::getInstance()->currentScene; }

// Offers two ways into a popup: bootOnly for popups that need no running level, and the fixture's
// open for those that read or change one. The small lookups below start at the popup's UI node,
// except the bubble, which is a direct child of the popup itself.
class Popups : public LevelFixture {
 protected:
  // Booted, the chosen level set, no level screen (the chapter screen's
  // situation when the start popup opens).
  void bootOnly(int level, int xinshou = 30) {
    // Both values are stored before the boot so that the game starts with them. The default step
    // 30 lies past steps 2, 12 and 24, at which the start popup lets just one button through, so
    // tests that use it can tap freely.
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", xinshou);
    ASSERT_TRUE(h.boot());
    XinShouManager::getInstance()->setXinShouIndex(xinshou);
    GuanKaManager::getInstance()->setXuanZeGuanKa(level);
  }
  // Returns the same popup, so creating and showing fit on one line. The wait also covers the 0.5
  // seconds after which the tutorial hand appears.
  template <class T>
  T* show(T* p) {
    UiLayer::getInstance()->addSUINode(p);
    h.advance(0.6);  // past the scale-in
    return p;
  }
  static Node* ui(BaseView* p, const std::string& path) { return GameHarness::find(p->getUINode(), path); }
  static Node* bubble(BaseView* p) { return p->getChildByName("ui_jieshao"); }
  static std::string bubbleText(BaseView* p) { return textOf(GameHarness::find(bubble(p), "jieshao/info")); }
  // A video loaded and the Java part answering showRewardVideo.
  void videoReady() {
    h.answerVoid("showRewardVideo");
    NativeCallbacks::onRewardVideoSuccess();
  }
};

// --- the start popup ----------------------------------------------------------

TEST_F(Popups, TheStartPopupShowsTheChosenLevelsLimitGoalAndCondition) {
  struct Case {
    int level;
    const char* limit;
    int limitNum;
    const char* goal;
    int goalNum;
    const char* condition;
  } cases[] = {{3, "zong_shijian", 30, "guoguan_jinbi", 40, "tiaojian_meiyou"},
               {22, "zong_shijian", 90, "guoguan_guke", 10, "tiaojian_likai"},
               {4, "zong_guke", 5, "guoguan_zan", 8, "tiaojian_meiyou"},
               {6, "zong_guke", 8, "guoguan_liaoli", 8, "tiaojian_meiyou"}};
  // One boot serves all cases: each popup takes its content from the level chosen just before it
  // is created.
  bootOnly(1);
  for (const Case& c : cases) {
    GuanKaManager::getInstance()->setXuanZeGuanKa(c.level);
    KaiShiView* p = KaiShiView::create();
    ASSERT_NE(p, nullptr);
    for (const char* name : {"zong_shijian", "zong_guke", "guoguan_zan", "guoguan_liaoli", "guoguan_guke",
                             "guoguan_jinbi", "tiaojian_likai", "tiaojian_meiyou"}) {
      // Three of the eight icons may be visible: one limit, one goal and one condition. Level 3
      // shows "zong_shijian" with 30, "guoguan_jinbi" with 40 and "tiaojian_meiyou", and the other
      // five must be hidden.
      const bool shown = name == std::string(c.limit) || name == std::string(c.goal) || name == std::string(c.condition);
      EXPECT_EQ(ui(p, name)->isVisible(), shown) << "level " << c.level << " " << name;
    }
    EXPECT_EQ(textOf(ui(p, std::string(c.limit) + "/num")), std::to_string(c.limitNum)) << c.level;
    EXPECT_EQ(textOf(ui(p, std::string(c.goal) + "/num")), std::to_string(c.goalNum)) << c.level;
  }
}

TEST_F(Popups, TheGoalBubbleOpensOnAnIconIsReplacedAndClosesElsewhere) {
  bootOnly(3);
  KaiShiView* p = show(KaiShiView::create());
  ASSERT_TRUE(h.tap(ui(p, "guoguan_jinbi")));
  ASSERT_NE(bubble(p), nullptr);
  // The bubble joins the text of the icon's key, a colon and the level's number, here the 40 coins
  // of level 3.
  EXPECT_EQ(bubbleText(p), info("jieshao6") + ": 40");
  h.advance(0.6);
  EXPECT_GT(ui(p, "guoguan_jinbi")->getScale(), 0);
  EXPECT_GT(GameHarness::find(bubble(p), "jieshao")->getScale(), 0.5f) << "grown to the screen's fit";

  ASSERT_TRUE(h.tap(ui(p, "zong_shijian")));
  EXPECT_EQ(bubbleText(p), info("jieshao1") + ": 30");
  int bubbles = 0;
  // Counting the children by name is needed because a lookup by name gives one node and would not
  // reveal a second bubble.
  for (Node* c : p->getChildren()) bubbles += c->getName() == "ui_jieshao";
  EXPECT_EQ(bubbles, 1) << "replaced, not stacked";

  ASSERT_TRUE(h.tap(ui(p, "tiaojian_meiyou")));
  EXPECT_EQ(bubbleText(p), info("jieshao12")) << "a condition shows its text alone";

  h.tap(ui(p, "t_info"));  // an empty spot of the panel
  EXPECT_EQ(bubble(p), nullptr);

  // A hidden icon is never hit: with the limit icon hidden its place is empty.
  ASSERT_TRUE(h.tap(ui(p, "guoguan_jinbi")));
  // The tap goes to the hidden icon's position rather than to the node. It must act like a tap on
  // an empty spot, closing the open bubble and opening none.
  ui(p, "zong_shijian")->setVisible(false);
  h.tap(GameHarness::windowPosition(ui(p, "zong_shijian")));
  EXPECT_EQ(bubble(p), nullptr) << "neither limit icon is shown";

  // The start button works with a bubble open.
  ASSERT_TRUE(h.tap(ui(p, "guoguan_jinbi")));
  ASSERT_TRUE(h.tap(ui(p, "kaishi")));
  EXPECT_EQ(scene(), GUANKA_SCENE);
}

// Each limit and goal icon opens its own text with its number.
TEST_F(Popups, EveryIconsBubbleNamesItsKeyAndNumber) {
  struct Case {
    int level;
    const char* icon;
    const char* key;
    int num;
  } cases[] = {{4, "zong_guke", "jieshao2", 5}, {4, "guoguan_zan", "jieshao3", 8}, {6, "guoguan_liaoli", "jieshao4", 8},
               {22, "guoguan_guke", "jieshao5", 10}, {22, "tiaojian_likai", "jieshao11", -1}};
  // Without this, the lesson on level 22 would swallow the taps on its icons until the condition
  // is tapped. It must be stored before the boot.
  h.storeInt("tiaojian_xinshou", 44);  // the condition lesson is over
  bootOnly(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    // Clears the previous case's popup, which would otherwise still lie on the layer when the next
    // one is tapped.
    UiLayer::getInstance()->removeAllChildren();
    GuanKaManager::getInstance()->setXuanZeGuanKa(c.level);
    KaiShiView* p = show(KaiShiView::create());
    ASSERT_TRUE(h.tap(ui(p, c.icon)));
    // A number of -1 marks a condition, whose bubble shows the text without colon or number.
    EXPECT_EQ(bubbleText(p), c.num < 0 ? info(c.key) : info(c.key) + ": " + std::to_string(c.num));
  }
}

TEST_F(Popups, TheStartPopupsCloseHidesIt) {
  bootOnly(3);
  KaiShiView* p = show(KaiShiView::create());
  ASSERT_TRUE(h.tap(ui(p, "close")));
  h.advance(0.6);
  EXPECT_EQ(popup<KaiShiView>(), nullptr);
  EXPECT_NE(scene(), GUANKA_SCENE);
}

// A tutorial step that admits one button: the step before the tap, that button, the step after it,
// and the scene the tap leads to. A scene of 0 means that the tap opens the upgrade list instead.
struct StepCase {
  int index;
  const char* button;
  int after;
  int scene;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << "step " << c.index; }

class StartSteps : public Popups, public ::testing::WithParamInterface<StepCase> {};

// The hand has to point at the step's button. The other two are tapped first and must leave popup,
// step and scene alone; then the right button must advance the step, remove the hand and do its
// usual work.
TEST_P(StartSteps, LetOnlyTheirButtonThroughAndMoveOn) {
  const StepCase& c = GetParam();
  bootOnly(3, c.index);
  KaiShiView* p = show(KaiShiView::create());
  ASSERT_NE(quan(), nullptr) << "the hand comes 0.5 s after the popup";
  EXPECT_NEAR(quan()->getPositionX(), GameHarness::windowPosition(ui(p, c.button)).x, 2);
  for (const char* other : {"kaishi", "shengji", "close"}) {
    if (other == std::string(c.button)) continue;
    ASSERT_TRUE(h.tap(ui(p, other)));
  }
  // A popup needs up to 0.6 seconds to close, so checking at once would miss a "close" that
  // wrongly got through.
  h.advance(0.6);
  EXPECT_EQ(popup<KaiShiView>(), p) << "the other buttons do nothing";
  EXPECT_EQ(popup<ShengJiView>(), nullptr);
  EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), c.index);
  EXPECT_NE(scene(), GUANKA_SCENE);

  ASSERT_TRUE(h.tap(ui(p, c.button)));
  EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), c.after);
  EXPECT_EQ(quan(), nullptr);
  if (c.scene) EXPECT_EQ(scene(), c.scene);
  else EXPECT_NE(popup<ShengJiView>(), nullptr) << "the upgrade list opens";
}

INSTANTIATE_TEST_SUITE_P(Tutorial, StartSteps,
                         ::testing::Values(StepCase{2, "kaishi", 3, GUANKA_SCENE}, StepCase{12, "kaishi", 13, GUANKA_SCENE},
                                           StepCase{24, "shengji", 25, 0}));

// The lesson has its own counter, apart from the main tutorial step. Showing the popup moves it
// from 42 to 43, and tapping the condition moves it to 44, after which the start button works
// again.
TEST_F(Popups, OnLevel22TheConditionLessonWaitsForATapOnTheCondition) {
  h.storeInt("tiaojian_xinshou", 42);
  bootOnly(22);
  XinShouManager* x = XinShouManager::getInstance();
  ASSERT_EQ(x->getTiaoJianXinShouIndex(), 42);
  KaiShiView* p = show(KaiShiView::create());
  EXPECT_EQ(x->getTiaoJianXinShouIndex(), 43);
  ASSERT_NE(quan(), nullptr);

  ASSERT_TRUE(h.tap(ui(p, "kaishi")));
  ASSERT_TRUE(h.tap(ui(p, "guoguan_guke")));
  EXPECT_NE(scene(), GUANKA_SCENE) << "every other tap is ignored";
  EXPECT_EQ(bubble(p), nullptr);

  ASSERT_TRUE(h.tap(ui(p, "tiaojian_likai")));
  EXPECT_EQ(x->getTiaoJianXinShouIndex(), 44);
  // The step has to reach the settings as well as the manager, or the lesson would come back after
  // a restart. The default of -1 keeps a missing entry from passing.
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("tiaojian_xinshou", -1), 44);
  EXPECT_EQ(quan(), nullptr);
  EXPECT_EQ(bubbleText(p), info("jieshao11"));
  ASSERT_TRUE(h.tap(ui(p, "kaishi")));
  EXPECT_EQ(scene(), GUANKA_SCENE);
}

// The start and failure popups light their upgrade button while an upgrade
// can be bought; the start popup's tap on it puts the light out.
TEST_F(Popups, TheUpgradeButtonGlowsWhileAnUpgradeCanBeBought) {
  struct Case {
    int purse;
    bool glow;
  } cases[] = {{0, false}, {100000, true}};
  bootOnly(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purse);
    UiLayer::getInstance()->removeAllChildren();
    XinXiManager::getInstance()->setJinBi(c.purse);
    // Makes sure the purse really decides whether an upgrade can be bought, so that a failure
    // further down points at the popups and not at the prices.
    ASSERT_EQ(ShengJiManager::getInstance()->getIsShengJi(), c.glow);
    // This popup is only created, never put on the layer, so the light must already be there after
    // creation.
    ShiBaiView* lost = ShiBaiView::create();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(ui(lost, "shengji/new_flag") != nullptr, c.glow) << "failure popup";
    KaiShiView* start = show(KaiShiView::create());
    EXPECT_EQ(ui(start, "shengji/new_flag") != nullptr, c.glow) << "start popup";
    ASSERT_TRUE(h.tap(ui(start, "shengji")));
    // The light goes out on the tap itself, although nothing has been bought yet and the purse is
    // unchanged.
    EXPECT_EQ(ui(start, "shengji/new_flag"), nullptr);
    EXPECT_NE(popup<ShengJiView>(), nullptr);
  }
}

// --- the success popup --------------------------------------------------------

TEST_F(Popups, AWinPaysAndRecordsTheLevelBeforeItsPopupOpens) {
  // The purse starts at 100 and the level brings 55, so 155 proves that the win was added to the
  // stored coins. The offer's label shows twice the level's coins, 110.
  h.storeInt("jinbi", 100);
  open(2);
  bar()->setJinBi(55);
  // Raising the count to its maximum meets the goal, so the end of the level called next is a win.
  // The popup is expected at once, whereas the failure tests wait for theirs.
  bar()->guoGuanNum = bar()->guoGuanMax;
  view->addZhiZuoJieShu();
  ChengGongView* p = popup<ChengGongView>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(coins(), 155);
  EXPECT_TRUE(Settings::getInstance().getBoolForKey("guanka2_open", false));
  EXPECT_EQ(textOf(ui(p, "jinbi")), "55");
  EXPECT_EQ(textOf(ui(p, "jiabei/num")), "110");
  EXPECT_TRUE(view->isPaused()) << "the level freezes under the popup";
  EXPECT_TRUE(played("hecai.mp3"));
  EXPECT_TRUE(played("guankajieshu.mp3"));
  // The fireworks: three bursts from the middle of the top edge.
  int bursts = 0;
  for (Node* c : EffectLayer::getInstance()->getChildren())
    if (auto* ps = dynamic_cast<ParticleSystem*>(c))
      if (ps->getFile().find("particle/jieshu/") != std::string::npos) {
        ++bursts;
        EXPECT_FLOAT_EQ(ps->getPositionX(), 360);
        EXPECT_FLOAT_EQ(ps->getPositionY(), 1280);
      }
  EXPECT_EQ(bursts, 3);
}

// The offer appears when the draw is a multiple of four and the level is at least 2: draws 0, 8
// and 12 offer it, 1 and 7 do not, and level 1 stays without it even at 0 and 4. Without the
// offer, "jixu" moves to height 222.
TEST_F(Popups, TheDoubleOfferComesFromLevelTwoOneTimeInFour) {
  struct Case {
    int level;
    int draw;
    bool offered;
  } cases[] = {{1, 0, false}, {1, 4, false}, {2, 0, true}, {2, 8, true}, {2, 1, false}, {2, 7, false}, {30, 12, true}};
  bootOnly(1);
  for (const Case& c : cases) {
    GuanKaManager::getInstance()->setXuanZeGuanKa(c.level);
    // The draw is copied into the function, which replaces the random source for the whole
    // program. The source is therefore reset after the loop.
    GameRand::setSource([d = c.draw] { return d; });
    ChengGongView* p = ChengGongView::create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ui(p, "jiabei")->isVisible(), c.offered) << "level " << c.level << " draw " << c.draw;
    if (!c.offered) EXPECT_FLOAT_EQ(ui(p, "jixu")->getPositionY(), 222);
  }
  GameRand::setSource({});
}

// The light behind the reward turns half a turn a second, then starts
// again from 0: 90 degrees at 0.5 s, 180 at 1 s, 270 at 1.5 s, back near 0
// after 2 s.
TEST_F(Popups, TheLightBehindTheRewardTurnsOnceEveryTwoSeconds) {
  bootOnly(2);
  ChengGongView* p = ChengGongView::create();
  ASSERT_NE(p, nullptr);
  // Added directly rather than with show, whose 0.6 second wait would turn the light before the
  // clock is read.
  UiLayer::getInstance()->addSUINode(p);
  Node* guang = ui(p, "guang");
  ASSERT_NE(guang, nullptr);
  const double t0 = Director::getInstance()->getTotalTime();
  // Advances to a time counted from the start, not by a fixed step. The time already passed is
  // subtracted, so rounding to whole frames does not add up from case to case.
  auto at = [&](double s) {
    h.advance(s - (Director::getInstance()->getTotalTime() - t0));
    return guang->getRotation();
  };
  struct Case {
    double time;
    // The angle is 180 degrees times the seconds, less full turns: 2.25 s gives 405, which is 45,
    // and 4.5 s gives 810, which is 90. The tolerance of 4 degrees allows for about 0.02 s of
    // turning.
    float degrees;
  } cases[] = {{0.5, 90}, {1.0, 180}, {1.5, 270}, {2.25, 45}, {3.0, 180}, {4.5, 90}};
  for (const Case& c : cases) EXPECT_NEAR(at(c.time), c.degrees, 4) << c.time << " s";
}

TEST_F(Popups, ContinueGoesToTheChapterScreenAndTheOfferIsThenDead) {
  open(2);
  videoReady();
  // A draw of 0 on level 2 makes the offer appear, and a video is ready, so the later tap on it
  // can fail only because the popup has already acted.
  GameRand::setSource([] { return 0; });
  ChengGongView* p = show(ChengGongView::create());
  // With no coins earned both labels must read "0", not stay empty or keep the scene file's text.
  p->addInfo(0);
  EXPECT_EQ(textOf(ui(p, "jinbi")), "0");
  EXPECT_EQ(textOf(ui(p, "jiabei/num")), "0");
  ASSERT_TRUE(h.tap(ui(p, "jixu")));
  EXPECT_EQ(scene(), ZHANGJIE_SCENE);
  h.tap(ui(p, "jiabei"));
  EXPECT_EQ(h.callCount("showRewardVideo"), 0u) << "the popup has acted";
  h.advance(2);
  EXPECT_NE(dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode()), nullptr);
  GameRand::setSource({});
}

// Two attempts on one popup. The first video is closed early: the loading sign goes, nothing is
// paid and the popup stays usable. The second is watched to the end, which pays the 30 coins and
// leaves for the chapter screen.
TEST_F(Popups, AWatchedVideoDoublesTheCoinsOnceAndAnEarlyCloseLeavesThePopup) {
  h.storeInt("jinbi", 0);
  open(2);
  videoReady();
  GameRand::setSource([] { return 0; });
  ChengGongView* p = show(ChengGongView::create());
  p->addInfo(30);
  ASSERT_TRUE(h.tap(ui(p, "jiabei")));
  EXPECT_EQ(h.callCount("showRewardVideo"), 1u);
  ASSERT_NE(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
  NativeCallbacks::onRewardVideoClose();  // closed early
  EXPECT_EQ(UiLayer::getInstance()->getChildByName("video_loading"), nullptr);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(popup<ChengGongView>(), p);
  EXPECT_NE(scene(), ZHANGJIE_SCENE);

  // Reports another loaded video, so that the second tap has one to show.
  NativeCallbacks::onRewardVideoSuccess();
  ASSERT_TRUE(h.tap(ui(p, "jiabei")));
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(coins(), 30) << "the level's coins once more";
  EXPECT_EQ(scene(), ZHANGJIE_SCENE);
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(coins(), 30) << "a repeated close pays nothing";
  GameRand::setSource({});
}

// --- the failure popup --------------------------------------------------------

struct LossCase {
  // The coins earned in the lost level, the consolation expected for them, the button tapped
  // first, and the scene that button leads to.
  int levelCoins;
  int paid;
  const char* button;
  int scene;
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.levelCoins << " coins, " << c.button; }

class Consolation : public Popups, public ::testing::WithParamInterface<LossCase> {};

// The payment is a tenth rounded down, but never below 1: 35 gives 3, 29 gives 2, 19 gives 1, and
// 5 and 0 also give 1. With a purse starting at 0, the balance equals the payment.
TEST_P(Consolation, IsATenthAtLeastOnePaidOnceOnReplayOrClose) {
  const LossCase& c = GetParam();
  h.storeInt("jinbi", 0);
  open(3);
  ScreenManager::getInstance()->currentScene = GUANKA_SCENE;  // as the switch into it leaves it
  bar()->setJinBi(c.levelCoins);
  view->addZhiZuoJieShu();
  // The failure popup comes some time after the level ends, so the test waits up to 3 seconds for
  // it. A negative result means that it never came.
  ASSERT_GE(when([] { return popup<ShiBaiView>() != nullptr; }, 3), 0);
  ShiBaiView* p = popup<ShiBaiView>();
  h.advance(0.6);
  ASSERT_TRUE(h.tap(ui(p, c.button)));
  // Further taps on either button must neither pay again nor change the scene chosen by the first
  // one. Their results are ignored, since nothing has to be hit any more.
  for (const char* again : {"chongwan", "close", "chongwan"}) h.tap(ui(p, again));
  EXPECT_EQ(coins(), c.paid);
  EXPECT_EQ(scene(), c.scene);
  // The failure is noted for the chapter screen only when the player leaves; a replay must not set
  // it.
  EXPECT_EQ(DataManager::getInstance()->getGuanKaShiBai(), c.scene == ZHANGJIE_SCENE);
  h.advance(3);
  if (c.scene == GUANKA_SCENE) EXPECT_NE(GuanKaView::getRunning(), nullptr) << "the level is built again";
  EXPECT_EQ(coins(), c.paid);
  // The payment must also be in the stored settings, not just in the running game.
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("jinbi", -1), c.paid);
}

INSTANTIATE_TEST_SUITE_P(Loss, Consolation,
                         ::testing::Values(LossCase{35, 3, "chongwan", GUANKA_SCENE}, LossCase{35, 3, "close", ZHANGJIE_SCENE},
                                           LossCase{20, 2, "chongwan", GUANKA_SCENE}, LossCase{29, 2, "close", ZHANGJIE_SCENE},
                                           LossCase{19, 1, "close", ZHANGJIE_SCENE}, LossCase{5, 1, "chongwan", GUANKA_SCENE},
                                           LossCase{0, 1, "close", ZHANGJIE_SCENE}));

// Two fingers, one on "chongwan" and one on "close", lifted in the same
// frame: the popup acts on one of them and pays once.
TEST_F(Popups, TwoFingersOnReplayAndCloseLiftedTogetherPayOnce) {
  h.storeInt("jinbi", 0);
  open(3);
  ScreenManager::getInstance()->currentScene = GUANKA_SCENE;
  bar()->setJinBi(35);
  view->addZhiZuoJieShu();
  ASSERT_GE(when([] { return popup<ShiBaiView>() != nullptr; }, 3), 0);
  ShiBaiView* p = popup<ShiBaiView>();
  h.advance(0.6);
  const Vec2 replay = GameHarness::windowPosition(ui(p, "chongwan"));
  const Vec2 leave = GameHarness::windowPosition(ui(p, "close"));
  h.touchDown(1, replay);
  h.touchDown(2, leave);
  // No time passes between the two lifts, so the second reaches the popup before any closing
  // animation can run. Paying for both would give 6 coins instead of 3.
  h.touchUp(1, replay);
  h.touchUp(2, leave);
  EXPECT_EQ(coins(), 3);
  h.advance(3);
  EXPECT_EQ(coins(), 3);
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("jinbi", -1), 3);
}

// A revive is offered only if no condition was broken and it is still allowed. Level 3 uses the
// file without "tiaojian" and level 22 the one with it, whatever the reason for the loss.
TEST_F(Popups, NoReviveAfterABrokenConditionOrAfterARevive) {
  struct Case {
    int level;
    const char* reason;
    bool canRevive;
    bool offered;
    bool conditionFile;  // "kvt_csb/shibai2.csb", with the node "tiaojian"
  } cases[] = {{3, "", true, true, false},
               {3, "", false, false, false},
               {22, "tiaojian_likai", true, false, true},
               {22, "", true, true, true}};
  bootOnly(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GuanKaManager::getInstance()->setXuanZeGuanKa(c.level);
    ShiBaiView* p = ShiBaiView::create();
    ASSERT_NE(p, nullptr);
    p->addInfo(4, 0);
    p->addFuHuoBtn(c.reason, c.canRevive);
    EXPECT_EQ(ui(p, "tiaojian") != nullptr, c.conditionFile);
    EXPECT_EQ(ui(p, "fuhuo")->isVisible(), c.offered) << c.reason;
    // The two outer buttons depend on the offer: they stand at 130 and 550 with the revive button
    // shown between them, and at 212 and 463 without it.
    EXPECT_FLOAT_EQ(ui(p, "chongwan")->getPositionX(), c.offered ? 130 : 212);
    EXPECT_FLOAT_EQ(ui(p, "shengji")->getPositionX(), c.offered ? 550 : 463);
    // The cross marks the broken condition only, just right of the first
    // child of the UI node's child named after it, at half its height.
    Node* row = p->getUINode()->getChildByName("tiaojian_likai");
    int crosses = 0;
    // On level 3 the row may be missing, which counts as no cross and matches the expected 0.
    if (row && !row->getChildren().empty()) {
      Node* marked = row->getChildren()[0];
      for (Node* n : marked->getChildren()) {
        auto* s = dynamic_cast<Sprite*>(n);
        // The marked node may have other children, so a cross is recognised by its image.
        if (!s || s->getResourceName() != "PNG/zhuye/shibai_2/X.png") continue;
        ++crosses;
        EXPECT_FLOAT_EQ(s->getPositionX(), marked->getContentSize().width + s->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(s->getPositionY(), marked->getContentSize().height / 2);
      }
    }
    EXPECT_EQ(crosses, std::string(c.reason) == "tiaojian_likai" ? 1 : 0);
    if (c.level == 22) EXPECT_TRUE(ui(p, "tiaojian/tiaojian_likai")->isVisible());
  }
}

// "mubiao" holds the goal and "huode" what was reached, each showing just the level's kind. Here
// 12 of 40 coins make the level a loss, and the two bubbles use different texts, "jieshao10" for
// the reached amount and "jieshao6" for the goal.
TEST_F(Popups, TheFailurePopupShowsTheGoalBesideWhatWasReached) {
  open(3);
  bar()->setJinBi(12);
  bar()->guoGuanNum = 12;
  view->addZhiZuoJieShu();
  ASSERT_GE(when([] { return popup<ShiBaiView>() != nullptr; }, 3), 0);
  ShiBaiView* p = popup<ShiBaiView>();
  h.advance(0.6);
  EXPECT_TRUE(ui(p, "mubiao/guoguan_jinbi")->isVisible());
  EXPECT_FALSE(ui(p, "mubiao/guoguan_guke")->isVisible());
  EXPECT_EQ(textOf(ui(p, "mubiao/guoguan_jinbi/num")), "40");
  EXPECT_TRUE(ui(p, "huode/huode_jinbi")->isVisible());
  EXPECT_EQ(textOf(ui(p, "huode/huode_jinbi/num")), "12");
  ASSERT_TRUE(h.tap(ui(p, "huode/huode_jinbi")));
  EXPECT_EQ(bubbleText(p), info("jieshao10") + ": 12");
  ASSERT_TRUE(h.tap(ui(p, "mubiao/guoguan_jinbi")));
  EXPECT_EQ(bubbleText(p), info("jieshao6") + ": 40");
  EXPECT_TRUE(view->isPaused());
}

TEST_F(Popups, AReviveAddsFortySecondsAndTheLevelDecidesAgainFortySecondsLater) {
  open(3);  // 30 seconds, 40 coins
  videoReady();
  // The level runs out by itself here: its 30 seconds plus the delay of the popup fit within the
  // 40 allowed.
  ASSERT_GE(when([] { return popup<ShiBaiView>() != nullptr; }, 40), 0);
  ShiBaiView* p = popup<ShiBaiView>();
  h.advance(0.6);
  // Read before the tap, so the 40 seconds are measured against what was really left, whatever
  // that is.
  const int left = bar()->zongNum;
  ASSERT_TRUE(h.tap(ui(p, "fuhuo")));
  EXPECT_EQ(h.callCount("showRewardVideo"), 1u);
  h.advance(3);  // the video plays; the popup waits
  EXPECT_EQ(popup<ShiBaiView>(), p);
  // Only the callback for a fully watched video revives: the popup goes, the time is added, and
  // the level is neither ended nor paused any more.
  NativeCallbacks::onRewardVideoCloseComplete();
  EXPECT_EQ(popup<ShiBaiView>(), nullptr);
  EXPECT_EQ(bar()->zongNum, left + 40);
  EXPECT_FALSE(view->getIsEnd());
  EXPECT_FALSE(view->isPaused());
  const double revived = since();
  const double decided = when([&] { return view->getIsEnd(); }, 60);
  ASSERT_GE(decided, 0);
  // Both moments come from the level's clock, and the margin of 1.5 seconds covers the steps in
  // which the countdown and the wait proceed.
  EXPECT_NEAR(decided - revived, 40, 1.5);
  ASSERT_GE(when([] { return popup<ShiBaiView>() != nullptr; }, 3), 0);
  EXPECT_FALSE(popup<ShiBaiView>()->fuHuo) << "one revive per visit";
  EXPECT_FALSE(ui(popup<ShiBaiView>(), "fuhuo")->isVisible());
}

// --- the pause popup ----------------------------------------------------------

// The dish id a slot shows, 0 for a grey placeholder.
struct Slot {
  bool grey;
  std::string image;
};
// Reads the popup's rows and slots in child order, so the indexes match those of the chains. It
// also checks on the way that each slot is visible and that a grey one hides its dish icon and its
// arrow, if it has one.
std::vector<std::vector<Slot>> slots(ZanTingView* p) {
  std::vector<std::vector<Slot>> rows;
  for (Node* row : GameHarness::find(p->getUINode(), "icon")->getChildren()) {
    rows.emplace_back();
    for (Node* s : row->getChildren()) {
      auto* sprite = dynamic_cast<Sprite*>(s);
      auto* icon = dynamic_cast<Sprite*>(s->getChildByName("icon"));
      EXPECT_TRUE(s->isVisible());
      const bool grey = sprite->getResourceName() == "PNG/zhuye/zanting/hui.png";
      if (grey) {
        EXPECT_FALSE(icon->isVisible());
        if (Node* arrow = s->getChildByName("jiantou")) EXPECT_FALSE(arrow->isVisible());
      }
      rows.back().push_back({grey, grey ? "" : icon->getResourceName()});
    }
  }
  return rows;
}

// Consecutive ids form one chain: 1, 2, 3 and 10, 11 give two rows, while 21 and 23 stay apart
// because 22 is missing. An id such as 125 between 21 and 22 does not break their chain, and 120,
// 121, 122 and 125 get no row of their own.
TEST_F(Popups, ThePausePopupShowsTheLevelsMergeChainsInRows) {
  struct Case {
    std::vector<int32_t> row;
    std::vector<std::vector<int32_t>> chains;
  } cases[] = {{{1, 2, 3, 10, 11, 122, 120}, {{1, 2, 3}, {10, 11}}}, {{21, 23}, {{21}, {23}}},
               {{20, 21, 125, 22, 121}, {{20, 21, 22}}}};
  open(3);
  CaiManager* cai = CaiManager::getInstance();
  for (const Case& c : cases) {
    std::vector<CAI_DINGDAN_GAILV_STYLE> row;
    for (int32_t id : c.row) {
      CAI_DINGDAN_GAILV_STYLE e;
      e.caiId = id;
      e.gaiLv = 10;
      row.push_back(e);
    }
    // The list counts from 0, so entry 2 belongs to level 3, opened above. It has to be replaced
    // before the popup is created, which reads it then.
    cai->dingDanGaiLvList[2] = row;
    EXPECT_EQ(ZanTingView::getChains(c.row), c.chains);
    ZanTingView* p = ZanTingView::create();
    ASSERT_NE(p, nullptr);
    const auto shown = slots(p);
    ASSERT_EQ(shown.size(), 4u);
    for (size_t r = 0; r < shown.size(); ++r)
      for (size_t s = 0; s < shown[r].size(); ++s) {
        // A slot shows a dish only if its row has a chain and that chain is long enough. With the
        // chain 10, 11 the second row has two dishes, and the rest of its slots are grey.
        const bool dish = r < c.chains.size() && s < c.chains[r].size();
        EXPECT_EQ(shown[r][s].grey, !dish) << "row " << r << " slot " << s;
        if (dish) EXPECT_EQ(shown[r][s].image, cai->getCaiImage(c.chains[r][s]));
      }
  }
}

TEST_F(Popups, PauseFreezesTheLevelAndContinueResumesItAfterTheCloseAnimation) {
  open(3);
  until(2);
  ASSERT_TRUE(h.tap(bar()->getUINode()->getChildByName("zanting")));
  ZanTingView* p = popup<ZanTingView>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(view->isPaused());
  const int left = bar()->zongNum;
  h.advance(5);
  EXPECT_EQ(bar()->zongNum, left) << "the countdown stops";
  ASSERT_TRUE(h.tap(ui(p, "jixu")));
  // Halfway through the closing animation the level must still stand still; it resumes when the
  // popup is gone, another 0.3 seconds later.
  h.advance(0.3);
  EXPECT_TRUE(view->isPaused()) << "still closing";
  h.advance(0.3);
  EXPECT_EQ(popup<ZanTingView>(), nullptr);
  EXPECT_FALSE(view->isPaused());
  h.advance(2);
  EXPECT_LT(bar()->zongNum, left);
}

// The pause popup pauses the sound effects that are playing and resumes
// them on "jixu"; giving up stops them.
TEST_F(Popups, PausePausesTheEffectsContinueResumesThemGivingUpStopsThem) {
  open(3);
  until(2);
  AudioEngine& audio = AudioEngine::getInstance();
  // A looping effect cannot end by itself during the test, so each state read from its handle is
  // the work of the popup.
  const unsigned loop = audio.playEffect("lizilingling.mp3", true);
  ASSERT_TRUE(h.tap(bar()->getUINode()->getChildByName("zanting")));
  ZanTingView* p = popup<ZanTingView>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(audio.getEffectState(loop), AudioState::Paused);
  h.advance(0.6);
  ASSERT_TRUE(h.tap(ui(p, "jixu")));
  // The sound comes back with the tap itself, while the level waits for the popup to finish
  // closing.
  EXPECT_EQ(audio.getEffectState(loop), AudioState::Playing);
  h.advance(0.6);
  ASSERT_EQ(popup<ZanTingView>(), nullptr);

  // The same loop is paused a second time, which shows that giving up also stops an effect that is
  // paused at that moment.
  ASSERT_TRUE(h.tap(bar()->getUINode()->getChildByName("zanting")));
  p = popup<ZanTingView>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(audio.getEffectState(loop), AudioState::Paused);
  h.advance(0.6);
  ASSERT_TRUE(h.tap(ui(p, "fangqi")));
  EXPECT_EQ(audio.getEffectState(loop), AudioState::Stopped);
}

// The purse stays at 10 although the level had brought 50 coins: giving up pays neither those nor
// the consolation of a lost level.
TEST_F(Popups, GiveUpGoesToTheChapterScreenWithoutReward) {
  h.storeInt("jinbi", 10);
  open(3);
  bar()->setJinBi(50);
  ZanTingView* p = show(ZanTingView::create());
  ASSERT_TRUE(h.tap(ui(p, "fangqi")));
  EXPECT_EQ(scene(), ZHANGJIE_SCENE);
  h.advance(2);
  EXPECT_EQ(coins(), 10);
  EXPECT_NE(dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode()), nullptr);
}

TEST_F(Popups, ThePauseLessonRunsFifteenSixteenSeventeen) {
  open(3, 14);
  until(2);
  // The HUD's pause button moves the tutorial to 15 and opens the popup.
  ASSERT_TRUE(h.tap(bar()->getUINode()->getChildByName("zanting")));
  EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), 15);
  ZanTingView* p = popup<ZanTingView>();
  ASSERT_NE(p, nullptr);
  // Step 16 comes about 2 seconds after the popup opens: at 1.9 it is still 15, and 0.2 later it
  // has moved on and the hand points at "jixu".
  h.advance(1.9);
  EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), 15);
  h.advance(0.2);
  EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), 16);
  ASSERT_NE(quan(), nullptr);
  EXPECT_NEAR(quan()->getPositionX(), GameHarness::windowPosition(ui(p, "jixu")).x, 2);
  ASSERT_TRUE(h.tap(ui(p, "fangqi")));
  EXPECT_NE(scene(), ZHANGJIE_SCENE) << "giving up is closed during the lesson";
  ASSERT_TRUE(h.tap(ui(p, "jixu")));
  // The step moves on with the tap, before the popup has closed.
  EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), 17);
  h.advance(0.6);
  EXPECT_EQ(popup<ZanTingView>(), nullptr);
  EXPECT_FALSE(view->isPaused());
}

// Touches are handed straight to the popup, and the node it picks shows whether a button is open.
// Steps 12 and 17 refuse both buttons and 18 accepts both.
TEST_F(Popups, ThePausePopupsButtonsWaitForTheirTutorialStep) {
  struct Case {
    int index;
    bool jixu;
    bool fangqi;
  } cases[] = {{12, false, false}, {17, false, false}, {18, true, true}};
  open(3);
  for (const Case& c : cases) {
    XinShouManager::getInstance()->setXinShouIndex(c.index);
    ZanTingView* p = ZanTingView::create();
    // The position hits the button at each of these steps, so a refused touch is due to the
    // tutorial step and not to a miss.
    EXPECT_EQ(p->getIsClickNode(ui(p, "jixu"), GameHarness::windowPosition(ui(p, "jixu"))), true);
    Touch* t = Touch::create(1, GameHarness::windowPosition(ui(p, "jixu")));
    p->onTouchBegan(t, nullptr);
    EXPECT_EQ(p->getClickNode() != nullptr, c.jixu) << c.index;
    t = Touch::create(1, GameHarness::windowPosition(ui(p, "fangqi")));
    p->onTouchBegan(t, nullptr);
    EXPECT_EQ(p->getClickNode() != nullptr, c.fangqi) << c.index;
  }
}

}  // namespace
}  // namespace kvt_test

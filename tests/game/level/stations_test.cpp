// The sauce, soup and drink stations by their upgrades, the soup pot's
// cooking and the cups' refills (one timer per cup, also after a revive),
// and the automatic-serving button: its entrance, its dimming, the video
// request, the reward and its guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/level/TouchPlayer.h"
#include "kvt/render/Sprite.h"
#include "platform/RewardVideoManager.h"
#include "progression/ShengJiManager.h"
#include "shell/SoundManager.h"

using namespace kvt;
using kvt_test::TouchPlayer;

namespace {

// Writes the level into the shared manager, so it must run before build(): the tests set the row
// first and then check the stations that build() lays out. A name that matches no row changes
// nothing and raises no error.
void setShengJi(const std::string& name, int level) {
  for (SHENGJI_TYPE& row : ShengJiManager::getInstance()->shengJiList)
    if (row.name == name) row.level = level;
}

// Gives an empty string for a null node or one that is not a Sprite, so a wrong lookup shows up as
// a failed name comparison instead of a crash.
std::string image(Node* n) {
  auto* s = dynamic_cast<Sprite*>(n);
  return s ? s->getResourceName() : "";
}

class Stations : public TouchPlayer {
 public:
  // Returns a copy of the child list, but the pointers are still the view's own nodes. The tests
  // ask for them again after each build().
  std::vector<Node*> kids(const char* name) const { return view->getUIChild(name)->getChildren(); }
  // Counts by the visible flag, not by opacity: an empty bowl at opacity 0 still counts as shown,
  // while a place the upgrade has not opened is hidden.
  int shownCount(const char* name) const {
    int n = 0;
    for (Node* c : kids(name)) n += c->isVisible() ? 1 : 0;
    return n;
  }
  // Looks for the exact file name in the manager's list of running loops, so it tells whether a
  // loop is still registered, not whether it was ever played.
  static bool looping(const std::string& file) {
    for (const LOOPEFFECT& l : SoundManager::getInstance()->getLoopEffects())
      if (l.name == file) return true;
    return false;
  }
  // The lessons of the stations were seen before.
  static void lessonsSeen() {
    // These values lie just past the hints: the lesson test below puts the drink index at 55 and
    // the soup index at 52 to bring a hint up, and following it moves them to 56 and 53. Without
    // this call a pending hint could swallow the first touch of a test.
    XinShouManager* xs = XinShouManager::getInstance();
    xs->setYinLiaoXinShouIndex(56);
    xs->setZhuTangXinShouIndex(53);
    xs->setJieMoJiangXinShouIndex(59);
  }
  Node* zidong() const { return view->getUIChild("zidong"); }
};

TEST_F(Stations, EachStationHasTheCountAndPicturesOfItsUpgradeLevel) {
  open(31);
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE("upgrade level " + std::to_string(level));
    // All four rows go to the same level before the build, so one number n is enough to name the
    // expected pictures and counts.
    for (const char* row : {"weizengtang", "yinliao", "jiemojiang", "shalajiang"}) setShengJi(row, level);
    build(31);
    const std::string n = std::to_string(level);
    const std::string dir = "PNG/guanqia/zhangjie_4/";
    EXPECT_EQ(image(view->getUIChild("tangguo")), dir + "tangguo_" + n + ".png");
    EXPECT_EQ(image(view->getUIChild("jiemojiang")), dir + "jiemojiang_" + n + ".png");
    EXPECT_EQ(image(view->getUIChild("shalajiang")), dir + "shalajiang_" + n + ".png");
    EXPECT_EQ(shownCount("tang"), level);
    EXPECT_EQ(shownCount("yinliao"), level);
    // Hidden bowls are checked for their pictures too; the opacity rule is checked on the visible
    // ones. The soup is the first child of its bowl, so the child order matters here.
    for (Node* bowl : kids("tang")) {
      EXPECT_EQ(image(bowl), dir + "tangwan_" + n + ".png");
      EXPECT_EQ(image(bowl->getChildren()[0]), dir + "wanzhongtang_" + n + ".png");
      if (bowl->isVisible()) {
        EXPECT_EQ(bowl->getOpacity(), 0) << "bowls start empty";
      }
    }
    for (Node* cup : kids("yinliao")) {
      EXPECT_EQ(image(cup), dir + "yinliao_" + n + ".png");
      if (cup->isVisible()) {
        EXPECT_EQ(cup->getOpacity(), 255) << "cups start full";
      }
    }
  }
  // The salad sauce bottle depends on the level number as well as on its upgrade: 14 hides it and
  // 15 is the first of the two to show it.
  build(14);
  EXPECT_FALSE(view->getUIChild("shalajiang")->isVisible());
  build(15);
  EXPECT_TRUE(view->getUIChild("shalajiang")->isVisible());
}

TEST_F(Stations, ATappedPotCooksEveryEmptyBowlAndIgnoresTapsWhileItCooks) {
  open(31);
  setShengJi("weizengtang", 2);  // two bowls, 3 s
  build(31);
  lessonsSeen();
  until(1.5);
  Node* pot = view->getUIChild("tangguo");
  std::vector<Node*> bowls = kids("tang");
  h.tap(at(pot));
  // Opacity doubles as the pot's state: 254 means cooking and 255 means idle. The eye can't see
  // the difference, but code that fades the pot would disturb it.
  EXPECT_EQ(pot->getOpacity(), 254);
  EXPECT_TRUE(view->getUIChild("par_tangguo")->isVisible());
  EXPECT_TRUE(looping("PNG/guanqia/zhutang.mp3"));
  const double start = since();
  h.advance(1);
  h.tap(at(pot));  // cooking: nothing more
  // A single running action shows that the second tap neither restarted the cooking nor stacked
  // another timer on the pot.
  EXPECT_EQ(pot->getNumberOfRunningActions(), 1u);
  // when() gives a time on the same clock as since(), so the start is subtracted to get the
  // duration. The second tap came 1 s in; had it restarted the cooking, the result would be about
  // 4 s instead of 3.
  const double full = when([&] { return bowls[0]->getOpacity() == 255; }, 5) - start;
  EXPECT_NEAR(full, 3.0, 0.05);
  EXPECT_EQ(bowls[1]->getOpacity(), 255);
  EXPECT_EQ(pot->getOpacity(), 255);
  EXPECT_FALSE(view->getUIChild("par_tangguo")->isVisible());
  EXPECT_FALSE(looping("PNG/guanqia/zhutang.mp3"));

  h.tap(at(pot));  // no empty bowl
  EXPECT_EQ(pot->getOpacity(), 255);

  // Setting the opacity to 0 stands for a serve, because a bowl's opacity is what says full or
  // empty.
  bowls[0]->setOpacity(0);  // served
  h.tap(at(pot));
  h.advance(1);
  bowls[1]->setOpacity(0);  // served while it cooks
  // That makes 3.1 s since the tap, just past the 3 s of cooking. The second bowl was empty for
  // only 2.1 s, so it is the pot's end that fills it, not a timer of its own.
  h.advance(2.1);
  EXPECT_EQ(bowls[0]->getOpacity(), 255);
  EXPECT_EQ(bowls[1]->getOpacity(), 255) << "emptied during the cooking, filled at its end";
}

// Runs the same refill in two chapters: the time comes from the upgrade and stays 2 s, while the
// icon's size changes with the level.
TEST_F(Stations, AServedCupRefillsOnItsOwnTimerWithItsChaptersIcon) {
  struct Case {
    int level;
    float icon;
  } cases[] = {{31, 0.25f}, {41, 0.15f}};
  open(31);
  setShengJi("yinliao", 3);  // three cups, 2 s
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    build(c.level);
    lessonsSeen();
    ASSERT_EQ(shownCount("yinliao"), 3);
    until(1.5);
    Node* cup = kids("yinliao")[1];
    // The cup is emptied first and then handed to addJiaYinLiao(), which starts its refill. The
    // middle cup is used, so an icon looked up by the wrong tag would not go unnoticed.
    cup->setOpacity(0);
    view->addJiaYinLiao(cup);
    Node* icon = view->getUIChild("yinliao_jindu")->getChildByTag(cup->getTag());
    float largest = 0;
    const double start = since();
    // The condition also records the icon's largest scale each time it is checked, so the peak is
    // caught even if the icon has shrunk or gone by the time the cup is full.
    const double full = when(
        [&] {
          largest = std::max(largest, icon->getScale());
          return cup->getOpacity() == 255;
        },
        4);
    EXPECT_NEAR(full - start, 2.0, 0.05);
    EXPECT_NEAR(largest, c.icon, 0.001f);
  }
}

TEST_F(Stations, TheReviveRestartsOnlyCupsWithNoRefillPending) {
  open(31);
  setShengJi("yinliao", 2);  // 3 s
  build(31);
  lessonsSeen();
  until(1.5);
  std::vector<Node*> cups = kids("yinliao");
  // Timeline from the serve at 0 s: the revive comes at 1 s, the first cup is full at 3 s and the
  // second at 4 s. The checks at 3.1 s and 4.1 s fall just after each end, so a restarted first
  // timer would fail the earlier one.
  cups[0]->setOpacity(0);
  view->addJiaYinLiao(cups[0]);  // pending
  h.advance(1);
  cups[1]->setOpacity(0);        // empty, no refill (stopped by the loss)
  view->addFuHuo();
  EXPECT_EQ(cups[0]->getNumberOfRunningActions(), 1u) << "one timer per cup";
  EXPECT_EQ(cups[1]->getNumberOfRunningActions(), 1u);
  h.advance(2.1);
  EXPECT_EQ(cups[0]->getOpacity(), 255) << "on its first timer, 3 s after the serve";
  EXPECT_EQ(cups[1]->getOpacity(), 0);
  h.advance(1.0);
  EXPECT_EQ(cups[1]->getOpacity(), 255);
}

TEST_F(Stations, SaucesGoOnlyOnAPlainDishAndTheBottleStaysOnItsStand) {
  open(31);
  lessonsSeen();
  until(1.5);
  Node* bottle = view->getUIChild("jiemojiang");
  // Looks the dish up afresh on each call, so a dish replaced in its slot is not read through an
  // old pointer. Gives null if the slot holds no CaiView under that name.
  auto dishOf = [&](int i) {
    return dynamic_cast<CaiView*>(view->getUIChild("cai")->getChildren()[static_cast<size_t>(i)]->getChildByName("cai"));
  };
  h.touchDown(1, at(bottle));
  h.frames(1);
  ASSERT_NE(dragImage(), nullptr);
  EXPECT_TRUE(bottle->isVisible()) << "the bottle stays while its image is dragged";
  // Released on its own stand, so this drag serves nothing; the half second lets it finish before
  // the next one starts.
  h.touchUp(1, at(bottle));
  h.advance(0.5);
  ASSERT_TRUE(dragTo(bottle, dishOf(0)));
  EXPECT_EQ(dishOf(0)->getJiangStyle(), 120);
  ASSERT_NE(dishOf(0)->getChildByName("jiang"), nullptr);
  EXPECT_EQ(dishOf(0)->getChildByName("jiang")->getPosition(), Vec2(23, 26));
  // dragTo() is true although the drop changes nothing: it reports that the drag took place, not
  // that the target accepted it. The sauce style therefore has to be checked separately.
  ASSERT_TRUE(dragTo(view->getUIChild("shalajiang"), dishOf(0)));
  EXPECT_EQ(dishOf(0)->getJiangStyle(), 120) << "a dish keeps its first sauce";
  dishOf(1)->clearCai();
  ASSERT_TRUE(dragTo(bottle, dishOf(1)));
  EXPECT_EQ(dishOf(1)->getJiangStyle(), 0) << "no sauce on an empty slot";
}

// --- automatic serving --------------------------------------------------------

TEST_F(Stations, TheButtonJumpsIn10SecondsAfterTheBuildWithItsUsesAndGlow) {
  open(31);
  ZhengJieManager::getInstance()->setCurrentZhangJie(4);  // the chapter shown: three uses
  build(31);
  lessonsSeen();
  ASSERT_EQ(view->ziDongNum, 3);
  Node* b = zidong();
  const Vec2 rest = view->ziDongPos;
  EXPECT_FALSE(b->isVisible());
  // The clock starts again with build(), so the time returned here is already the delay since the
  // build.
  const double shown = when([&] { return b->isVisible(); }, 12);
  EXPECT_NEAR(shown, 10.0, 0.05);
  EXPECT_EQ(image(b->getChildByName("pao")->getChildByName("shu")), "PNG/ui/3.png");
  // The jump in is over by now; at 10.6 s the button is still on its way, as a later test relies
  // on.
  until(11.3);
  EXPECT_EQ(b->getPosition(), rest);
  // The glow is a child of the UI node, not of the button, so hiding the button does not hide it.
  // It has to be removed on its own, which is checked after the use below.
  EXPECT_NE(view->getUINode()->getChildByName("guang"), nullptr);
  EXPECT_EQ(b->getLocalZOrder(), 2);
  h.advance(1);
  EXPECT_LT(b->getScale(), 1.0f) << "pulsing between 0.55 and 0.7";

  // Used: away, and back 10 s later with one use less.
  view->addAuToShangCai();
  EXPECT_FALSE(b->isVisible());
  EXPECT_EQ(view->getUINode()->getChildByName("guang"), nullptr);
  const double back = when([&] { return b->isVisible(); }, 12);
  // The use happened at 11.3 + 1 = 12.3 s on this clock, so the button is expected again near 22.3
  // s.
  EXPECT_NEAR(back - 12.3, 10.0, 0.1);
  EXPECT_EQ(image(b->getChildByName("pao")->getChildByName("shu")), "PNG/ui/2.png");

  build(31);
  view->ziDongNum = 0;
  // Asks for the entrance directly with no use left; 12 s is longer than the 10 s delay, so a
  // button that was still scheduled would be visible by then.
  view->addAuToShangCai_Fei();
  h.advance(12);
  EXPECT_FALSE(zidong()->isVisible()) << "no use left";
}

TEST_F(Stations, TheButtonStaysAwayDuringTheTutorial) {
  open(1, 29);
  h.advance(12);
  EXPECT_FALSE(zidong()->isVisible());
}

// A use in mid-jump must not make the button take its momentary position as its place. It is used
// at 10.6 s, returns at about 20.6 s and has landed by 22 s.
TEST_F(Stations, AUseDuringTheJumpInLeavesTheButtonAtItsRestPlace) {
  open(31);
  lessonsSeen();
  const Vec2 rest = view->ziDongPos;
  until(10.6);  // mid-jump
  ASSERT_TRUE(zidong()->isVisible());
  ASSERT_NE(zidong()->getPosition(), rest);
  view->addAuToShangCai();
  until(22);
  EXPECT_TRUE(zidong()->isVisible());
  EXPECT_EQ(zidong()->getPosition(), rest);
}

TEST_F(Stations, ADimmedButtonOnlySoundsAndABrightOneAsksForTheVideo) {
  open(31);
  lessonsSeen();
  until(11.5);
  Node* b = zidong();
  RewardVideoManager* rv = RewardVideoManager::getInstance();
  rv->setRewardVideoSuccess(false);
  // The button follows the video's availability with a short delay, so the test waits 0.6 s after
  // each change before it looks.
  h.advance(0.6);
  // As with the pot, 254 marks a state rather than a visible fade: the button is dimmed by its
  // other picture, and a tap on it then makes a sound and asks for nothing.
  EXPECT_EQ(b->getOpacity(), 254);
  EXPECT_EQ(image(b), "PNG/ui/anywh.png");
  h.tap(at(b));
  EXPECT_EQ(rv->getOpenLock(), nullptr);
  EXPECT_EQ(h.callCount("showRewardVideo"), 0u);
  EXPECT_TRUE(played("doudou.mp3"));

  rv->setRewardVideoSuccess(true);
  h.advance(0.6);
  EXPECT_EQ(b->getOpacity(), 255);
  EXPECT_EQ(image(b), "PNG/ui/anyw.png");
  h.tap(at(b));
  // The lock holds the node that asked for the video, and its name tells which button that was.
  // Renaming the node would break this link.
  EXPECT_EQ(rv->getOpenLock(), b);
  EXPECT_EQ(b->getName(), "zidong");
  EXPECT_EQ(h.callCount("showRewardVideo"), 1u);
}

TEST_F(Stations, OneUseCompletesEverySeatedOrderAndSkipsTheCustomerWalkingIn) {
  open(31);
  lessonsSeen();
  until(14);
  // guKeList holds the two seated customers, while customer(3) already exists but has no order
  // bubble yet. The use has to cope with that null bubble.
  ASSERT_EQ(view->guKeList.size(), 2u);
  ASSERT_NE(customer(3), nullptr);
  ASSERT_EQ(customer(3)->getXuQiu(), nullptr) << "still walking in";
  // Bubbles and item counts are taken before the use, so the checks after it compare with the
  // orders as they stood.
  std::vector<GuKeXuQiuView*> bubbles;
  std::vector<size_t> items;
  for (GuKeView* g : view->guKeList) {
    bubbles.push_back(g->getXuQiu());
    items.push_back(g->getXuQiu()->xuQiuList.size());
  }
  const int served = bar()->guoGuanNum, uses = view->ziDongNum;
  view->addAuToShangCai();
  EXPECT_EQ(view->ziDongNum, uses - 1);
  for (size_t k = 0; k < bubbles.size(); ++k) {
    for (const XUQIU_TYPE& i : bubbles[k]->xuQiuList) EXPECT_TRUE(i.isDone);
    // Seats count from 1 and the list from 0, so bubble 0 belongs to plate 1. The visible children
    // of a plate are the items served on it, and their number must equal the size of the order.
    int onPlate = 0;
    for (Node* s : view->getPanZi(static_cast<int>(k) + 1)->getChildren()) onPlate += s->isVisible() ? 1 : 0;
    EXPECT_EQ(static_cast<size_t>(onPlate), items[k]) << "seat " << k + 1;
  }
  EXPECT_GE(bar()->guoGuanNum, served) << "likes counted";
  // By now the third customer has sat down and ordered. Its open items show that a use acts once,
  // on the orders present at that moment, and does not linger.
  h.advance(3);
  ASSERT_NE(customer(3)->getXuQiu(), nullptr);
  for (const XUQIU_TYPE& i : customer(3)->getXuQiu()->xuQiuList) EXPECT_FALSE(i.isDone) << "the newcomer is untouched";
}

TEST_F(Stations, TheRewardIsPaidOnlyOnAnUndecidedLevelWithAUseLeft) {
  open(31);
  lessonsSeen();
  until(8);
  ASSERT_EQ(view->guKeList.size(), 1u);
  GuKeXuQiuView* b = view->guKeList[0]->getXuQiu();
  // The two guards are tried one at a time: first no use on an open level, then two uses on a
  // decided one. In both cases the count must stay as it was, so it can't drop below zero and a
  // refused use costs nothing.
  view->ziDongNum = 0;
  view->addAuToShangCai();
  EXPECT_EQ(view->ziDongNum, 0);
  EXPECT_FALSE(b->xuQiuList[0].isDone);
  view->ziDongNum = 2;
  view->setIsEnd(true);  // decided
  view->addAuToShangCai();
  EXPECT_EQ(view->ziDongNum, 2);
  EXPECT_FALSE(b->xuQiuList[0].isDone);
}

// --- drags, popups and the decision ---------------------------------------------

TEST_F(Stations, APopupCancelsADragAndTheDropIsIgnored) {
  struct Case {
    const char* what;
    bool cup;  // the level's own drag, else a counter dish
  } cases[] = {{"a counter dish", false}, {"a drink cup", true}};
  open(31);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(31);
    lessonsSeen();
    until(1.5);
    auto* dish = dynamic_cast<CaiView*>(view->getUIChild("cai")->getChildren()[0]->getChildByName("cai"));
    Node* from = c.cup ? kids("yinliao")[0] : static_cast<Node*>(dish);
    const int before = dish->getCaiStyle();
    h.touchDown(1, at(from));
    h.touchMove(1, at(from) + Vec2(40, 40));
    h.frames(1);
    ASSERT_NE(dragImage(), nullptr);
    ASSERT_FALSE(from->isVisible());
    view->onPause(true);  // a popup opens
    EXPECT_EQ(dragImage(), nullptr) << "the image goes at once";
    EXPECT_TRUE(from->isVisible()) << "the source shows again";
    // The bin is the telling target: a drop that still counted would throw the dish away and leave
    // its style at 0. The same finger goes on moving after the popup, as a real one would.
    const Vec2 bin = at(view->getUIChild("lajitong"));
    h.touchMove(1, bin);
    h.touchUp(1, bin);
    EXPECT_EQ(dish->getCaiStyle(), before);
    EXPECT_EQ(from->getOpacity(), 255);
    EXPECT_EQ(view->getUIChild("lajitong")->getChildren().size(), 0u);
    // While paused no new drag starts.
    h.touchDown(1, at(from));
    EXPECT_EQ(dragImage(), nullptr);
    h.touchUp(1, at(from));
    view->onResume();
    // The same move that was ignored a moment ago now empties the slot, which shows that
    // onResume() lifts the block and that the bin was a valid target all along.
    ASSERT_TRUE(dragTo(at(dish), bin));
    EXPECT_EQ(dish->getCaiStyle(), 0) << "after the popup, drops count again";
  }
}

TEST_F(Stations, ADecidedLevelIgnoresDropsAndTouches) {
  struct Case {
    const char* what;
    bool cup;  // a drink cup, else a counter dish
  } cases[] = {{"a drink cup", true}, {"a counter dish", false}};
  open(31);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build(31);
    lessonsSeen();
    until(8);
    ASSERT_EQ(view->guKeList.size(), 1u);
    GuKeXuQiuView* b = view->guKeList[0]->getXuQiu();
    auto* dish = dynamic_cast<CaiView*>(view->getUIChild("cai")->getChildren()[0]->getChildByName("cai"));
    const int dishId = dish->getCaiStyle();
    Node* cup = kids("yinliao")[0];
    Node* from = c.cup ? cup : static_cast<Node*>(dish);
    // The order is replaced by exactly the item being dragged, 125 for the drink or the dish's own
    // style. The customer would take it on an open level, so the decision is what refuses the
    // drop.
    b->xuQiuList = {{c.cup ? 125 : dishId, false, 0}};
    h.advance(0.3);
    h.touchDown(1, at(from));
    h.touchMove(1, at(view->getPanZi(1)));
    h.frames(1);
    ASSERT_NE(dragImage(), nullptr);
    // Unlike a popup, the decision does not remove the drag image at once: it is still there to be
    // measured and released below.
    view->setIsEnd(true);  // decided while it is dragged
    Node* image = dragImage();
    // The offset is 30% of the image's drawn size, so the content size is multiplied by the scale:
    // an image of 100 by 80 at scale 0.5 gives (15, -12) from the plate.
    const Vec2 release = at(view->getPanZi(1)) + Vec2(0.3f * image->getContentSize().width * image->getScaleX(),
                                                      -0.3f * image->getContentSize().height * image->getScaleY());
    h.touchMove(1, release);
    h.touchUp(1, release);
    EXPECT_FALSE(b->xuQiuList[0].isDone) << "the drop is ignored";
    EXPECT_EQ(cup->getOpacity(), 255);
    EXPECT_EQ(dish->getCaiStyle(), dishId) << "the dish stays on the counter";
    EXPECT_EQ(view->getUIChild("cai")->getChildren()[0]->getOpacity(), 255) << "its slot is not emptied";
    for (Node* slot : view->getPanZi(1)->getChildren()) EXPECT_FALSE(slot->isVisible()) << "nothing on the plate";
    h.advance(0.5);
    EXPECT_TRUE(from->isVisible());
    // The bowls start empty after a build, so this tap would turn the pot to 254 on an open level.
    Node* pot = view->getUIChild("tangguo");
    h.tap(at(pot));
    EXPECT_EQ(pot->getOpacity(), 255) << "the pot takes no tap";
    h.touchDown(1, at(from));
    EXPECT_EQ(dragImage(), nullptr) << "no drag starts";
    h.touchUp(1, at(from));
  }
}

}  // namespace

namespace {

// The station lessons hold the level's touches until they are followed.
TEST_F(Stations, TheStationLessonsTakeTheFirstTouches) {
  open(31);
  XinShouManager* xs = XinShouManager::getInstance();
  lessonsSeen();
  // Set after lessonsSeen(), so the drink lesson alone is pending, and before the wait, so that
  // the hint has time to show.
  xs->setYinLiaoXinShouIndex(55);  // the drink hint shows
  until(1.5);
  Node* cup = kids("yinliao")[0];
  h.touchDown(1, at(cup));
  EXPECT_EQ(dragImage(), nullptr) << "the first touch only closes the hint";
  h.touchUp(1, at(cup));
  EXPECT_EQ(xs->getYinLiaoXinShouIndex(), 56);
  // The same cup can be dragged on the second touch; the target is just a point 80 above it, as
  // only the start of the drag matters.
  ASSERT_TRUE(dragTo(at(cup), at(cup) + Vec2(0, 80)));

  xs->setZhuTangXinShouIndex(52);  // the soup hint: only the pot
  h.touchDown(1, at(cup));
  EXPECT_EQ(dragImage(), nullptr);
  h.touchUp(1, at(cup));
  Node* pot = view->getUIChild("tangguo");
  // The pot's tap does two things at once: it starts the cooking and moves the soup lesson from 52
  // to 53. Other than the drink hint, this one is not closed by a touch elsewhere.
  h.tap(at(pot));
  EXPECT_EQ(pot->getOpacity(), 254) << "cooking";
  EXPECT_EQ(xs->getZhuTangXinShouIndex(), 53);
}

TEST_F(Stations, TheMergeLessonEndsWithTheFirstMerge) {
  // The second argument is the tutorial index to start from: 17 is the merge step, and the merge
  // must move it to 18.
  open(2, 17);
  until(1.5);
  auto dishOf = [&](int i) {
    return dynamic_cast<CaiView*>(view->getUIChild("cai")->getChildren()[static_cast<size_t>(i)]->getChildByName("cai"));
  };
  view->getUINode()->pauseActionsAndTimers();  // the lesson holds the counter
  // The first dish is dropped on the third, and the target becomes style 2. The drag has to work
  // although the UI node's actions and timers are paused.
  ASSERT_TRUE(dragTo(at(dishOf(0)), at(dishOf(2))));
  EXPECT_EQ(dishOf(2)->getCaiStyle(), 2);
  EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), 18);
}

}  // namespace

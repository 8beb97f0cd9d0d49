// The chapter screen: the level buttons' states, taps on open and locked
// levels, page turns (refused while one runs), the automatic turn to a newly
// opened chapter, the overlay and the all-cleared popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kvt/audio/AudioEngine.h"
#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "level/GuanKaManager.h"
#include "level/KaiShiView.h"
#include "progression/ShengJiView.h"
#include "progression/ZhangJieOpenView.h"
#include "progression/ZhangJieTongGuanView.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhengJieManager.h"
#include "shell/DataManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Compares the whole file name and counts the records since the last AudioEngine reset. show()
// resets them, so sounds played while entering the screen are not counted.
int effectCount(const std::string& file) {
  const auto& effects = AudioEngine::getInstance().getEffects();
  return static_cast<int>(
      std::count_if(effects.begin(), effects.end(), [&](const EffectRecord& e) { return e.file == file; }));
}

// The fallback -1 is no page number, so a key that was never written cannot pass for a saved page.
int savedPage() { return Settings::getInstance().getIntegerForKey("current_zhangjie", -1); }

// A null node or one that is not a Sprite gives "", so a missing picture shows up as a failed
// comparison instead of a crash.
std::string textureOf(Node* n) {
  auto* s = dynamic_cast<Sprite*>(n);
  return s ? s->getResourceName() : "";
}

// The lock is recognised by its picture, and only among the direct children. Null means the button
// carries no lock.
Node* lockOf(Node* button) {
  for (Node* c : button->getChildren())
    if (textureOf(c) == "PNG/zhuye/caidan/suo.png") return c;
  return nullptr;
}

// Booted past consent with the tutorial done (unless told otherwise) and the
// book already opened this run.
class Chapter : public ::testing::Test {
 protected:
  // Marks levels 1 to `passed` as won, which makes level passed + 1 the frontier: boot(3) leaves 4
  // open and 5 locked. Everything is stored before h.boot(), so the game starts from these values.
  void boot(int passed = 0, int xinShou = 30) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", xinShou);
    for (int id = 1; id <= passed; ++id) h.storeBool("guanka" + std::to_string(id) + "_open", true);
    // Ten levels make a chapter: 10 passed gives 2, 21 gives 3, 49 gives 5. With 50 the sum would
    // be 6, hence the cap at the last chapter. Below 10 the key stays unset.
    if (passed >= 10) h.storeInt("max_zhangjie", std::min(5, passed / 10 + 1));
    ASSERT_TRUE(h.boot());
    // With the flag false, a visit at step 30 shows the book and keeps the pages at scale 0, so
    // the level buttons could not be tested.
    DataManager::getInstance()->setZhangJieOpen(true);
  }
  // Enters the chapter screen and points `view` at the one now shown. Call it after boot(), and
  // fetch buttons and pages again after each call. The check is an EXPECT because an ASSERT cannot
  // be used in a function that returns a value.
  ZhangJieView* show() {
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
    view = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode());
    EXPECT_NE(view, nullptr);
    // These 0.6 s count towards the screen's own timers: a test that waits for the turn at 1.5 s
    // or the popup at 4.5 s has to add them to its own advances.
    h.advance(0.6);  // zoomed in
    AudioEngine::getInstance().reset();
    return view;
  }
  // Needs a show() first, as `view` is null until then.
  Node* ui(const char* name) { return view->getUINode()->getChildByName(name); }
  // The pages are found by tag, 1 to 5, inside the strip that slides sideways.
  Node* page(int p) { return ui("zhangjie")->getChildByTag(p); }

  GameHarness h;
  ZhangJieView* view = nullptr;
};

TEST_F(Chapter, AFreshStoreShowsLevelOneOpenAndEveryOtherLevelLocked) {
  boot();
  // The frontier badge depends on this flag, so it is set before show() brings up the buttons. The
  // next test leaves it alone and finds no badge.
  GuanKaManager::getInstance()->setIsNewGuanKa(true);
  show();
  EXPECT_EQ(view->currentPage, 1);
  for (int p = 1; p <= 5; ++p) {
    EXPECT_EQ(page(p)->isVisible(), p == 1) << p;
    EXPECT_EQ(textureOf(GameHarness::find(page(p), "dikuang/icon")),
              p == 1 ? "PNG/zhuye/zhangjiekuang/tupian_z1.png" : "PNG/zhuye/zhangjiekuang/tupian_z0.png")
        << p;
    EXPECT_EQ(textureOf(GameHarness::find(page(p), "dikuang/zhuangjie")),
              "PNG/zhuye/zhangjiekuang/zhuangjie_" + std::to_string(p) + ".png");
  }
  EXPECT_FALSE(ui("shangyiye")->isVisible());
  EXPECT_TRUE(ui("xiayiye")->isVisible());

  for (int id = 1; id <= 50; ++id) {
    SCOPED_TRACE(id);
    Sprite* b = view->getGuanKaButton(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTag(), id);
    // Taking 1 off first keeps the tenth level on its own page: 10 gives page 1, 11 gives page 2
    // and 50 gives page 5.
    EXPECT_EQ(b->getParent(), page((id - 1) / 10 + 1)->getChildByName("guanka"));
    // Children are read by position here: 0 is the number and 1 the decoration. Adding a child in
    // front of them would break these checks.
    auto* number = dynamic_cast<Label*>(b->getChildren()[0]);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), std::to_string(id));
    if (id == 1) {
      EXPECT_EQ(b->getOpacity(), 255);
      EXPECT_EQ(textureOf(b), "PNG/zhuye/guanqiananniu/guoguan.png");
      EXPECT_NE(b->getChildByName("new_flag"), nullptr) << "the frontier badge while the level is new";
      EXPECT_EQ(lockOf(b), nullptr);
    } else {
      // 254 looks the same as 255 to the eye, yet it tells the two states apart: locked buttons
      // have 254, the open ones 255.
      EXPECT_EQ(b->getOpacity(), 254);
      EXPECT_EQ(textureOf(b), "PNG/zhuye/guanqiananniu/shangsuo.png");
      EXPECT_FALSE(number->isVisible());
      EXPECT_EQ(b->getChildren()[1]->getLocalZOrder(), 2) << "the decoration above the lock";
      Node* lock = lockOf(b);
      ASSERT_NE(lock, nullptr);
      EXPECT_EQ(lock->getLocalZOrder(), 1);
      EXPECT_FLOAT_EQ(lock->getScaleX(), 0.5f);
      EXPECT_EQ(lock->getPosition(), Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2));
    }
  }
}

TEST_F(Chapter, AfterSomeWinsThePassedLevelsKeepTheirLookAndTheNextIsTheFrontier) {
  boot(3);
  show();
  const std::string passedLook = "PNG/zhuye/guanqiananniu/guanka.png";
  for (int id = 1; id <= 3; ++id) {
    Sprite* b = view->getGuanKaButton(id);
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_EQ(textureOf(b), passedLook);
    EXPECT_TRUE(b->getChildren()[0]->isVisible());
    EXPECT_EQ(lockOf(b), nullptr);
  }
  EXPECT_EQ(textureOf(view->getGuanKaButton(4)), "PNG/zhuye/guanqiananniu/guoguan.png");
  EXPECT_EQ(view->getGuanKaButton(4)->getChildByName("new_flag"), nullptr) << "not new after a restart";
  EXPECT_EQ(view->getGuanKaButton(5)->getOpacity(), 254);
}

TEST_F(Chapter, ALockedLevelGivesTheTapFeedbackAndTheErrorSoundAndOpensNothing) {
  boot(3);
  show();
  Sprite* locked = view->getGuanKaButton(7);
  // Read before the tap, so the test can show the choice did not change without assuming its
  // starting value.
  const int chosen = GuanKaManager::getInstance()->getXuanZeGuanKa();
  ASSERT_TRUE(h.tap(locked));
  EXPECT_EQ(effectCount("doudou.mp3"), 1);
  EXPECT_EQ(effectCount("cuowutishi.mp3"), 1);
  // Looks at the button in the middle of its squash; the 0.3 s that follow take it past the end,
  // back to full scale.
  h.advance(0.1);
  EXPECT_NE(locked->getScaleX(), 1.0f) << "squashed";
  h.advance(0.3);
  EXPECT_FLOAT_EQ(locked->getScaleX(), 1.0f);
  EXPECT_EQ(GuanKaManager::getInstance()->getXuanZeGuanKa(), chosen);
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, ZHANGJIE_SCENE);
  EXPECT_TRUE(UiLayer::getInstance()->getChildren().empty());
}

TEST_F(Chapter, AnOpenLevelIsChosenAndOpensWithTheUpgradeListOnTop) {
  boot(3);
  GuanKaManager::getInstance()->setIsNewGuanKa(true);
  show();
  ASSERT_TRUE(h.tap(view->getGuanKaButton(4)));
  EXPECT_EQ(effectCount("cuowutishi.mp3"), 0);
  EXPECT_EQ(GuanKaManager::getInstance()->getXuanZeGuanKa(), 4);
  EXPECT_FALSE(GuanKaManager::getInstance()->getIsNewGuanKa()) << "the frontier is no longer new once tapped";
  EXPECT_EQ(ScreenManager::getInstance()->currentScene, ZHANGJIE_SCENE) << "the start popup opens, not the level";
  // -1 stands for "not found". A later child lies on top, so the positions are compared. The start
  // popup has to be checked on its own first: with it missing, a list at 0 would still be greater
  // than -1.
  int start = -1, list = -1;
  const auto& popups = UiLayer::getInstance()->getChildren();
  for (size_t i = 0; i < popups.size(); ++i) {
    if (dynamic_cast<KaiShiView*>(popups[i])) start = static_cast<int>(i);
    if (dynamic_cast<ShengJiView*>(popups[i])) list = static_cast<int>(i);
  }
  EXPECT_GE(start, 0);
  EXPECT_GT(list, start) << "the upgrade list on top of the start popup";
}

// Level 22 while the condition lesson waits at step 42 opens its start
// popup alone, so the lesson's hint is not covered by the upgrade list.
TEST_F(Chapter, LevelTwentyTwoAtTheConditionStepOpensTheStartPopupWithoutTheUpgradeList) {
  struct Case {
    int level;
    int step;
    bool list;
  } cases[] = {{22, 42, false}, {22, 43, true}, {22, 44, true}, {21, 42, true}};
  // Stored before boot() so that the screen comes up on page 3, which holds levels 21 to 30. With
  // 21 levels passed, 21 is a won level and 22 the frontier, so both can be opened.
  h.storeInt("current_zhangjie", 3);
  boot(21);
  show();
  ASSERT_EQ(view->currentPage, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " at step " + std::to_string(c.step));
    // Clears the popups of the previous case, which would otherwise be found again by the search
    // below.
    UiLayer::getInstance()->removeAllChildren();
    XinShouManager::getInstance()->setTiaoJianXinShouIndex(c.step);
    ASSERT_TRUE(h.tap(view->getGuanKaButton(c.level)));
    EXPECT_EQ(GuanKaManager::getInstance()->getXuanZeGuanKa(), c.level);
    bool start = false, list = false;
    for (Node* p : UiLayer::getInstance()->getChildren()) {
      start = start || dynamic_cast<KaiShiView*>(p);
      list = list || dynamic_cast<ShengJiView*>(p);
    }
    EXPECT_TRUE(start);
    EXPECT_EQ(list, c.list);
    h.advance(0.4);  // past the button's squash
  }
}

TEST_F(Chapter, PageTurnsMoveTheStripSaveThePageAndAreRefusedWhileOneRuns) {
  boot();
  show();
  ASSERT_TRUE(h.tap(ui("xiayiye")));
  EXPECT_EQ(view->currentPage, 2);
  EXPECT_EQ(savedPage(), 2);
  EXPECT_TRUE(ui("shangyiye")->isVisible());
  h.advance(0.1);
  h.tap(ui("xiayiye"));  // mid-turn: refused
  EXPECT_EQ(view->currentPage, 2);
  h.advance(0.3);
  // The strip moves 680 to the left for each page after the first, so page 2 rests at -680 and
  // page 5 at -2720.
  EXPECT_FLOAT_EQ(ui("zhangjie")->getPositionX(), -680);
  EXPECT_TRUE(page(2)->isVisible());
  EXPECT_EQ(page(2)->getOpacity(), 255);
  EXPECT_FALSE(page(1)->isVisible());

  // Up to the last page; "xiayiye" goes and the page stays 5.
  for (int p = 3; p <= 5; ++p) {
    h.tap(ui("xiayiye"));
    // Long enough for the turn to finish; a tap during it would be refused and the loop would fall
    // short of page 5.
    h.advance(0.35);
  }
  EXPECT_EQ(view->currentPage, 5);
  EXPECT_FALSE(ui("xiayiye")->isVisible());
  EXPECT_FLOAT_EQ(ui("zhangjie")->getPositionX(), -4 * 680);
  ASSERT_TRUE(h.tap(ui("shangyiye")));
  h.advance(0.35);
  EXPECT_EQ(view->currentPage, 4);
  EXPECT_EQ(savedPage(), 4);
}

// The first win of level 10; the next visit turns to page 2 by itself at
// 1.5 s (the test after this one turns a page first).
TEST_F(Chapter, TheFirstWinOfLevelTenTurnsToPageTwoOnTheNextVisit) {
  boot(9);
  // The win has to happen in this run, as it is what raises the new-chapter flag checked next.
  // That is why the test boots with 9 levels passed and not 10.
  GuanKaManager::getInstance()->changeGuanKa(10);
  ASSERT_TRUE(ZhengJieManager::getInstance()->getIsZhangJieNew());
  show();
  EXPECT_EQ(view->currentPage, 1);
  h.advance(0.8);  // 1.4 s
  EXPECT_EQ(view->currentPage, 1);
  h.advance(0.15);  // 1.55 s
  EXPECT_EQ(view->currentPage, 2);
  EXPECT_EQ(savedPage(), 2);
  EXPECT_FALSE(ZhengJieManager::getInstance()->getIsZhangJieNew());
  EXPECT_EQ(textureOf(GameHarness::find(page(2), "dikuang/icon")), "PNG/zhuye/zhangjiekuang/tupian_z2.png");
  h.advance(0.35);
  EXPECT_FLOAT_EQ(ui("zhangjie")->getPositionX(), -680);

  // The next visit stays on page 2.
  show();
  // 2.6 s into the visit, well past the time of the automatic turn. Nothing moves because the
  // first visit cleared the flag.
  h.advance(2.0);
  EXPECT_EQ(view->currentPage, 2);
  EXPECT_FLOAT_EQ(ui("zhangjie")->getPositionX(), -680);
}

// The chapter is still marked new when the player turns to page 2 by hand. A turn relative to the
// page shown would then go on to page 3, so the automatic one must aim at the new chapter itself.
TEST_F(Chapter, AManualTurnBeforeTheAutomaticOneLeavesThePageOnTheNewChapter) {
  boot(9);
  GuanKaManager::getInstance()->changeGuanKa(10);
  show();
  ASSERT_TRUE(h.tap(ui("xiayiye")));  // at 0.6 s, to page 2
  h.advance(1.0);                     // past 1.5 s
  EXPECT_EQ(view->currentPage, 2) << "not one page on from the page shown";
  EXPECT_EQ(savedPage(), 2);
  EXPECT_FALSE(ZhengJieManager::getInstance()->getIsZhangJieNew());
  EXPECT_FLOAT_EQ(ui("zhangjie")->getPositionX(), -680);
}

TEST_F(Chapter, TheAutomaticTurnNeverGoesPastTheLastPage) {
  boot();
  ZhengJieManager* z = ZhengJieManager::getInstance();
  // Sets the state directly: the last chapter is on screen and still marked new, so a turn of one
  // page would ask for a page 6 that does not exist.
  z->setZhangJie(5);
  z->setCurrentZhangJie(5);
  z->setIsZhangJieNew(true);
  show();
  h.advance(1.5);
  EXPECT_EQ(view->currentPage, 5);
  EXPECT_EQ(z->getCurrentZhangJie(), 5);
  EXPECT_FALSE(z->getIsZhangJieNew());
  // Rules out 6 and does not demand 5, so it also holds when no page was saved and savedPage()
  // gives -1.
  EXPECT_NE(savedPage(), 6);
}

TEST_F(Chapter, TheFirstVisitOfARunShowsTheBookUnlessTheTutorialIsOnThePages) {
  struct Case {
    int xinShou;
    bool book;
  };
  for (const Case c : {Case{0, true}, Case{5, false}, Case{29, false}, Case{30, true}}) {
    SCOPED_TRACE(c.xinShou);
    DataManager::getInstance()->setZhangJieOpen(false);
    // The game boots once, in the first case, while `view` is still null. Later cases only change
    // the tutorial step and enter the screen again.
    if (!view) boot(2, c.xinShou);  // the tutorial levels won, as steps 5 to 29 need
    // Needed after boot(), which sets the flag to true, and after any earlier case that showed the
    // book.
    DataManager::getInstance()->setZhangJieOpen(false);
    XinShouManager::getInstance()->setXinShouIndex(c.xinShou);
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
    view = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode());
    ASSERT_NE(view, nullptr);
    h.advance(0.6);
    EXPECT_EQ(view->openView->isVisible(), c.book);
    // The pages wait at scale 0 behind the book; without it they are already at the scale that
    // fits 680 x 1210 to the screen.
    EXPECT_FLOAT_EQ(view->getUINode()->getScaleX(),
                    c.book ? 0.0f : ScreenManager::getInstance()->getScreenSmallScale(680, 1210));
    // Reads as "if the book showed, the visit is recorded". For the cases without the book it
    // demands nothing.
    EXPECT_TRUE(DataManager::getInstance()->getZhangJieOpen() || !c.book);
  }
  // Opening the book at step 0 zooms the pages in and moves the tutorial on.
  XinShouManager::getInstance()->setXinShouIndex(0);
  // The last case, at step 30, showed the book and so set the flag; it is cleared to get the book
  // once more.
  DataManager::getInstance()->setZhangJieOpen(false);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
  view = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode());
  h.advance(0.6);
  ASSERT_TRUE(h.tap(view->openView->getUINode()->getChildByName("open")));
  EXPECT_EQ(XinShouManager::getInstance()->getXinShouIndex(), 1);
  h.advance(0.6);
  EXPECT_FALSE(view->openView->isVisible());
  EXPECT_FLOAT_EQ(view->getUINode()->getScaleX(), ScreenManager::getInstance()->getScreenSmallScale(680, 1210));
}

TEST_F(Chapter, TheAllClearedPopupShowsOnceAtFourAndAHalfSeconds) {
  boot(49);
  // Winning level 50 in this run raises the all-cleared flag, so the test boots with 49 levels
  // passed.
  GuanKaManager::getInstance()->changeGuanKa(50);
  ASSERT_TRUE(GuanKaManager::getInstance()->getIsTongGuan());
  show();  // 0.6 s
  // Searches the current `view` afresh on each call, so it stays right after the popup closes and
  // after the second show(). The popup is a child of the view, not of UiLayer.
  auto popup = [this]() -> ZhangJieTongGuanView* {
    for (Node* c : view->getChildren())
      if (auto* p = dynamic_cast<ZhangJieTongGuanView*>(c)) return p;
    return nullptr;
  };
  // With the 0.6 s of show() this is 4.4 s, just short of the popup; the next 0.2 s reach 4.6 s.
  h.advance(3.8);
  EXPECT_EQ(popup(), nullptr);
  h.advance(0.2);
  ASSERT_NE(popup(), nullptr);
  EXPECT_FALSE(GuanKaManager::getInstance()->getIsTongGuan());
  h.advance(0.6);
  ASSERT_TRUE(h.tap(popup()->getUINode()->getChildByName("jixu")));
  h.advance(0.6);
  EXPECT_EQ(popup(), nullptr);
  show();
  // 5.6 s into the new visit, past the popup's time. The flag was cleared when it first showed, so
  // it does not return.
  h.advance(5);
  EXPECT_EQ(popup(), nullptr);
}

TEST_F(Chapter, DuringTheTutorialOnlyTheLevelOfTheStepCanBeTapped) {
  boot(3);
  show();
  // Sends only the start of a touch, so nothing is opened and many nodes can be tried in a row.
  // The touch must be accepted before the clicked node is compared, since a refused one says
  // nothing about which node was hit.
  auto claims = [this](Node* n) {
    RefPtr<Touch> t(Touch::create(9, GameHarness::windowPosition(n)));
    Event e;
    return view->onTouchBegan(t.get(), &e) && view->getClickNode() == n;
  };
  struct Case {
    int index;
    int level;  // the one level that can be hit; 0: none
  };
  XinShouManager* x = XinShouManager::getInstance();
  // Steps 1, 11 and 23 each leave one level open to taps, steps 3 and 29 none. Level 4 is tried as
  // well: it is the frontier after boot(3), yet the tutorial still blocks it.
  for (const Case c : {Case{1, 1}, Case{11, 2}, Case{23, 3}, Case{3, 0}, Case{29, 0}}) {
    SCOPED_TRACE(c.index);
    x->setXinShouIndex(c.index);
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(claims(view->getGuanKaButton(id)), id == c.level) << id;
    EXPECT_FALSE(claims(ui("xiayiye")));
    EXPECT_FALSE(claims(ui("close")));
  }
  x->setXinShouIndex(30);
  EXPECT_TRUE(claims(view->getGuanKaButton(2)));
  EXPECT_TRUE(claims(ui("xiayiye")));
  EXPECT_TRUE(claims(view->getGuanKaButton(7))) << "a locked level is hit, and refused on the tap";
  // The main tutorial is still at 30, where level 2 was accepted just above, so the refusal below
  // comes from the task step alone.
  x->setRenWuXinShouIndex(32);  // the task hint is up
  EXPECT_FALSE(claims(view->getGuanKaButton(2)));
}

TEST_F(Chapter, TheSecondChapterHintIsSavedAsFinishedBeforeItShows) {
  // Ten levels passed put the second chapter within reach: 10 / 10 + 1 = 2.
  boot(10);
  show();
  XinShouManager* x = XinShouManager::getInstance();
  h.advance(1.0);  // past 1.5 s
  // The store runs one step ahead of memory, 47 against 46. A game closed while the hint is up has
  // therefore already saved the finished step.
  EXPECT_EQ(Settings::getInstance().getIntegerForKey("dierzhang_xinshou", -1), 47);
  EXPECT_EQ(x->getDiErZhangXinShouIndex(), 46);
}

}  // namespace

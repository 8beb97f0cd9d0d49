// The main tutorial and the levels won: a tutorial level left or lost after
// its lessons, and a store saved past a level not won, both lead back to that
// level's button on the chapter screen, so the tutorial never points at a
// locked level.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kvt/base/Log.h"
#include "kvt/io/Settings.h"
#include "kvt/scene/Node.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "level/GuanKaXinXiView.h"
#include "level/KaiShiView.h"
#include "level/ShiBaiView.h"
#include "level/ZanTingView.h"
#include "platform/LoadingView.h"
#include "progression/ZhangJieOpenView.h"
#include "progression/ZhangJieView.h"
#include "shell/DataManager.h"
#include "shell/EffectLayer.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

template <class T>
T* screen() {
  return dynamic_cast<T*>(MainLayer::getInstance()->getUINode());
}
template <class T>
T* popup() {
  for (Node* c : UiLayer::getInstance()->getChildren())
    if (auto* p = dynamic_cast<T*>(c)) return p;
  return nullptr;
}
bool curtainUp() {
  for (Node* c : EffectLayer::getInstance()->getChildren())
    if (dynamic_cast<LoadingView*>(c)) return true;
  return false;
}
Node* named(BaseView* v, const char* name) { return v && v->getUINode() ? v->getUINode()->getChildByName(name) : nullptr; }
int mainIndex() { return XinShouManager::getInstance()->getXinShouIndex(); }
int storedIndex() { return Settings::getInstance().getIntegerForKey("xinshou", -1); }

// The tapping hand sits on the node's centre.
bool handOn(Node* node) {
  Node* hand = EffectLayer::getInstance()->getChildByName("click_head");
  return node && hand && hand->getPosition().distance(GameHarness::windowPosition(node)) < 1.0f;
}

class TutorialLevels : public ::testing::Test {
 protected:
  void boot(int xinShou, int passed) {
    h.storeBool("yinsi_agree", true);
    h.storeInt("xinshou", xinShou);
    for (int id = 1; id <= passed; ++id) h.storeBool("guanka" + std::to_string(id) + "_open", true);
    ASSERT_TRUE(h.boot());
  }
  // Frame by frame until `done` holds; false after `limit` seconds.
  template <class F>
  bool until(F done, double limit) {
    for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i) h.frames(1);
    return done();
  }
  // The chapter screen as the title or a level opens it, with its tutorial
  // hooks run (1.5 s after the build).
  ZhangJieView* chapterShown() {
    if (!until([] { return screen<ZhangJieView>() && !curtainUp(); }, 10)) return nullptr;
    h.advance(2);
    return screen<ZhangJieView>();
  }
  // A tap on the tutorial's level opens its start popup at the next step.
  void levelOpensFromItsButton(int level) {
    ZhangJieView* chapter = screen<ZhangJieView>();
    ASSERT_NE(chapter, nullptr);
    Node* button = chapter->getGuanKaButton(level);
    EXPECT_TRUE(handOn(button)) << "the hint points at level " << level;
    ASSERT_TRUE(h.tap(button));
    EXPECT_NE(popup<KaiShiView>(), nullptr) << "level " << level << " opens";
    EXPECT_EQ(mainIndex(), level == 1 ? 2 : 12);
  }

  GameHarness h;
};

// --- a tutorial level left or lost after its lessons -----------------------

enum Leave { GIVE_UP, LOST };

struct LeftCase {
  const char* what;
  int level;
  int index;  // the step the level is left at
  Leave leave;
  int expected;  // the step the chapter screen goes back to
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.what; }

class LeftLevel : public TutorialLevels, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(LeftLevel, TheChapterScreenPointsAtTheSameLevelAgain) {
  const LeftCase c = GetParam();
  boot(c.level == 1 ? 0 : 11, c.level - 1);
  DataManager::getInstance()->setZhangJieOpen(true);  // the book was opened at step 0
  XinShouManager::getInstance()->setXinShouIndex(c.index);
  GuanKaManager::getInstance()->setXuanZeGuanKa(c.level);
  ScreenManager::getInstance()->changeScene(GUANKA_SCENE, true);
  ASSERT_TRUE(until([] { return screen<GuanKaView>() && !curtainUp(); }, 10));
  h.advance(2);  // past the start
  GuanKaView* level = screen<GuanKaView>();

  if (c.leave == GIVE_UP) {
    ASSERT_TRUE(h.tap(named(level->guanKaXinXiView, "zanting")));
    ASSERT_NE(popup<ZanTingView>(), nullptr);
    h.advance(1);
    ASSERT_TRUE(h.tap(named(popup<ZanTingView>(), "fangqi")));
  } else {
    level->addShiBai("");
    ASSERT_TRUE(until([] { return popup<ShiBaiView>() != nullptr; }, 3));
    h.advance(1);
    ASSERT_TRUE(h.tap(named(popup<ShiBaiView>(), "close")));
  }
  ASSERT_NE(chapterShown(), nullptr);
  EXPECT_EQ(mainIndex(), c.expected);
  EXPECT_FALSE(GuanKaManager::getInstance()->getGuanKa(c.level).passed);
  // Step 11 is a save point: a restart resumes at level 2's button too.
  if (c.level == 2) EXPECT_EQ(storedIndex(), 11);
  levelOpensFromItsButton(c.level);
}

INSTANTIATE_TEST_SUITE_P(Table, LeftLevel,
                         ::testing::Values(LeftCase{"LevelTwoGivenUpAfterTheMerge", 2, 18, GIVE_UP, 11},
                                           LeftCase{"LevelTwoLostAfterTheMerge", 2, 18, LOST, 11},
                                           LeftCase{"LevelTwoLostInTheMergeLesson", 2, 17, LOST, 11},
                                           LeftCase{"LevelOneLostAfterThePlate", 1, 5, LOST, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// A won tutorial level still moves the tutorial on.
TEST_F(TutorialLevels, AfterTheWinOfLevelTwoTheMenuLessonFollows) {
  boot(11, 2);
  DataManager::getInstance()->setZhangJieOpen(true);
  XinShouManager::getInstance()->setXinShouIndex(18);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  ASSERT_NE(chapterShown(), nullptr);
  EXPECT_EQ(mainIndex(), 19);
  EXPECT_EQ(storedIndex(), 19);
}

// --- a store saved past a level not won -------------------------------------

struct StoredCase {
  const char* what;
  int stored;
  int passed;    // levels 1 to `passed` won
  int expected;  // the step the run starts at
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.what; }

class StoredStep : public TutorialLevels, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredStep, StartsAtAStepThePlayerCanTake) {
  const StoredCase c = GetParam();
  LogCapture log;
  boot(c.stored, c.passed);
  EXPECT_EQ(mainIndex(), c.expected);
  EXPECT_EQ(log.contains("\"xinshou\" = " + std::to_string(c.stored)), c.expected != c.stored);
  if (c.expected == 11) EXPECT_EQ(storedIndex(), 11);

  // From the title, as every run enters the chapter screen.
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  ZhangJieView* chapter = chapterShown();
  ASSERT_NE(chapter, nullptr);
  if (c.expected == 0) {
    // The book's overlay, then level 1's button.
    Node* open = named(chapter->openView, "open");
    EXPECT_TRUE(handOn(open));
    ASSERT_TRUE(h.tap(open));
    h.advance(1);
    levelOpensFromItsButton(1);
  } else if (c.expected == 11) {
    levelOpensFromItsButton(2);
  } else {
    EXPECT_TRUE(handOn(chapter->getGuanKaButton(3)));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StoredStep,
                         ::testing::Values(StoredCase{"AtLevelThreeWithOnlyLevelOneWon", 23, 1, 11},
                                           StoredCase{"AtTheMenuWithOnlyLevelOneWon", 19, 1, 11},
                                           StoredCase{"AtLevelTwoWithNoLevelWon", 11, 0, 0},
                                           StoredCase{"AtLevelThreeWithNoLevelWon", 23, 0, 0},
                                           StoredCase{"AtLevelThreeWithBothWon", 23, 2, 23},
                                           StoredCase{"AtLevelTwoWithLevelOneWon", 11, 1, 11}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

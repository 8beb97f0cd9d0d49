// The scene files of the task, achievement, skin, dish-menu and shortage
// popups hold the children the code looks up, of the kinds it casts them
// to, and load without a complaint; the images, particles and page
// animations they name are there; and every dish of the menu is served by
// some level of the level design.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/io/PropertyList.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "kvt/ui/Timeline.h"
#include "level/CaiManager.h"
#include "progression/CaiDanView.h"
#include "progression/PiFuView.h"
#include "shell/ReaderManager.h"
#include "support/game/ContentFixture.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::ContentFixture;
using kvt_test::Lookup;
using kvt_test::Kind;
using kvt_test::expectKind;

namespace {

// Each entry names a child by its path from the root, where "/" goes down one level, and a kind
// where the code casts it. A file with an empty list is still loaded and has its size checked.
const std::map<std::string, std::vector<Lookup>>& lookups() {
  static const std::map<std::string, std::vector<Lookup>> m = {
      {"kvt_csb/caidan.csb", {{"caidan"}, {"shangyiye"}, {"xiayiye"}, {"close"}}},
      {"kvt_csb/caidan_icon.csb", {{"icon"}}},
      {"kvt_csb/caidan_kaiqi.csb", {{"num", Kind::Label}, {"close"}}},
      {"kvt_csb/jinbibuzu.csb", {{"close"}}},
      {"kvt_csb/renwu.csb", {{"icon"}, {"jiangli"}, {"jiangli/num", Kind::Label}, {"close"}}},
      {"kvt_csb/chengjiu_bj.csb", {}},
      {"kvt_csb/chengjiu.csb", {{"jiangbei"}, {"suo"}}},
      {"kvt_csb/chengjiu_xiangqing.csb",
       {{"jiangbei", Kind::Sprite}, {"info", Kind::Label}, {"bar", Kind::Bar}, {"close"}}},
      {"kvt_csb/chengjiu_open.csb", {{"guang"}, {"jiangbei"}}},
      {"kvt_csb/pifu.csb", {{"pifu"}, {"pifu/pifu1"}, {"shangyiye"}, {"xiayiye"}, {"close"}}},
      {"kvt_csb/pifu_xiangqing.csb",
       {{"dianwai/icon", Kind::Sprite}, {"diannei/icon", Kind::Sprite}, {"goumai"}, {"quxiao"}}},
      {"kvt_csb/pifu_kaiqi.csb", {{"suo"}, {"dengji"}, {"close"}}},
      {"kvt_csb/pifu_fan1_animate.csb", {}},
      {"kvt_csb/pifu_fan2_animate.csb", {}},
  };
  return m;
}

// A set drops duplicates, so a match with range() proves that no tag is missing or extra, but not
// that each occurs once. Where that matters a test counts the children too.
std::set<int> tags(Node* parent) {
  std::set<int> t;
  for (Node* c : parent->getChildren()) t.insert(c->getTag());
  return t;
}
// Both ends are included.
std::set<int> range(int from, int to) {
  std::set<int> s;
  for (int i = from; i <= to; ++i) s.insert(i);
  return s;
}

class PopupContent : public ContentFixture {
 protected:
  static bool exists(const std::string& file) { return FileUtils::getInstance().isFileExist(file); }
};

TEST_F(PopupContent, EveryFileHoldsTheNamedChildrenOfTheirKind) {
  for (const auto& [file, paths] : lookups()) {
    SCOPED_TRACE(file);
    RefPtr<Node> root = load(file);
    ASSERT_NE(root.get(), nullptr);
    // The size is checked for each root, since positions inside the file only fit the screen if it
    // was laid out at this size.
    EXPECT_EQ(root->getContentSize(), Size(680, 1210)) << "laid out against the design size";
    for (const Lookup& l : paths) {
      Node* n = GameHarness::find(root.get(), l.path);
      ASSERT_NE(n, nullptr) << l.path;
      expectKind(n, l);
    }
  }
  // These two have no children to look up; what the popup needs from them is the page animation,
  // so they are loaded a second time as timelines.
  for (const char* file : {"kvt_csb/pifu_fan1_animate.csb", "kvt_csb/pifu_fan2_animate.csb"}) {
    RefPtr<Timeline> timeline(ReaderManager::getActionFromStudio(file, false));
    EXPECT_NE(timeline.get(), nullptr) << file;
  }
}

TEST_F(PopupContent, TheMenuPageHasFiveDishCellsEachWithPictureAndLock) {
  RefPtr<Node> page = load("kvt_csb/caidan_icon.csb");
  Node* cells = page->getChildByName("icon");
  EXPECT_EQ(tags(cells), range(1, 5));
  for (Node* cell : cells->getChildren()) {
    EXPECT_GT(cell->getContentSize().width, 0) << "a cell is hit by its box";
    EXPECT_NE(dynamic_cast<Sprite*>(cell->getChildByName("icon")), nullptr);
    EXPECT_NE(cell->getChildByName("suo"), nullptr);
  }
}

TEST_F(PopupContent, EveryDishOfTheMenuIsServedBySomeLevel) {
  CaiManager* cai = CaiManager::getInstance();
  // The search for a dish's first level needs the level design, so with an empty list the checks
  // below would say nothing about the menu.
  ASSERT_FALSE(cai->dingDanGaiLvList.empty());
  size_t dishes = 0;
  for (int p = 1; p <= CaiDanView::kPageNum; ++p) {
    for (int id : CaiDanView::getPageCaiList(p)) {
      SCOPED_TRACE(id);
      ++dishes;
      const int first = cai->getCaiChuXianDengJi(id);
      // The first level must lie in 1 to 50. A dish that no level serves comes back as 100 and
      // fails the upper bound.
      EXPECT_GE(first, 1);
      EXPECT_LE(first, 50) << "no level serves it: its notice would say level 100";
      EXPECT_TRUE(exists(cai->getCaiImage(id))) << cai->getCaiImage(id);
    }
  }
  // At five cells a page, 45 dishes need nine pages. The total also catches a page whose list came
  // back empty, which the loop above would pass over in silence.
  EXPECT_EQ(dishes, 45u);
}

TEST_F(PopupContent, TheSkinPopupHoldsFifteenCellsOneForEachChapterAndLevel) {
  RefPtr<Node> root = load("kvt_csb/pifu.csb");
  Node* pages = root->getChildByName("pifu");
  EXPECT_EQ(tags(pages), range(1, 3));
  // Chapter and level together identify a cell. insert() reports false for a pair already present,
  // so two cells with the same name and tag are found here.
  std::set<std::pair<int, int>> cells;
  bool tutorialCellOnPage1 = false;
  for (Node* page : pages->getChildren()) {
    for (Node* cell : page->getChildren()) {
      // A page also holds "zhangjie" children, which are not skin cells.
      if (cell->getName() == "zhangjie") continue;
      // rfind with position 0 matches only at the start, so this tests for the prefix "pifu". The
      // chapter is read from the name on the next line, which needs that form.
      ASSERT_EQ(cell->getName().rfind("pifu", 0), 0u) << cell->getName();
      const int d = PiFuView::getCellZhangJie(cell), t = cell->getTag();
      EXPECT_TRUE(cells.insert({d, t}).second) << d << "_" << t;
      EXPECT_NE(dynamic_cast<Sprite*>(cell->getChildByName("icon")), nullptr);
      EXPECT_NE(cell->getChildByName("suo"), nullptr);
      Node* price = cell->getChildByName("jiage");
      ASSERT_NE(price, nullptr);
      // The price label is taken as the first child, so there has to be one before front() is
      // called.
      ASSERT_FALSE(price->getChildren().empty());
      EXPECT_NE(dynamic_cast<Label*>(price->getChildren().front()), nullptr);
      EXPECT_NE(dynamic_cast<Sprite*>(cell->getChildByName("shiyong")), nullptr);
      // The tutorial points at level 2 of chapter 1 as soon as the popup opens, so that cell has
      // to be on the first page.
      if (page->getName() == "pifu1" && d == 1 && t == 2) tutorialCellOnPage1 = true;
    }
  }
  // Five chapters with three levels each, none of them twice.
  EXPECT_EQ(cells.size(), 15u);
  EXPECT_TRUE(tutorialCellOnPage1);
  EXPECT_FALSE(root->getChildByName("shangyiye")->isVisible()) << "page 1 opens first";
  RefPtr<Node> hint = load("kvt_csb/pifu_kaiqi.csb");
  // The hint shows the child whose tag is the locked chapter, so the tags must run through all
  // five chapters.
  EXPECT_EQ(tags(hint->getChildByName("suo")), range(1, 5));
  EXPECT_FALSE(hint->getChildByName("dengji")->isVisible());
  for (int d = 1; d <= 5; ++d) {
    for (int t = 1; t <= 3; ++t) {
      const std::string dt = std::to_string(d) + "_" + std::to_string(t);
      EXPECT_TRUE(exists("PNG/zhuye/pifu/tu_hui/" + dt + ".png")) << dt;
      EXPECT_TRUE(exists("PNG/zhuye/pifu/xiangqing/guanqianbeijing_" + dt + ".png")) << dt;
      // Level 1 is not asked for an outside picture of its own; waijing_0_0 is checked separately
      // below.
      if (t > 1) EXPECT_TRUE(exists("PNG/zhuye/pifu/xiangqing/waijing_" + dt + ".png")) << dt;
    }
  }
  for (const char* image : {PiFuView::kInUseImage, PiFuView::kUseImage, "PNG/zhuye/pifu/xiangqing/waijing_0_0.png"})
    EXPECT_TRUE(exists(image)) << image;
  for (int n = 1; n <= 3; ++n) {
    // The particle files are parsed and not only looked for, as an empty dictionary means that a
    // file is missing or holds nothing usable.
    const std::string file = "PNG/zhuye/pifu/yanhua" + std::to_string(n) + ".plist";
    EXPECT_FALSE(PropertyList::readDictionary(file).empty()) << file;
  }
}

TEST_F(PopupContent, TheTaskPopupHasThreeSlotsAndTheWallOneTrophyAndLockPerAchievement) {
  RefPtr<Node> tasks = load("kvt_csb/renwu.csb");
  Node* slots = tasks->getChildByName("icon");
  // The slots are addressed by tag 1 to 3, one for each task of a set.
  EXPECT_EQ(tags(slots), range(1, 3));
  for (Node* slot : slots->getChildren()) {
    EXPECT_NE(dynamic_cast<Label*>(slot->getChildByName("info")), nullptr);
    EXPECT_NE(dynamic_cast<LoadingBar*>(slot->getChildByName("bar")), nullptr);
    EXPECT_NE(slot->getChildByName("wancheng"), nullptr);
  }
  RefPtr<Node> wall = load("kvt_csb/chengjiu.csb");
  for (const char* group : {"jiangbei", "suo"}) {
    EXPECT_EQ(tags(wall->getChildByName(group)), range(1, 22)) << group;
    // Tags 1 to 22 together with exactly 22 children mean that each achievement has one trophy and
    // one lock. The tags alone would not show a duplicate.
    EXPECT_EQ(wall->getChildByName(group)->getChildren().size(), 22u) << group;
  }
  RefPtr<Node> open = load("kvt_csb/chengjiu_open.csb");
  EXPECT_EQ(tags(open->getChildByName("jiangbei")), range(1, 22));
  for (int id = 1; id <= 22; ++id) EXPECT_TRUE(exists("PNG/zhuye/chengjiu/xiangqing/jiangbei_" + std::to_string(id) + ".png"));
}

}  // namespace

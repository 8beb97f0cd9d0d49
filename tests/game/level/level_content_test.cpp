// The level screen's content: the chapter scene files, the HUD, the
// customers, the order bubble and the chef carry every child the level code
// looks up, their animations loop, and every level row of "PNG/cai.csv"
// orders at least one dish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/base/Ref.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "kvt/ui/Timeline.h"
#include "level/CaiManager.h"
#include "support/game/ContentFixture.h"

using namespace kvt;
using kvt_test::ContentFixture;

namespace {

// Loads the shipped scene files through the fixture's load and inspects the node trees they give,
// without building a level view. A path goes through find, and expectKind adds a cast check,
// because a node of the wrong class would still be found by its name. The RefPtr of a root has to
// outlive the raw child pointers looked up under it. The last test leaves the scene files and
// reads the order table held by the CaiManager singleton.
class LevelContent : public ContentFixture {
 protected:
  // "a/b#3": the child tagged 3 of a/b.
  static Node* find(Node* root, const std::string& path) { return findTagged(root, path); }
  template <class T>
  static void expectKind(Node* root, const std::string& path, const std::string& file) {
    Node* n = find(root, path);
    // In a helper ASSERT_NE returns from the helper only: a missing node is reported, the cast
    // check below is skipped, and the calling test goes on with its next path.
    ASSERT_NE(n, nullptr) << file << ": " << path;
    EXPECT_NE(dynamic_cast<T*>(n), nullptr) << file << ": " << path << " has the wrong kind";
  }
  // The duration is what is measured: a timeline of length zero would have nothing to repeat.
  static void expectLoopingTimeline(const std::string& file) {
    RefPtr<Timeline> t(SceneReader::createTimeline(file));
    ASSERT_NE(t.get(), nullptr) << file << " has no timeline";
    EXPECT_GT(t->getDuration(), 0) << file;
  }
};

TEST_F(LevelContent, EveryChapterFileHasTheNodesOfItsStations) {
  // These paths are common to all five chapter files. What differs by chapter is checked
  // separately further down.
  const std::vector<std::string> required = {"guke#1", "guke#2", "guke#3", "panzi#1", "panzi#2", "panzi#3",
                                             "chi_jindu#1", "chi_jindu#2", "chi_jindu#3", "cai", "ren",
                                             "zuocai_jindu", "xinshousi", "lajitong", "lajitong_gaizi",
                                             "zidong/pao/shu", "pifu_xia", "pifu_shang"};
  for (int n = 1; n <= 5; ++n) {
    const std::string file = "kvt_csb/guanka" + std::to_string(n) + ".csb";
    SCOPED_TRACE(file);
    RefPtr<Node> root = load(file);
    ASSERT_NE(root.get(), nullptr);
    // EXPECT rather than ASSERT, so one run lists every missing path of a file.
    for (const std::string& p : required) EXPECT_NE(find(root.get(), p), nullptr) << p;
    EXPECT_EQ(find(root.get(), "cai")->getChildren().size(), 12u) << "twelve counter slots";
    for (int seat = 1; seat <= 3; ++seat) {
      EXPECT_TRUE(find(root.get(), "guke#" + std::to_string(seat))->getChildren().empty()) << "seats start free";
      EXPECT_EQ(find(root.get(), "panzi#" + std::to_string(seat))->getChildren().size(), 3u) << "plate slots";
      // expectKind takes any node as its root, so "bar" is looked up below the seat's own
      // chi_jindu node.
      expectKind<LoadingBar>(find(root.get(), "chi_jindu#" + std::to_string(seat)), "bar", file);
    }
    expectKind<LoadingBar>(root.get(), "zuocai_jindu/bar", file);
    for (const char* sprite : {"pifu_xia", "pifu_shang", "lajitong_gaizi", "zidong"})
      expectKind<Sprite>(root.get(), sprite, file);
    // Chapter 2 has three numbered pifu_guidao sprites where the other four chapters have a single
    // one without a number.
    if (n == 2) {
      for (const char* b : {"pifu_guidao1", "pifu_guidao2", "pifu_guidao3"}) expectKind<Sprite>(root.get(), b, file);
    } else {
      expectKind<Sprite>(root.get(), "pifu_guidao", file);
    }
    if (n == 3) expectKind<Sprite>(root.get(), "pifu_shang2", file);
    // The stations come chapter by chapter: sauces from 2, soup from 3,
    // drinks from 4.
    EXPECT_EQ(find(root.get(), "jiemojiang") != nullptr, n >= 2);
    // Comparing two booleans checks both directions: in chapter 1 the node must be absent, from
    // chapter 2 on it must be there. A station placed in too early a file fails as well.
    EXPECT_EQ(find(root.get(), "shalajiang") != nullptr, n >= 2);
    for (const char* soup : {"tangguo", "tang", "tang_jindu/bar", "par_tangguo"})
      EXPECT_EQ(find(root.get(), soup) != nullptr, n >= 3) << soup;
    // In chapters 1 and 2 tang is null and the block is skipped. The loop above has already
    // reported a tang that is wrongly missing or present.
    if (Node* tang = find(root.get(), "tang")) {
      for (Node* bowl : tang->getChildren()) {
        EXPECT_EQ(bowl->getChildren().size(), 1u) << "a bowl holds its soup";
      }
    }
    EXPECT_EQ(find(root.get(), "yinliao") != nullptr, n >= 4);
    if (Node* cups = find(root.get(), "yinliao")) {
      // Cup and refill icon are tied by tag, not by position: a cup tagged 2 needs
      // yinliao_jindu#2.
      for (Node* cup : cups->getChildren())
        EXPECT_NE(find(root.get(), "yinliao_jindu#" + std::to_string(cup->getTag())), nullptr)
            << "each cup has its refill icon";
    }
  }
}

TEST_F(LevelContent, TheHudHasItsPanelsGoalsBarAndPauseButton) {
  const std::string file = "kvt_csb/guanka_xinxi.csb";
  RefPtr<Node> root = load(file);
  ASSERT_NE(root.get(), nullptr);
  for (const char* p : {"zong_ren/num", "zong_shijian/num"}) expectKind<Label>(root.get(), p, file);
  // For these nodes presence is enough; the class is checked only for the labels and the bar.
  for (const char* p : {"guoguan_ren", "guoguan_jinbi", "guoguan_liaoli", "guoguan_zan", "tiaojian_likai", "zanting"})
    EXPECT_NE(find(root.get(), p), nullptr) << p;
  expectKind<LoadingBar>(root.get(), "bar", file);
  expectKind<Label>(root.get(), "num", file);
  expectKind<Label>(root.get(), "max", file);
}

TEST_F(LevelContent, TheOrderBubbleHasThreeSlotsInEachGroup) {
  const std::string file = "kvt_csb/guke_xuqiu.csb";
  RefPtr<Node> root = load(file);
  ASSERT_NE(root.get(), nullptr);
  expectKind<LoadingBar>(root.get(), "xuqiu/bar", file);
  for (const char* h : {"xuqiu/xin/xin1", "xuqiu/xin/xin2", "xuqiu/xin/xin3"}) EXPECT_NE(find(root.get(), h), nullptr);
  for (int k = 1; k <= 3; ++k) {
    const std::string tag = "#" + std::to_string(k);
    // The slot is fetched first so that icon and jiang are resolved inside it. The ASSERT below
    // stands in the test body, so a missing slot ends the whole test.
    Node* shousi = find(root.get(), "xuqiu/shousi" + tag);
    ASSERT_NE(shousi, nullptr) << k;
    expectKind<Sprite>(shousi, "icon", file);
    expectKind<Sprite>(shousi, "jiang", file);
    expectKind<Sprite>(root.get(), "xuqiu/tang" + tag, file);
    EXPECT_EQ(find(root.get(), "xuqiu/tang" + tag)->getChildren().size(), 1u);
    expectKind<Sprite>(root.get(), "xuqiu/yinliao" + tag, file);
  }
}

// Ten looks in three states make 30 files. Look 4 in state zou, for example, is
// kvt_csb/guke_zou4_animate.csb.
TEST_F(LevelContent, EveryCustomerLookWalksStandsAndEatsInALoop) {
  for (int look = 1; look <= 10; ++look) {
    for (const char* state : {"zou", "zhanli", "chi"}) {
      const std::string file = "kvt_csb/guke_" + std::string(state) + std::to_string(look) + "_animate.csb";
      RefPtr<Node> root = load(file);
      ASSERT_NE(root.get(), nullptr) << file;
      EXPECT_NE(find(root.get(), "ren"), nullptr) << file;
      // The state is a plain character pointer, so it is wrapped in a string to compare the text
      // and not the address. The chi files need no ren/yanpi node.
      if (std::string(state) != "chi") {
        EXPECT_NE(find(root.get(), "ren/yanpi"), nullptr) << file << ": blinks";
      }
      expectLoopingTimeline(file);
    }
  }
}

// Two files for each of five chapters, and each needs both a node tree and a timeline with a
// length.
TEST_F(LevelContent, EveryChapterHasItsChefStandingAndWorking) {
  for (int c = 1; c <= 5; ++c) {
    for (const char* state : {"_ren_zhanli_animate.csb", "_ren_gongzuo_animate.csb"}) {
      const std::string file = "kvt_csb/guanka" + std::to_string(c) + state;
      RefPtr<Node> root = load(file);
      ASSERT_NE(root.get(), nullptr) << file;
      expectLoopingTimeline(file);
    }
  }
}

TEST_F(LevelContent, EveryLevelRowOrdersADish) {
  CaiManager* cai = CaiManager::getInstance();
  // The count is asserted first, because the loop below would pass without a single check on an
  // empty table.
  ASSERT_EQ(cai->dingDanGaiLvList.size(), 50u);
  for (size_t r = 0; r < cai->dingDanGaiLvList.size(); ++r) {
    int dishes = 0;
    // Ids 120 and 121 are left out of the sum. A row with 120 at weight 30 and dish 1 at weight 10
    // gives 10 and passes; a row holding 120 alone gives 0 and fails. Row r belongs to level r +
    // 1.
    for (const CAI_DINGDAN_GAILV_STYLE& e : cai->dingDanGaiLvList[r])
      if (e.caiId != 120 && e.caiId != 121) dishes += e.gaiLv;
    EXPECT_GT(dishes, 0) << "level " << r + 1 << " has no weight besides the sauces";
  }
}

}  // namespace

// The chapter, HUD and upgrade scene files hold the children the code looks
// up, of the kinds it casts them to, and load without a complaint.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "support/game/ContentFixture.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::ContentFixture;
using kvt_test::Lookup;
using kvt_test::Kind;
using kvt_test::expectKind;

namespace {

// Maps each scene file to the slash-separated paths that must exist in it; an entry without a kind
// leaves the default of Lookup. An empty list still gets the file loaded and its size checked. The
// second labels of "wan_shijian" and "yinliao_shijian" are named "num2_2", not "num1_2" as in the
// other groups, so a rename must change the scene and its lookup together.
const std::map<std::string, std::vector<Lookup>>& lookups() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::map<std::string, std::vector<Lookup>> m = {
      {"kvt_csb/zhangjie_bj.csb", {}},
      {"kvt_csb/zhangjie.csb", {{"zhangjie"}, {"shangyiye"}, {"xiayiye"}, {"close"}}},
      {"kvt_csb/zhangjie_icon.csb",
       {{"dikuang", Kind::Sprite}, {"dikuang/icon", Kind::Sprite}, {"dikuang/zhuangjie", Kind::Sprite}, {"guanka"}}},
      {"kvt_csb/zhangjie_open.csb", {{"open"}}},
      {"kvt_csb/zhangjie_tongguan.csb", {{"jixu"}}},
      {"kvt_csb/zhangjie_xinxi.csb",
       {{"jinbi"}, {"jinbi/num", Kind::Label}, {"jinbi/jia"}, {"renwu"}, {"chengjiu"}, {"fanhui"}, {"caidan"},
        {"shengji"}, {"pifu"}, {"sound_on"}, {"sound_off"}, {"effect_on"}, {"effect_off"}, {"zhen_on"},
        {"zhen_off"}}},
      {"kvt_csb/shengji.csb", {{"jinbi"}, {"jinbi/num", Kind::Label}, {"close"}, {"quyu"}, {"jindu"}, {"jindu_tiao"}}},
      {"kvt_csb/shengji_icon.csb",
       {{"icon"}, {"icon/icon", Kind::Sprite}, {"icon/zhangjieming", Kind::Sprite}, {"icon/xing2"}, {"icon/xing3"},
        {"icon/xing4"}, {"icon/jiage"}, {"icon/jiage/num", Kind::Label}, {"icon/max"}}},
      {"kvt_csb/shengji_xinxi.csb",
       {{"info", Kind::Label},       {"icon"},
        {"icon/shijian/num1_1", Kind::Label},         {"icon/shijian/num1_2", Kind::Label},
        {"icon/jinbi/num1_1", Kind::Label},           {"icon/jinbi/num1_2", Kind::Label},
        {"icon/guidao/num1_1", Kind::Label},          {"icon/guidao/num1_2", Kind::Label},
        {"icon/wan_shijian/num1_1", Kind::Label},     {"icon/wan_shijian/num2_2", Kind::Label},
        {"icon/yinliao_shijian/num1_1", Kind::Label}, {"icon/yinliao_shijian/num2_2", Kind::Label},
        {"queding"},                                  {"quxiao"},
        {"close"}}},
  };
  return m;
}

// Adds nothing to the fixture; it gives these tests a group name of their own.
class ChapterContent : public ContentFixture {};

TEST_F(ChapterContent, EveryFileHoldsTheNamedChildrenOfTheirKind) {
  for (const auto& [file, paths] : lookups()) {
    SCOPED_TRACE(file);
    // The RefPtr owns the tree for one round of the loop; the nodes found below are borrowed from
    // it.
    RefPtr<Node> root = load(file);
    ASSERT_NE(root.get(), nullptr);
    EXPECT_EQ(root->getContentSize(), Size(680, 1210)) << "laid out against the design size";
    for (const Lookup& l : paths) {
      Node* n = GameHarness::find(root.get(), l.path);
      // Fatal, because the kind check on the next line needs a real node. The first missing path
      // therefore ends the test, and the trace names its file.
      ASSERT_NE(n, nullptr) << l.path;
      expectKind(n, l);
    }
  }
}

TEST_F(ChapterContent, APageHasTenLevelButtonsWithANumberAndADecoration) {
  RefPtr<Node> root = load("kvt_csb/zhangjie_icon.csb");
  const auto& buttons = GameHarness::find(root.get(), "guanka")->getChildren();
  // Exactly ten, because the chapter screen's levels are split by tens: level 10 is on page 1 and
  // level 11 on page 2.
  ASSERT_EQ(buttons.size(), 10u);
  for (Node* b : buttons) {
    EXPECT_NE(dynamic_cast<Sprite*>(b), nullptr);
    // The number and the decoration are reached by index, 0 and 1, not by name, so the order of
    // the children in the scene file matters. Further children may follow.
    ASSERT_GE(b->getChildren().size(), 2u);
    EXPECT_NE(dynamic_cast<Label*>(b->getChildren()[0]), nullptr);
  }
  // The background's first child is the sprite that the skins retexture.
  RefPtr<Node> bg = load("kvt_csb/zhangjie_bj.csb");
  ASSERT_FALSE(bg->getChildren().empty());
  EXPECT_NE(dynamic_cast<Sprite*>(bg->getChildren().front()), nullptr);
}

TEST_F(ChapterContent, EachStarGroupHasOneStepPerLevelAboveTheFirst) {
  RefPtr<Node> root = load("kvt_csb/shengji_icon.csb");
  // The group's name carries its size: "xing2" must hold 2 children, "xing3" 3 and "xing4" 4.
  for (int n : {2, 3, 4})
    EXPECT_EQ(GameHarness::find(root.get(), "icon/xing" + std::to_string(n))->getChildren().size(), static_cast<size_t>(n));
  // The detail popup's groups are all the children of "icon".
  RefPtr<Node> detail = load("kvt_csb/shengji_xinxi.csb");
  // The five are "shijian", "jinbi", "guidao", "wan_shijian" and "yinliao_shijian". An extra child
  // under "icon" would count as a sixth group, so decoration must not be put there.
  EXPECT_EQ(GameHarness::find(detail.get(), "icon")->getChildren().size(), 5u);
}

}  // namespace

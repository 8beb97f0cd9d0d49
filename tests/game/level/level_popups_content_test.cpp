// The level popups' content: the start, goal-bubble, success, failure and
// pause scene files carry every child their views look up, with the kinds
// the views expect, and the images, particles and the spinner they name
// ship.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/base/Geometry.h"
#include "kvt/base/Log.h"
#include "kvt/base/Ref.h"
#include "kvt/io/FileUtils.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Label.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// Loads the popups' scene files straight from the asset folder, without booting the game, and
// checks their node trees. Each test calls load, which also fails on a logged line, asserts that
// the root exists, and then passes node paths to expectKind or expectIcon. The views find their
// nodes by these same names, so a renamed or retyped node shows up here before a popup is opened.
// The last test creates images and particles by name and watches the log in the same way.
class PopupContent : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->setWindowSize(Size(680, 1210));
    FileUtils& f = FileUtils::getInstance();
    f.setResourceRoot(KVT_ASSET_DIR);
    for (const char* p : {"common", "sound", "particle"}) f.addSearchPath(p);
  }
  // The capture lives until the return, so whatever the reader logs while building the tree counts
  // as a failure, and the first line is quoted. The check does not stop the test and the root may
  // be null, so callers assert on it before using it.
  static RefPtr<Node> load(const std::string& file) {
    LogCapture logs;
    RefPtr<Node> root(SceneReader::createNode(file));
    EXPECT_TRUE(logs.lines().empty()) << file << ": " << (logs.lines().empty() ? "" : logs.lines()[0]);
    return root;
  }
  // A subclass of T passes too, since the kind is tested with dynamic_cast. The ASSERT leaves this
  // helper only, so after a missing node the calling test goes on and reports the remaining paths
  // as well.
  template <class T>
  static void expectKind(Node* root, const std::string& path, const std::string& file) {
    Node* n = GameHarness::find(root, path);
    ASSERT_NE(n, nullptr) << file << ": " << path;
    EXPECT_NE(dynamic_cast<T*>(n), nullptr) << file << ": " << path << " has the wrong kind";
  }
  // A goal or limit icon: a picture first (the bubble points at it) and its
  // number label.
  static void expectIcon(Node* root, const std::string& path, const std::string& file) {
    // Both asserts must come before the cast, which reads the first child by index.
    Node* n = GameHarness::find(root, path);
    ASSERT_NE(n, nullptr) << file << ": " << path;
    ASSERT_FALSE(n->getChildren().empty()) << file << ": " << path;
    EXPECT_NE(dynamic_cast<Sprite*>(n->getChildren()[0]), nullptr) << file << ": " << path;
    expectKind<Label>(root, path + "/num", file);
  }
};

TEST_F(PopupContent, TheStartPopupAndItsBubbleCarryWhatTheyLookUp) {
  const std::string file = "kvt_csb/kaishi.csb";
  RefPtr<Node> root = load(file);
  ASSERT_NE(root.get(), nullptr);
  for (const char* b : {"kaishi", "shengji", "close", "tiaojian_likai", "tiaojian_meiyou"})
    expectKind<Sprite>(root.get(), b, file);
  for (const char* i : {"zong_shijian", "zong_guke", "guoguan_zan", "guoguan_liaoli", "guoguan_guke", "guoguan_jinbi"})
    expectIcon(root.get(), i, file);
  RefPtr<Node> bubble = load("kvt_csb/kaishi_jieshao.csb");
  ASSERT_NE(bubble.get(), nullptr);
  expectKind<Label>(bubble.get(), "jieshao/info", "kvt_csb/kaishi_jieshao.csb");
}

TEST_F(PopupContent, TheSuccessPopupCarriesItsCoinsOfferAndLight) {
  const std::string file = "kvt_csb/chenggong.csb";
  RefPtr<Node> root = load(file);
  ASSERT_NE(root.get(), nullptr);
  expectKind<Label>(root.get(), "jinbi", file);
  expectKind<Label>(root.get(), "jiabei/num", file);
  for (const char* n : {"jiabei", "jixu", "guang"}) expectKind<Sprite>(root.get(), n, file);
}

// The buttons lie on the panel "bg", with the double offer shown (the
// file's places) and without it ("jixu" alone at y 222), and the offer and
// "jixu" do not cover each other.
TEST_F(PopupContent, TheSuccessPopupsButtonsLieOnItsPanelWithAndWithoutTheOffer) {
  const std::string file = "kvt_csb/chenggong.csb";
  RefPtr<Node> root = load(file);
  ASSERT_NE(root.get(), nullptr);
  Node* bg = root->getChildByName("bg");
  Node* jiabei = root->getChildByName("jiabei");
  Node* jixu = root->getChildByName("jixu");
  ASSERT_TRUE(bg && jiabei && jixu);
  // The three boxes can be compared without conversion because the panel and both buttons are
  // direct children of the same root.
  const Rect panel = bg->getBoundingBox();
  auto inside = [&](const Rect& r) {
    return r.getMinX() >= panel.getMinX() && r.getMaxX() <= panel.getMaxX() && r.getMinY() >= panel.getMinY() &&
           r.getMaxY() <= panel.getMaxY();
  };
  EXPECT_TRUE(inside(jiabei->getBoundingBox())) << "the double offer";
  EXPECT_TRUE(inside(jixu->getBoundingBox())) << "continue beside the offer";
  // The comparison is strict, so boxes that merely touch fail as well.
  EXPECT_LT(jixu->getBoundingBox().getMaxY(), jiabei->getBoundingBox().getMinY()) << "continue below the offer";
  // 222 is the height the success popup gives "jixu" when the double offer is hidden, and must
  // stay equal to the one in the popup tests.
  jixu->setPositionY(222);
  EXPECT_TRUE(inside(jixu->getBoundingBox())) << "continue alone";
}

TEST_F(PopupContent, BothFailurePopupsCarryGoalReachedAndButtons) {
  for (const std::string file : {"kvt_csb/shibai1.csb", "kvt_csb/shibai2.csb"}) {
    RefPtr<Node> root = load(file);
    ASSERT_NE(root.get(), nullptr);
    // Each name is used twice: "zan" gives "mubiao/guoguan_zan" for the goal and "huode/huode_zan"
    // for what was reached.
    for (const char* n : {"zan", "liaoli", "guke", "jinbi"}) {
      expectIcon(root.get(), std::string("mubiao/guoguan_") + n, file);
      expectIcon(root.get(), std::string("huode/huode_") + n, file);
    }
    for (const char* b : {"chongwan", "shengji", "close", "fuhuo"}) expectKind<Sprite>(root.get(), b, file);
    // The check works both ways: the second file must have the node "tiaojian" and the first must
    // not.
    const bool condition = file == "kvt_csb/shibai2.csb";
    EXPECT_EQ(GameHarness::find(root.get(), "tiaojian") != nullptr, condition) << file;
    if (!condition) continue;
    // This is the node inside "tiaojian", while the row looked up below is a direct child of the
    // root with the same name. The file needs both.
    expectKind<Sprite>(root.get(), "tiaojian/tiaojian_likai", file);
    // The broken condition's cross goes on the first child of the direct
    // child named after it.
    Node* row = root->getChildByName("tiaojian_likai");
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->getChildren().empty());
  }
}

TEST_F(PopupContent, ThePausePopupHasRowsForEveryLevelsChains) {
  const std::string file = "kvt_csb/zanting.csb";
  RefPtr<Node> root = load(file);
  ASSERT_NE(root.get(), nullptr);
  for (const char* b : {"jixu", "fangqi"}) expectKind<Sprite>(root.get(), b, file);
  Node* icon = root->getChildByName("icon");
  ASSERT_NE(icon, nullptr);
  // The shipped levels need up to four chains of up to five dishes.
  ASSERT_GE(icon->getChildren().size(), 4u);
  // Every row is checked, including those beyond the fourth. A slot without an "icon" child fails
  // like one of the wrong kind, because casting null gives null.
  for (Node* row : icon->getChildren()) {
    ASSERT_GE(row->getChildren().size(), 5u);
    for (Node* slot : row->getChildren()) {
      EXPECT_NE(dynamic_cast<Sprite*>(slot), nullptr);
      EXPECT_NE(dynamic_cast<Sprite*>(slot->getChildByName("icon")), nullptr);
    }
  }
}

TEST_F(PopupContent, TheVideoFailNoticeHasItsOkButton) {
  RefPtr<Node> root = load("rewardvideo/videofail.csb");
  ASSERT_NE(root.get(), nullptr);
  expectKind<Sprite>(root.get(), "ok", "rewardvideo/videofail.csb");
}

TEST_F(PopupContent, TheImagesAndFireworksThePopupsNameShip) {
  for (const char* image : {"rewardvideo/video_loading.png", "lock_ad.png", "PNG/zhuye/shibai_2/X.png",
                            "PNG/zhuye/zanting/hui.png", "common/hui.png"}) {
    // A fresh capture for each image keeps one image's log lines from failing the next.
    LogCapture logs;
    RefPtr<Sprite> s(Sprite::create(image));
    EXPECT_TRUE(logs.lines().empty()) << image;
  }
  for (const char* burst : {"particle/jieshu/particle_lihua1.plist", "particle/jieshu/particle_lihua2.plist",
                            "particle/jieshu/particle_lihua3.plist"}) {
    LogCapture logs;
    RefPtr<ParticleSystem> p(ParticleSystem::create(burst));
    EXPECT_NE(p.get(), nullptr) << burst;
    EXPECT_TRUE(logs.lines().empty()) << burst;
  }
}

}  // namespace

// The content pack: every scene file loads cleanly, and the children the
// code looks up are where it looks for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "shell/GameMain.h"
#include "support/game/ContentFixture.h"

using namespace kvt;
using kvt_test::ContentFixture;

namespace {

// Scene file -> name paths (from the file's root) the game looks up.
// A path ending in "#<tag>" asks for a direct child with that tag.
const std::map<std::string, std::vector<std::string>>& lookups() {
  static const std::map<std::string, std::vector<std::string>> m = {
      {"yinsizhengce_res/yinsi_view_shu.csb",
       {"di", "di/agree", "di/disagree", "di/yinsi_lianjie", "di/yinsi_ertong_lianjie", "quanxian_root",
        "quanxian_root/btn_agree", "quanxian_root/btn_disagree", "quanxian_root/btn_ok"}},
      {"yinsizhengce/yinsizhengce_shuping.csb",
       {"yinsizhengce#1", "yinsizhengce#2", "yinsizhengce#3", "yinsizhengce#4", "yinsizhengce#5", "yinsizhengce#6",
        "yinsizhengce#7", "yinsizhengce#8", "yinsizhengce#9", "yinsizhengce#10", "yinsizhengce#11",
        "yinsizhengce#12", "yinsizhengce#13"}},
      {"yinsizhengce/yinsizhengce_hengping.csb", {"yinsizhengce#1"}},
      {"kvt_csb/xinshou.csb",
       {"bg", "duihua1/info", "duihua2/info", "duihua3/info", "duihua4/info"}},
      {"kvt_csb/xinshou_duihua.csb", {"ren/yanpi", "duihua/info", "duihua/duihua", "duihua/xiayibu"}},
  };
  return m;
}

std::vector<std::string> sceneFiles() {
  std::vector<std::string> out;
  const std::filesystem::path src = std::filesystem::path(KVT_SOURCE_DIR) / "assets";
  for (const auto& e : std::filesystem::recursive_directory_iterator(src))
    if (e.is_regular_file() && e.path().extension() == ".csb")
      out.push_back(std::filesystem::relative(e.path(), src).generic_string());
  return out;
}

class Content : public ContentFixture {};

TEST_F(Content, EverySceneFileLoadsWithoutAComplaint) {
  const std::vector<std::string> files = sceneFiles();
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    LogCapture logs;
    RefPtr<Node> root(SceneReader::createNode(file));
    EXPECT_NE(root.get(), nullptr) << file;
    EXPECT_TRUE(logs.lines().empty()) << file << ": " << (logs.lines().empty() ? "" : logs.lines()[0]);
    SceneReader::createTimeline(file);  // a file without a timeline is fine; a bad one logs
    EXPECT_TRUE(logs.lines().empty()) << file << " (timeline)";
  }
}

TEST_F(Content, TheChildrenTheCodeLooksUpAreThere) {
  for (const auto& [file, paths] : lookups()) {
    RefPtr<Node> root(SceneReader::createNode(file));
    ASSERT_NE(root.get(), nullptr) << file << " is not shipped";
    for (const std::string& path : paths) EXPECT_NE(findTagged(root.get(), path), nullptr) << file << ": " << path;
  }
}

TEST_F(Content, ConsentButtonsDoNotOverlapAndTheirPanelIsHidden) {
  RefPtr<Node> root(SceneReader::createNode("yinsizhengce_res/yinsi_view_shu.csb"));
  ASSERT_NE(root.get(), nullptr);
  Node* di = root->getChildByName("di");
  Node* panel = root->getChildByName("quanxian_root");
  EXPECT_FALSE(panel->isVisible());
  // Boxes in the root's space: "di"'s buttons are asked first, so a panel
  // button lying on one could never be pressed.
  std::vector<Rect> boxes;
  auto check = [&](Node* parent, const char* name) {
    Node* n = parent->getChildByName(name);
    const Rect local = n->getBoundingBox();
    EXPECT_GT(local.size.width, 40) << name;
    EXPECT_GT(local.size.height, 20) << name;
    EXPECT_GE(local.getMinX(), 0) << name;
    EXPECT_LE(local.getMaxX(), parent->getContentSize().width) << name;
    const Rect b = parent->getNodeToParentTransform().apply(local);
    for (const Rect& o : boxes) EXPECT_FALSE(b.intersectsRect(o)) << name;
    boxes.push_back(b);
  };
  for (const char* name : {"agree", "disagree", "yinsi_lianjie", "yinsi_ertong_lianjie"}) check(di, name);
  for (const char* name : {"btn_agree", "btn_ok"}) check(panel, name);
}

TEST_F(Content, StartUpImagesAndTheBackgroundParticleResolve) {
  for (const char* image : {"ad.png", "hei.png", "common/hui.png"}) {
    RefPtr<Node> s(Sprite::create(image));
    EXPECT_NE(s.get(), nullptr) << image;
  }
  LogCapture logs;
  RefPtr<ParticleSystem> p(ParticleSystem::create(GameMain::kBackgroundParticle));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_TRUE(logs.lines().empty());
  // It decorates the whole run, so it must never end and remove itself.
  EXPECT_LT(p->getConfig().duration, 0);
  EXPECT_GT(p->getConfig().maxParticles, 0);
}

}  // namespace

// The cross-promotion's content: the children each view looks up are in its
// scene file, the pictures and the spark load, and the web service's fixtures
// have a picture for every app.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "support/game/ContentFixture.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::ContentFixture;

namespace {

// Checks that the promotion's scene files, pictures, particle effect and server fixtures fit
// together. The scene test loads each file and resolves a table of child paths through lookup,
// which splits off a minimum child count and leaves the rest to the fixture's search. Further
// checks pair slots with their labels, load the pictures one by one and compare the fixture's icon
// names with the files on disk. The tests share no state of their own.
class PromoContent : public ContentFixture {};

// "a/b" follows names; "a/*N" asks for at least N children; "a#t" a tag.
Node* lookup(Node* root, const std::string& path, size_t& atLeast) {
  // Cleared first, so a path without a count asks for zero children and the caller's comparison
  // holds for any node found.
  atLeast = 0;
  std::string p = path;
  if (const size_t star = p.find("/*"); star != std::string::npos) {
    atLeast = std::stoul(p.substr(star + 2));
    p = p.substr(0, star);
  }
  return ContentFixture::findTagged(root, p);
}

TEST_F(PromoContent, TheChildrenTheViewsLookUpAreThere) {
  // An empty path list still requires the scene file to load.
  const std::map<std::string, std::vector<std::string>> files = {
      {"apps/apps_bj_heng.csb", {}},
      {"apps/apps_shu.csb", {"gundong/xin/*4", "gundong/gengduo", "end", "close"}},
      {"apps/apps_shu_close.csb", {"close"}},
      {"apps/apps_1ceng_shu.csb", {"gengduo/*4"}},
      {"apps/app_zhanshi_shu.csb", {"bg/kuang_root/*3", "bg/btn_more", "bg/btn_close"}},
      {"apps/add_more_anim_node.csb", {"root/*3", "name_root#1", "name_root#2", "name_root#3"}},
      {"moregames/moregames.csb", {"moregames"}},
      {"moregames/moregames_btn.csb", {"moregames"}},
      {"kefu/kefu_shu_btn.csb", {"kefu"}},
      {"kefu/kefu_shu.csb", {"btn_agree", "btn_disagree", "close"}},
      {"rateus/rateus_shu.csb", {"common"}},
      {"pingfen_res/PingFen_node.csb", {"bg/biaoti", "bg/neirong", "bg/queren", "bg/quxiao", "bg/close"}},
  };
  for (const auto& [file, paths] : files) {
    // The reference holds the tree for the whole pass, since the nodes looked up below are raw
    // pointers into it.
    RefPtr<Node> root = load(file);
    ASSERT_NE(root.get(), nullptr) << file;
    for (const std::string& path : paths) {
      size_t atLeast = 0;
      Node* n = lookup(root.get(), path, atLeast);
      // Must be fatal, because the next check dereferences the node.
      ASSERT_NE(n, nullptr) << file << ": " << path;
      EXPECT_GE(n->getChildrenCount(), atLeast) << file << ": " << path;
    }
  }
  // Every slot carries its name label; the teaser's slots carry tags that
  // find their labels.
  for (const char* file : {"apps/apps_shu.csb", "apps/apps_1ceng_shu.csb", "apps/app_zhanshi_shu.csb"}) {
    RefPtr<Node> root(SceneReader::createNode(file));
    // The slots hang under a different parent in each file, so the path is chosen by file name.
    Node* slots = GameHarness::find(root.get(), std::string(file) == "apps/apps_shu.csb"        ? "gundong/xin"
                                                : std::string(file) == "apps/apps_1ceng_shu.csb" ? "gengduo"
                                                                                                 : "bg/kuang_root");
    // This loop would pass on a parent without children; the minimum counts in the table above are
    // what demand that slots exist.
    for (Node* s : slots->getChildren()) EXPECT_NE(s->getChildByName("name"), nullptr) << file;
  }
  RefPtr<Node> teaser(SceneReader::createNode("apps/add_more_anim_node.csb"));
  // Slots and labels sit under separate parents and are joined by tag alone: a slot tagged 2 needs
  // a child tagged 2 under name_root.
  for (Node* s : teaser->getChildByName("root")->getChildren())
    EXPECT_NE(teaser->getChildByName("name_root")->getChildByTag(s->getTag()), nullptr);
  EXPECT_NE(SceneReader::createTimeline("apps/add_more_anim_node.csb"), nullptr);
}

TEST_F(PromoContent, PicturesAndTheSparkLoad) {
  std::vector<std::string> images = {"yinsizhengcekuang/video_loading.png", "apps/more_new.png",
                                     "moregames/mainbtn_more_zh.png",       "rateus/pingjia_zhongwen.png",
                                     "rateus/pingjia_yingwen.png"};
  for (int i = 1; i <= 7; ++i) images.push_back("moregames/" + std::to_string(i) + ".png");
  for (int i = 1; i <= 4; ++i) images.push_back("pingfen_res/w_yingwen_" + std::to_string(i) + ".png");
  for (const std::string& image : images) {
    LogCapture logs;
    RefPtr<Node> s(Sprite::create(image));
    EXPECT_NE(s.get(), nullptr) << image;
  }
  // A separate capture from those in the loop, so the check for no log lines concerns the particle
  // file and not the pictures.
  LogCapture logs;
  RefPtr<ParticleSystem> p(ParticleSystem::create("moregames/anniu_gen.plist"));
  ASSERT_NE(p.get(), nullptr);
  EXPECT_TRUE(logs.lines().empty());
  EXPECT_LT(p->getConfig().duration, 0) << "the spark runs for ever";
}

TEST_F(PromoContent, EveryFixtureAppHasItsPicture) {
  for (const char* dir : {"promo_server"}) {
    const std::filesystem::path folder = std::filesystem::path(KVT_ASSET_DIR) / dir;
    std::ifstream in(folder / "apps.json");
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(ss.str().c_str());
    // A missing or malformed apps.json stops here too: empty or broken text does not parse to an
    // object, and the short circuit keeps HasMember from being called on a non-object.
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("lists"));
    for (const char* type : {"1", "2", "5"}) {
      // Checked before indexing, since RapidJSON's operator[] needs the member to exist.
      ASSERT_TRUE(doc["lists"].HasMember(type)) << type;
      // Icon names are resolved against the folder that holds apps.json.
      for (const auto& app : doc["lists"][type].GetArray())
        EXPECT_TRUE(std::filesystem::exists(folder / app["icon"].GetString())) << app["icon"].GetString();
    }
  }
}

}  // namespace

// The publisher's scene files (map, collection, daily, trophies, screenshot,
// video coins, policy dialog, exit dialog) hold the children the code looks up,
// of the kinds it casts them to, and load without a complaint.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/particle/ParticleSystem.h"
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

const std::map<std::string, std::vector<Lookup>>& lookups() {
  // Built once, on the first call. Paths start below the root and use slashes, so daily/daily/day
  // is a day inside a daily inside a daily. An entry that names no kind keeps Lookup's default,
  // and an empty list leaves only the load and the size to check.
  static const std::map<std::string, std::vector<Lookup>> m = {
      {"zvq_csb/ditu_bj.csb", {}},
      {"zvq_csb/ditu.csb", {{"level", Kind::Sprite}, {"step", Kind::Sprite}, {"flag", Kind::Sprite}}},
      {"collect/collection.csb", {{"card", Kind::Sprite}, {"close"}}},
      {"collect/collect.csb", {{"guang"}, {"core"}}},
      {"daily/daily.csb", {{"daily"}, {"daily/daily"}, {"daily/daily/day"}, {"daily/daily/today"}, {"daily/flag"},
                           {"daily/close"}}},
      {"6_bj.csb", {}},
      {"6.csb", {{"jiangbei", Kind::Sprite}, {"jiangbeihui", Kind::Sprite}}},
      {"6_open.csb", {{"guang"}, {"jiangbei", Kind::Sprite}}},
      {"printscreen/printscreen.csb", {{"png"}, {"core"}, {"close"}, {"email"}, {"photo"}}},
      {"kvt_csb/kanshipin.csb", {{"queren"}, {"close"}}},
      {"yinsizhengcekuang/yinsizhengcekuang_shu_bj.csb", {}},
      {"yinsizhengcekuang/yinsizhengcekuang_shu.csb", {{"info", Kind::Label}}},
      {"yinsizhengcekuang/yinsizhengcekuang_shu_close.csb", {{"close"}, {"tiao", Kind::Sprite}}},
      {"apps/tuichu_shu.csb", {{"gengduo"}, {"close"}, {"tuichu"}, {"more_apps"}}},
  };
  return m;
}

// The tags each family of children must carry, one child per tag.
const std::map<std::string, std::pair<std::string, int>>& tagged() {
  // The key joins file and child name, as one file can hold several families. The value gives the
  // parent's path, empty for the root, and the highest tag: daily/daily.csb|flag means seven
  // children called flag under daily, tagged 1 to 7.
  static const std::map<std::string, std::pair<std::string, int>> m = {
      {"zvq_csb/ditu.csb|level", {"", 10}},     {"zvq_csb/ditu.csb|step", {"", 9}},
      {"collect/collection.csb|card", {"", 12}}, {"daily/daily.csb|daily", {"daily", 7}},
      {"daily/daily.csb|flag", {"daily", 7}},    {"6.csb|jiangbei", {"", 9}},
      {"6.csb|jiangbeihui", {"", 9}},            {"6_open.csb|jiangbei", {"", 9}},
      {"apps/tuichu_shu.csb|app", {"gengduo", 3}},
  };
  return m;
}

class PublisherContent : public ContentFixture {};

TEST_F(PublisherContent, EveryFileHoldsTheNamedChildrenOfTheirKind) {
  for (const auto& [file, paths] : lookups()) {
    SCOPED_TRACE(file);
    RefPtr<Node> root = load(file);
    ASSERT_NE(root.get(), nullptr);
    // rfind with position 0 is a starts-with test. Files in these three folders are 1024 high and
    // the others 1210, so apps/tuichu_shu.csb must come out at 680 by 1024 and 6.csb at 680 by
    // 1210.
    const bool publisher = file.rfind("printscreen/", 0) == 0 || file.rfind("yinsizhengcekuang/", 0) == 0 ||
                           file.rfind("apps/", 0) == 0;
    const float h = publisher ? 1024 : 1210;
    EXPECT_EQ(root->getContentSize(), Size(680, h)) << "laid out against the design size";
    for (const Lookup& l : paths) {
      Node* n = GameHarness::find(root.get(), l.path);
      // Stops before expectKind gets a null node. It ends the whole test, not just this file's
      // round.
      ASSERT_NE(n, nullptr) << l.path;
      expectKind(n, l);
    }
  }
}

TEST_F(PublisherContent, EachFamilyCarriesItsTagsOnce) {
  for (const auto& [key, family] : tagged()) {
    SCOPED_TRACE(key);
    const std::string file = key.substr(0, key.find('|'));
    const std::string name = key.substr(key.find('|') + 1);
    RefPtr<Node> root = load(file);
    Node* parent = family.first.empty() ? root.get() : GameHarness::find(root.get(), family.first);
    ASSERT_NE(parent, nullptr);
    std::map<int, int> seen;
    for (Node* c : parent->getChildren())
      if (c->getName() == name) ++seen[c->getTag()];
    // The size has to be checked before the loop, since seen[tag] adds a zero entry for a tag that
    // is absent. Nine children with tag 4 twice and no 9 give size 8 and fail here; the loop then
    // pins the tags to 1 up to the count.
    ASSERT_EQ(seen.size(), static_cast<size_t>(family.second));
    for (int tag = 1; tag <= family.second; ++tag) EXPECT_EQ(seen[tag], 1) << tag;
  }
}

TEST_F(PublisherContent, EveryExitSlotHasItsNameLabelAndPlayBadge) {
  RefPtr<Node> root = load("apps/tuichu_shu.csb");
  // Goes over every child of gengduo, whatever its name, so a node added there needs both a name
  // label and a wan child.
  for (Node* slot : GameHarness::find(root.get(), "gengduo")->getChildren()) {
    EXPECT_NE(dynamic_cast<Label*>(slot->getChildByName("name")), nullptr) << slot->getTag();
    EXPECT_NE(slot->getChildByName("wan"), nullptr) << slot->getTag();
  }
}

TEST_F(PublisherContent, TheirParticleFilesAndPicturesLoad) {
  LogCapture logs;
  for (const char* plist : {"particle/guanka/particle_guanka.plist", "collect/kapian.plist", "collect/gensui.plist"})
    EXPECT_NE(RefPtr<ParticleSystem>(ParticleSystem::create(plist)).get(), nullptr) << plist;
  std::vector<std::string> images = {"collect/card_0.png", "hui.png", "printscreen/printscreen_alpha_bg.png"};
  // card_1 to card_12 match the twelve card tags in tagged(); card_0 is listed above on its own.
  for (int id = 1; id <= 12; ++id) images.push_back("collect/card_" + std::to_string(id) + ".png");
  for (const char* b : {"set_on", "set_off", "home", "music_on", "music_off", "next", "save", "common", "map"})
    images.push_back(std::string("mainbtn_") + b + ".png");
  for (const std::string& image : images) EXPECT_NE(RefPtr<Sprite>(Sprite::create(image)).get(), nullptr) << image;
  // Catches a load that logs something yet still returns an object. The message after << is
  // evaluated only on failure, so lines()[0] is not read from an empty list.
  EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];
}

}  // namespace

// The kit's content: its scene files hold the children the kit's code and
// the host's stages look up, its drawn pictures are there at the sizes the
// tools rely on, every numbered dress-up picture the composer can name for
// 0..8 exists, and the colouring picture is clean line art.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/Image.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/ui/SceneReader.h"
#include "support/game/ContentFixture.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;
using kvt_test::ContentFixture;

namespace {

class KitContent : public ContentFixture {
 protected:
  static RefPtr<Image> picture(const std::string& name) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) return {};
    return RefPtr<Image>(Image::createWithImageFile(path));
  }
};

TEST_F(KitContent, SceneFilesHoldWhatTheKitLooksUp) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> lookups = {
      {"kvt_csb/kit/zhuangban.csb",
       {"face", "face/yanjing", "toufa", "toufa_hou", "nv/face", "nv/toufa", "nv/toufa_hou", "nv/toushi",
        "nv/erhuan", "nv/xianglian", "nv/shangyi", "nv/shangyi_hou", "nv/shangyi_qian", "nv/lianyiqun",
        "nv/lianyiqun_hou", "nv/lianyiqun_qian", "nv/xiayi", "nv/xiayi_hou", "nv/waitao", "nv/waitao_hou",
        "nv/waitao_qian", "nv/shouchi", "nv/xiezi", "nv/yundongxie", "nv/gaogenxie", "nv/liangxie", "nv/xuezi",
        "nv/wazi", "nv/xiebeibao", "nv/xiebeibao_hou", "nv/shoubao", "nv/pibao", "nv/mojing", "nv/shouzhuo"}},
      {"kvt_csb/kit/tool.csb",
       {"bg", "tool", "tool/tool1", "tool/tool2", "tool/tool1/hezi1_guan", "tool/tool1/hezi1_kai",
        "tool/tool2/hezi2_guan", "tool/tool2/hezi2_kai", "tool/tool1/yingzi"}},
      {"kvt_csb/kit/tuse.csb", {"huaban", "yanse"}},
      {"kvt_csb/kit/shua.csb", {"panzi"}},
      {"kvt_csb/kit/chi.csb", {"shiwu"}},
  };
  for (const auto& [file, paths] : lookups) {
    RefPtr<Node> root = load(file);
    ASSERT_NE(root.get(), nullptr) << file;
    for (const std::string& p : paths) EXPECT_NE(GameHarness::find(root.get(), p), nullptr) << file << ": " << p;
  }
  // Pages lie 680 design units apart; each shadow carries its tool's tag.
  RefPtr<Node> tray(SceneReader::createNode("kvt_csb/kit/tool.csb"));
  EXPECT_EQ(GameHarness::find(tray.get(), "tool/tool2")->getPositionX(), 680);
  for (Node* page : GameHarness::find(tray.get(), "tool")->getChildren())
    for (Node* n : page->getChildren())
      if (n->getName() == "yingzi") {
        bool owner = false;
        for (Node* t : page->getChildren()) owner |= t != n && t->getTag() == n->getTag();
        EXPECT_TRUE(owner) << page->getName() << " shadow " << n->getTag();
      }
}

TEST_F(KitContent, TheToolsPicturesAreThere) {
  // The brush paints a base with a draw picture of the same size.
  RefPtr<Image> dirty = picture("kit/shua/zang.png"), clean = picture("kit/shua/ganjing.png");
  ASSERT_TRUE(dirty && clean);
  EXPECT_EQ(dirty->getWidth(), clean->getWidth());
  EXPECT_EQ(dirty->getHeight(), clean->getHeight());
  ASSERT_TRUE(picture("kit/chi/juan.png"));
  for (const char* f : {"selectflag.png", "selectflag_nomove.png", "common/page_c.png", "common/page_n.png"})
    EXPECT_FALSE(FileUtils::getInstance().fullPathForFilename(f).empty()) << f;

  // Line art: every pixel is opaque pure white or pure black, so regions are
  // exact colours and outlines are never a fill's start.
  RefPtr<Image> art = picture("kit/tuse/xianhua.png");
  ASSERT_TRUE(art);
  int black = 0, other = 0;
  for (int y = 0; y < art->getHeight(); ++y)
    for (int x = 0; x < art->getWidth(); ++x) {
      const Color4B p = art->getPixel(x, y);
      if (p == Color4B{0, 0, 0, 255}) ++black;
      else if (!(p == Color4B{255, 255, 255, 255})) ++other;
    }
  EXPECT_GT(black, 1000);
  EXPECT_EQ(other, 0);
}

TEST_F(KitContent, EveryDressUpPictureForZeroToEight) {
  const std::vector<std::pair<std::string, std::string>> families = {
      {"zvq_6/huazhuang/zvq_tongkong", ".png"}, {"zvq_6/huazhuang/zvq_toufa", "_1.png"},
      {"zvq_6/huazhuang/zvq_toufahou", "_1.png"}, {"xjw_6/st/xjw_toufa", ".png"},
      {"xjw_6/st/xjw_toufahou", ".png"}, {"xjw_6/st/xjw_xiezi", ".png"},
      {"qxv_5/zhuangban/qxv_caiqiu", ".png"}, {"jzx_5/jzx_zhuangban/jzx_wazi", ".png"}};
  std::vector<std::pair<std::string, std::string>> all = families;
  for (const char* n : {"toushi", "erhuan", "xianglian", "shangyi", "shangyihou", "shangyiqian", "lianyi",
                        "lianyihou", "lianyiqian", "xiayi", "xiayihou", "waitao", "waitaohou", "waitaoqian",
                        "yundongxie", "gaogenxie", "liangxie", "xuezi", "beibao", "beibaohou", "shoudai", "pibao",
                        "yanjing", "shoulian"})
    all.emplace_back(std::string("zvq_1/zhuangban/zvq_") + n, ".png");
  for (const auto& [prefix, suffix] : all)
    for (int n = 0; n <= 8; ++n) {
      const std::string f = prefix + std::to_string(n) + suffix;
      EXPECT_FALSE(FileUtils::getInstance().fullPathForFilename(f).empty()) << f;
    }
}

}  // namespace

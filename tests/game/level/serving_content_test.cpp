// The pictures and particles that serving, the stations and the automatic
// serving name at run time are in the content pack, and load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/base/Ref.h"
#include "kvt/io/FileUtils.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "support/game/ContentFixture.h"

using namespace kvt;

namespace {

// Each picture and the particle file is created by its path while a log capture is open, and
// passes only if an object comes back and nothing was logged.
class ServingContent : public kvt_test::ContentFixture {};

TEST_F(ServingContent, EveryPictureTheLevelNamesLoads) {
  std::vector<std::string> files = {
      "PNG/guanqia/zhangjie_1/panzi0.png",      "PNG/guanqia/zhangjie_1/panzi.png",
      "PNG/guanqia/jb.png",                     "PNG/guanqia/zan.png",
      "list_yes_1.png",                         "streak.png",
      "PNG/guanqia/zhangjie_4/jiemojiang.png",  "PNG/guanqia/zhangjie_4/shalajiang.png",
      "PNG/ui/anzw.png",                        "PNG/ui/anyw.png",
      "PNG/ui/anzwh.png",                       "PNG/ui/anywh.png",
      "duigou.png",
  };
  // Adds four paths to each of two families, from PNG/ui/1.png and pan1.png up to PNG/ui/4.png and
  // pan4.png.
  for (int n = 1; n <= 4; ++n) {
    files.push_back("PNG/ui/" + std::to_string(n) + ".png");
    files.push_back("PNG/guanqia/zhangjie_1/pan" + std::to_string(n) + ".png");
  }
  // Six station pictures in three steps give 18 paths; the number is the station's upgrade level,
  // so a missing one would show only after that upgrade.
  for (int n = 1; n <= 3; ++n)
    for (const char* s : {"jiemojiang_", "shalajiang_", "tangguo_", "tangwan_", "wanzhongtang_", "yinliao_"})
      files.push_back("PNG/guanqia/zhangjie_4/" + std::string(s) + std::to_string(n) + ".png");
  for (const std::string& f : files) {
    // A fresh capture for each file ties a logged line to the file that caused it.
    LogCapture logs;
    RefPtr<Sprite> s(Sprite::create(f));
    EXPECT_NE(s.get(), nullptr) << f;
    EXPECT_TRUE(logs.lines().empty()) << f;
  }
}

TEST_F(ServingContent, TheFlightsTrailParticleLoadsAsAFreeEmitter) {
  LogCapture logs;
  RefPtr<ParticleSystem> p(ParticleSystem::create("particle_jjj.plist"));
  // Stops here on a failed load, because the configuration is read through this pointer below.
  ASSERT_NE(p.get(), nullptr);
  EXPECT_TRUE(logs.lines().empty());
  EXPECT_EQ(p->getConfig().positionType, ParticlePositionType::Free) << "a flying coin leaves its trail behind";
}

}  // namespace

// Whole runs of the host with the publisher's web service: the local one on
// loopback by default, none, or another address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kvt/render/Image.h"
#include "support/HostRun.h"

namespace {

using PlayRun = kvt_test::HostRun;

class PromoPlay : public kvt_test::HostRunTest {
 protected:
  void SetUp() override {
    // The host inherits these; a proxy would turn loopback runs into proxy runs.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
    HostRunTest::SetUp();
  }
  PlayRun play(const std::string& args) {
    return HostRunTest::play("--config " + kvt_test::javaPartConfig("consent-given.json") + " " + args);
  }
  static size_t count(const std::string& text, const std::string& what) { return kvt_test::countOf(text, what); }
};

TEST_F(PromoPlay, TheLocalServiceFillsTheListsAndThePicturesShowTheIcons) {
  const PlayRun r = play("--seconds 22 --show-promo");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("promo server: http://127.0.0.1:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("java -> setAppList"), std::string::npos) << r.out;
  // All three exit icons arrived (the queue takes them first).
  EXPECT_EQ(count(r.out, "log: http png success"), 3u) << r.out;
  EXPECT_EQ(r.out.find("http fail"), std::string::npos) << r.out;
  for (const char* picture : {"promo-HomeView-buttons.png", "promo-AppView.png", "promo-CaiNiXiHuanView.png"}) {
    kvt::Image img;
    ASSERT_TRUE(img.initWithImageFile((root / "out" / picture).string())) << picture << "\n" << r.out;
    EXPECT_EQ(img.getWidth(), 720);
  }
}

TEST_F(PromoPlay, WithoutTheServiceTheGameKeepsAskingWithoutHarm) {
  // A port nobody listens on: every list fails and waits longer each time.
  const PlayRun r = play("--seconds 8 --promo-host http://127.0.0.1:9");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("promo server:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("http fail"), std::string::npos) << r.out;
  // 0.5 + 1 + 2 + 4 s of waits fit in the run after the hand-over: a handful
  // of tries per list, not a storm.
  EXPECT_LE(count(r.out, "http fail"), 15u) << r.out;
  EXPECT_NE(r.out.find("screen: HomeView"), std::string::npos) << r.out;

  const PlayRun off = play("--seconds 2 --no-promo-server");
  ASSERT_EQ(off.status, 0) << off.out;
  EXPECT_EQ(off.out.find("promo server:"), std::string::npos) << off.out;
}

}  // namespace

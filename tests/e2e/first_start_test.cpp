// A first start of the host with the player's scripted taps: consent, login,
// logo, splash, title, start and the chapter screen, each pictured; and the
// config's tap list refused when it is malformed.
#include <gtest/gtest.h>

#include <string>

#include "kvt/render/Image.h"
#include "support/HostRun.h"

namespace {

using kvt_test::HostRun;

class FirstStart : public kvt_test::HostRunTest {};

TEST_F(FirstStart, ConsentAgreeLoginLogoSplashTitleStartChapterScreen) {
  const HostRun r = play("--seconds 20 --config " + kvt_test::javaPartConfig("first-start.json"));
  ASSERT_EQ(r.status, 0) << r.out;
  // Offset into the log where the last matched step begins; it only moves forward, so the list
  // below checks order as well as presence.
  size_t at = 0;
  for (const char* step : {"screen: YinSiView", "tap: screen/*/di/agree", "java: onZunaLogin()", "java -> onZunaLoginEnd",
                           "screen: LogoView", "java: showSplash()", "java -> onSplashClose", "java: onAllInit()",
                           "screen: HomeView", "tap: screen/kaichang/start", "screen: ZhangJieView"}) {
    // Searching from `at` means a step logged only before its predecessor counts as missing: a
    // HomeView line printed only ahead of onAllInit() would fail here.
    const size_t found = r.out.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << r.out;
    // Kept at the start of the match, not past it; neighbouring steps must therefore differ, or
    // one log line would satisfy both.
    at = found;
  }
  // The two taps are agree and start; the comma keeps a count such as 20 from matching.
  EXPECT_NE(r.out.find("taps 2,"), std::string::npos) << r.out;
  for (const char* shot : {"screen-YinSiView", "tap-agree", "screen-LogoView", "screen-HomeView", "tap-start",
                           "screen-ZhangJieView"}) {
    const std::string png = picture(shot);
    ASSERT_FALSE(png.empty()) << shot << "\n" << r.out;
    kvt::Image img;
    ASSERT_TRUE(img.initWithImageFile(png)) << png;
    EXPECT_EQ(img.getWidth(), 720);
    EXPECT_EQ(img.getHeight(), 1280);
  }
  // The consent is stored: a second run goes straight to the login.
  const HostRun again = play("--seconds 1");
  // This run is given no tap list, so reaching the login depends on the consent kept by the first
  // run.
  EXPECT_EQ(again.out.find("screen: YinSiView"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("java: onZunaLogin()"), std::string::npos) << again.out;
}

TEST_F(FirstStart, ATimedTapOnAMissingNodeIsSkippedWithALine) {
  // The tap falls due at 1.0 s, inside the 2 s run, so it is really attempted.
  const HostRun r = play("--seconds 2 --config " + writeConfig(R"({"taps": [{"node": "screen/nothing/here", "at": 1.0}]})"));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("tap: screen/nothing/here is not there"), std::string::npos) << r.out;
  // A skipped tap is not counted.
  EXPECT_NE(r.out.find("taps 0,"), std::string::npos) << r.out;
}

TEST_F(FirstStart, MalformedTapsAreRefused) {
  // One fault per entry: taps not a list, no node, no time, an unknown `when`, both `when` and
  // `at`, a negative time, an unknown key.
  for (const char* json : {R"({"taps": {}})", R"({"taps": [{"when": "shown"}]})",
                           R"({"taps": [{"node": "screen/a"}]})", R"({"taps": [{"node": "screen/a", "when": "later"}]})",
                           R"({"taps": [{"node": "screen/a", "when": "shown", "at": 2}]})",
                           R"({"taps": [{"node": "screen/a", "at": -1}]})",
                           R"({"taps": [{"node": "screen/a", "at": 1, "finger": 2}]})"}) {
    const HostRun r = play("--seconds 1 --config " + writeConfig(json));
    EXPECT_NE(r.status, 0) << json << "\n" << r.out;
    // A nonzero status could come from any failure, so the output must mention taps too.
    EXPECT_NE(r.out.find("taps"), std::string::npos) << json << "\n" << r.out;
  }
}

}  // namespace

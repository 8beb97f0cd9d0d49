// The policy text and its dialog, against a loopback web service: the
// cleaning table (the loops always end), one request for two opens, replies
// that hold no text or fail (nothing shown, asked again 0.5 s later), the
// text in the scroll view under the close bar, the banner hidden meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "kvt/base/Log.h"
#include "kvt/net/HttpClient.h"
#include "kvt/net/HttpRequest.h"
#include "kvt/render/Label.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/ScrollView.h"
#include "platform/YinSiZhengCeKuangView.h"
#include "platform/YinSiZhengCeManager.h"
#include "promo/AppManager.h"
#include "promo_server/PromoServer.h"
#include "shell/UiLayer.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

// --- cleaning -----------------------------------------------------------------

TEST(PolicyText, CleaningMakesOneLinePerParagraphAndBreakAndAlwaysEnds) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"<p>Hello</p><p>A&amp;B<br/>C</p>", "Hello\nA B\nC\n"},
      {"just one line", "just one line\n"},
      {"", "\n"},
      {"a>b<c", "a>b<c\n"},
      {"x;y&z", "x;y&z\n"},
      {"><", "><\n"},
      {";&", ";&\n"},
      {"<b>bold</b> &lt;tag&gt;", "bold  tag \n"},
      {"<p></p>", "\n"},
      {"one<br/><br/>three", "one\n\nthree\n"},
  };
  for (const Case& c : cases) {
    YinSiZhengCeManager::getInstance()->decodeNeiRong(c.in);
    EXPECT_EQ(YinSiZhengCeManager::getInstance()->getYinSiNeiRong(), c.out) << c.in;
  }
}

TEST(PolicyText, SplittingKeepsEmptyPiecesAndDropsAnEmptyRest) {
  using V = std::vector<std::string>;
  EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("a</p></p>b</p>", "</p>"), (V{"a", "", "b"}));
  EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("a</p>b", "</p>"), (V{"a", "b"}));
  EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("plain", "</p>"), (V{"plain"}));
  EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie("", "</p>"), (V{""}));
}

// Hostile replies: the service is plain http, so anything may come back.
TEST(PolicyText, ADeeplyNestedReplyIsRefusedWithoutOverflowingTheStack) {
  YinSiZhengCeManager::getInstance()->setYinSiNeiRong("");
  HttpResponse r;
  r.succeeded = true;
  r.tag = YinSiZhengCeManager::kTag;
  r.body.assign(1000000, '[');
  LogCapture logs;
  YinSiZhengCeManager::getInstance()->onResponseCallback(r);
  EXPECT_TRUE(YinSiZhengCeManager::getInstance()->getYinSiNeiRong().empty());
  EXPECT_TRUE(logs.contains("nested deeper than"));
}

TEST(PolicyText, MegabytesOfMarkupAreCleanedInOnePassAndTheTextShownIsCut) {
  // Four megabytes of empty tags and entities clean to nothing (one pass;
  // erasing from the front took over a minute).
  std::string markup;
  for (int i = 0; i < 1000000; ++i) markup += (i % 2) ? "<>" : "&;";
  EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu(markup), std::string(500000, ' '));
  // A long text is cut to 64 KiB and still ends its last line.
  LogCapture logs;
  YinSiZhengCeManager::getInstance()->decodeNeiRong(std::string(200 * 1024, 'x'));
  const std::string& shown = YinSiZhengCeManager::getInstance()->getYinSiNeiRong();
  EXPECT_EQ(shown, std::string(64 * 1024, 'x') + "\n");
  EXPECT_TRUE(logs.contains("only the first 65536 are shown"));
  // The cut never splits a character: a 3-byte character across the limit
  // is left out whole.
  const std::string han = "\xe4\xb8\xad";  // one CJK character
  YinSiZhengCeManager::getInstance()->decodeNeiRong(std::string(64 * 1024 - 1, 'x') + han);
  EXPECT_EQ(YinSiZhengCeManager::getInstance()->getYinSiNeiRong(), std::string(64 * 1024 - 1, 'x') + "\n");
  // A text that fits is shown whole.
  YinSiZhengCeManager::getInstance()->decodeNeiRong(std::string(64 * 1024 - 1, 'x'));
  EXPECT_EQ(YinSiZhengCeManager::getInstance()->getYinSiNeiRong().size(), 64u * 1024);
}

// --- against the web service --------------------------------------------------

// Replies handed to the manager as the client would hand them.
TEST(PolicyText, RepliesThatHoldNoTextAreLoggedAndLeaveTheTextEmpty) {
  struct Case {
    const char* what;
    bool succeeded;
    const char* tag;
    const char* body;
    const char* logged;
  };
  const Case cases[] = {
      {"failed", false, YinSiZhengCeManager::kTag, "", "http fail: "},
      {"another tag", true, "http_other", R"({"data":{"p_content":"x"}})", nullptr},
      {"no data", true, YinSiZhengCeManager::kTag, R"({"code":0})", "http yinsizhengce: "},
      {"data not an object", true, YinSiZhengCeManager::kTag, R"({"data":"x"})", "http yinsizhengce: "},
      {"p_content not a string", true, YinSiZhengCeManager::kTag, R"({"data":{"p_content":5}})", "http yinsizhengce: "},
      {"a JSON array", true, YinSiZhengCeManager::kTag, "[1,2]", "http yinsizhengce: "},
      {"not JSON", true, YinSiZhengCeManager::kTag, "<html>", "http yinsizhengce: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YinSiZhengCeManager::getInstance()->setYinSiNeiRong("");
    HttpResponse r;
    r.succeeded = c.succeeded;
    r.tag = c.tag;
    r.error = c.succeeded ? "" : "refused";
    r.body.assign(c.body, c.body + std::strlen(c.body));
    LogCapture logs;
    YinSiZhengCeManager::getInstance()->onResponseCallback(r);
    EXPECT_TRUE(YinSiZhengCeManager::getInstance()->getYinSiNeiRong().empty());
    EXPECT_FALSE(YinSiZhengCeManager::getInstance()->isRequesting());
    bool logged = false;
    for (const std::string& l : logs.lines()) logged |= c.logged && l.rfind(c.logged, 0) == 0;
    EXPECT_EQ(logged, c.logged != nullptr);
  }
}

// --- against the web service --------------------------------------------------

class PolicyDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
    h.storeBool("yinsi_agree", true);
    h.answerVoid("hideBanner");
    h.answerVoid("showBanner");
    ASSERT_TRUE(h.boot());
    std::string error;
    ASSERT_TRUE(server.start(std::string(KVT_SOURCE_DIR) + "/tests/game/platform/fixtures/policy", error)) << error;
    AppManager::getInstance()->setServiceHost(server.baseUrl() + "/");
  }
  void TearDown() override {
    // The client first: it closes its kept-alive connections, which the
    // server would otherwise wait out.
    HttpClient::getInstance().shutdown();
    server.stop();
  }
  int requests() const { return server.count("/port/api/protocal?p_type=1"); }
  // Frames until the condition holds; the reply comes from another thread,
  // so the bound is wall time, and generous.
  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      h.frames(1);
      std::this_thread::yield();
    }
    return true;
  }
  // Delivers every reply on its way without moving the simulated clock, so
  // a retry's timing is measured on that clock alone however slow the
  // machine; the replies come from another thread, so the bound is wall
  // time, and generous.
  bool settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (HttpClient::getInstance().pendingCount() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      HttpClient::getInstance().dispatchResponses();
      std::this_thread::yield();
    }
    return true;
  }
  YinSiZhengCeKuangView* open() {
    auto* view = YinSiZhengCeKuangView::create();
    UiLayer::getInstance()->addSUINode(view);
    return view;
  }
  static std::string text() { return YinSiZhengCeManager::getInstance()->getYinSiNeiRong(); }

  host::PromoServer server;
  GameHarness h;
};

TEST_F(PolicyDialog, TwoOpensBeforeTheReplySendOneRequestAndTheTextFillsTheScrollView) {
  YinSiZhengCeKuangView* first = open();
  EXPECT_NE(first->getChildByName("video_loading"), nullptr) << "a spinner until the text comes";
  YinSiZhengCeKuangView* second = open();
  EXPECT_TRUE(YinSiZhengCeManager::getInstance()->isRequesting());
  ASSERT_TRUE(until([] { return !text().empty(); }));
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(text(), "Hello\nA B\nC\n");

  h.advance(0.6);  // each dialog looks again 0.5 s later
  for (YinSiZhengCeKuangView* v : {first, second}) {
    EXPECT_EQ(v->getChildByName("video_loading"), nullptr);
    auto* scroll = dynamic_cast<ScrollView*>(v->getChildByName("scroll_view"));
    ASSERT_NE(scroll, nullptr);
    auto* info = dynamic_cast<Label*>(v->getUINode()->getChildByName("info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getString(), "Hello\nA B\nC\n");
    EXPECT_EQ(v->getUINode()->getParent(), scroll->getContainer());
    EXPECT_EQ(scroll->getContainer()->getPosition(), scroll->getMinContainerOffset()) << "the text starts at its top";
  }
  EXPECT_EQ(requests(), 1);

  // Opened once the text is here: no spinner, no request.
  YinSiZhengCeKuangView* third = open();
  EXPECT_EQ(third->getChildByName("video_loading"), nullptr);
  EXPECT_NE(third->getChildByName("scroll_view"), nullptr);
  h.advance(1);
  EXPECT_EQ(requests(), 1);
}

TEST_F(PolicyDialog, RepliesWithoutTheTextShowNothingAndAreAskedAgain) {
  struct Case {
    const char* what;
    host::PromoFault fault;
  };
  const Case cases[] = {
      {"no data", host::PromoFault::NoData},       {"no p_content", host::PromoFault::NoContent},
      {"cut JSON", host::PromoFault::BadJson},     {"server error", host::PromoFault::Fail},
  };
  // Each fault is in place before the request it is meant for: the first
  // before the dialog asks, the others before the next half-second retry.
  server.setPolicyFault(cases[0].fault);
  YinSiZhengCeKuangView* view = open();
  int asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.setPolicyFault(c.fault);
    LogCapture logs;
    if (asked > 0) h.advance(0.5);  // the dialog's own retry
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests(), asked + 1);
    asked = requests();
    EXPECT_TRUE(text().empty());
    EXPECT_NE(view->getChildByName("video_loading"), nullptr);
    EXPECT_EQ(view->getChildByName("scroll_view"), nullptr);
    bool logged = false;
    for (const std::string& l : logs.lines()) logged |= l.rfind("http ", 0) == 0;
    EXPECT_TRUE(logged);
  }
  server.clearFaults();
  h.advance(0.5);
  ASSERT_TRUE(settle());
  h.advance(0.5);  // the text shows at the retry after it came
  EXPECT_NE(view->getChildByName("scroll_view"), nullptr);
  EXPECT_EQ(text(), "Hello\nA B\nC\n");
}

TEST_F(PolicyDialog, AFailedRequestIsLoggedAndRetriedEveryHalfSecondWhileOpen) {
  AppManager::getInstance()->setServiceHost("http://127.0.0.1:1");  // nothing listens there
  LogCapture logs;
  auto failures = [&] {
    int n = 0;
    for (const std::string& l : logs.lines()) n += l.rfind("http fail: ", 0) == 0;
    return n;
  };
  YinSiZhengCeKuangView* view = open();  // asks at once
  ASSERT_TRUE(settle());
  EXPECT_EQ(failures(), 1);
  EXPECT_FALSE(YinSiZhengCeManager::getInstance()->isRequesting());
  // Not asked again before 0.5 s ...
  h.advance(0.4);
  ASSERT_TRUE(settle());
  EXPECT_EQ(failures(), 1);
  // ... and again at 0.5 s, and every 0.5 s after.
  h.advance(0.2);
  ASSERT_TRUE(settle());
  EXPECT_EQ(failures(), 2);
  h.advance(0.5);
  ASSERT_TRUE(settle());
  EXPECT_EQ(failures(), 3);
  // Pointed at the service, the next retry brings the text, and the one
  // after shows it.
  AppManager::getInstance()->setServiceHost(server.baseUrl());
  h.advance(0.5);
  ASSERT_TRUE(settle());
  EXPECT_EQ(text(), "Hello\nA B\nC\n");
  h.advance(0.5);
  EXPECT_NE(view->getChildByName("scroll_view"), nullptr);
  EXPECT_EQ(failures(), 3);
}

TEST_F(PolicyDialog, CloseRemovesTheDialogAndTheBannerIsHiddenWhileItIsOpen) {
  YinSiZhengCeManager::getInstance()->setYinSiNeiRong("Ready\n");
  const size_t hides = h.callCount("hideBanner");
  YinSiZhengCeKuangView* view = open();
  h.frames(1);
  EXPECT_EQ(h.callCount("hideBanner"), hides + 1);
  h.advance(0.6);
  // The close bar keeps clear of the top inset.
  Node* close = view->getCloseNode();
  ASSERT_NE(close, nullptr);
  WeakRef<Node> weak(view);
  h.tap(GameHarness::windowPosition(close->getChildByName("close")));
  h.frames(1);
  EXPECT_FALSE(weak);
  EXPECT_EQ(requests(), 0);
}

TEST_F(PolicyDialog, TheCloseBarMovesDownByTheTopInset) {
  Director::getInstance()->setSafeAreaRect(Rect(0, 0, 720, 1180));  // 100 px taken at the top
  YinSiZhengCeManager::getInstance()->setYinSiNeiRong("Ready\n");
  YinSiZhengCeKuangView* view = YinSiZhengCeKuangView::create();
  Director::getInstance()->setSafeAreaRect(Rect(0, 0, 720, 1280));
  Node* flush = YinSiZhengCeKuangView::create()->getCloseNode();
  EXPECT_FLOAT_EQ(view->getCloseNode()->getPositionY(), flush->getPositionY() - 100);
  auto* scroll = dynamic_cast<ScrollView*>(view->getChildByName("scroll_view"));
  ASSERT_NE(scroll, nullptr);
  Node* tiao = view->getCloseNode()->getChildByName("tiao");
  EXPECT_FLOAT_EQ(scroll->getViewSize().height,
                  1280 - 100 - tiao->getContentSize().height * view->getCloseNode()->getScaleY());
}

}  // namespace

// The policy text and its dialog, against a loopback web service: the
// cleaning table (the loops always end), one request for two opens, replies
// that hold no text or fail (nothing shown, asked again 0.5 s later), the
// text in the scroll view under the close bar, the banner hidden meanwhile.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "kvt/base/Log.h"
#include "kvt/render/Label.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "kvt/widgets/ScrollView.h"
#include "platform/YinSiZhengCeKuangView.h"
#include "platform/YinSiZhengCeManager.h"
#include "promo/AppManager.h"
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

// --- against the web service --------------------------------------------------

// The publisher's policy endpoint on loopback, with a reply that can be
// changed between requests, and a count of the requests.
class PolicyServer {
 public:
  PolicyServer() {
    _server.Get("/port/api/protocal", [this](const httplib::Request& req, httplib::Response& res) {
      ++_requests;
      std::lock_guard<std::mutex> lock(_mutex);
      _lastQuery = req.has_param("p_type") ? req.get_param_value("p_type") : "";
      res.status = _status;
      res.set_header("Connection", "close");  // no idle keep-alive to hold up the stop
      res.set_content(_body, "application/json");
    });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // Stopping a server that has not started listening would be lost.
    while (!_server.is_running()) std::this_thread::yield();
  }
  ~PolicyServer() {
    _server.stop();
    _thread.join();
  }
  std::string host() const { return "http://127.0.0.1:" + std::to_string(_port); }
  void reply(int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(_mutex);
    _status = status;
    _body = body;
  }
  int requests() const { return _requests; }
  std::string lastQuery() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lastQuery;
  }

 private:
  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
  std::atomic<int> _requests{0};
  std::mutex _mutex;
  int _status = 200;
  std::string _body;
  std::string _lastQuery;
};

class PolicyDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
    h.storeBool("yinsi_agree", true);
    h.answerVoid("hideBanner");
    h.answerVoid("showBanner");
    ASSERT_TRUE(h.boot());
    AppManager::getInstance()->setServiceHost(server.host() + "/");
  }
  // Frames until the condition holds; the reply comes from another thread,
  // so the bound is wall time, and generous.
  bool until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      h.frames(1);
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

  PolicyServer server;
  GameHarness h;
};

TEST_F(PolicyDialog, TwoOpensBeforeTheReplySendOneRequestAndTheTextFillsTheScrollView) {
  server.reply(200, R"({"code":1,"data":{"p_content":"<p>Hello</p><p>A&amp;B<br/>C</p>"}})");
  YinSiZhengCeKuangView* first = open();
  EXPECT_NE(first->getChildByName("video_loading"), nullptr) << "a spinner until the text comes";
  YinSiZhengCeKuangView* second = open();
  EXPECT_TRUE(YinSiZhengCeManager::getInstance()->isRequesting());
  ASSERT_TRUE(until([] { return !text().empty(); }));
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(server.lastQuery(), "1");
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
  EXPECT_EQ(server.requests(), 1);

  // Opened once the text is here: no spinner, no request.
  YinSiZhengCeKuangView* third = open();
  EXPECT_EQ(third->getChildByName("video_loading"), nullptr);
  EXPECT_NE(third->getChildByName("scroll_view"), nullptr);
  h.advance(1);
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(PolicyDialog, RepliesWithoutTheTextShowNothingAndAreAskedAgain) {
  struct Case {
    const char* what;
    int status;
    const char* body;
  };
  const Case cases[] = {
      {"no data", 200, R"({"code":1})"},
      {"data not an object", 200, R"({"data":"x"})"},
      {"no p_content", 200, R"({"data":{"other":"x"}})"},
      {"p_content not a string", 200, R"({"data":{"p_content":5}})"},
      {"not JSON", 200, "<html>oops</html>"},
      {"a JSON array", 200, "[1,2]"},
      {"server error", 500, R"({"data":{"p_content":"hidden"}})"},
  };
  YinSiZhengCeKuangView* view = open();
  int asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.reply(c.status, c.body);
    LogCapture logs;
    // The next request comes from the dialog's own retry.
    ASSERT_TRUE(until([&] { return server.requests() > asked && !YinSiZhengCeManager::getInstance()->isRequesting(); }));
    asked = server.requests();
    EXPECT_TRUE(text().empty());
    EXPECT_NE(view->getChildByName("video_loading"), nullptr);
    EXPECT_EQ(view->getChildByName("scroll_view"), nullptr);
    bool logged = false;
    for (const std::string& l : logs.lines()) logged |= l.rfind("http ", 0) == 0;
    EXPECT_TRUE(logged);
  }
  server.reply(200, R"({"data":{"p_content":"At last"}})");
  ASSERT_TRUE(until([&] { return view->getChildByName("scroll_view") != nullptr; }));
  EXPECT_EQ(text(), "At last\n");
}

TEST_F(PolicyDialog, AFailedRequestIsLoggedAndRetriedEveryHalfSecondWhileOpen) {
  AppManager::getInstance()->setServiceHost("http://127.0.0.1:1");  // nothing listens there
  LogCapture logs;
  YinSiZhengCeKuangView* view = open();
  ASSERT_TRUE(until([&] {
    for (const std::string& l : logs.lines())
      if (l.rfind("http fail: ", 0) == 0) return true;
    return false;
  }));
  EXPECT_FALSE(YinSiZhengCeManager::getInstance()->isRequesting());
  // Pointed at the service, the next retry brings the text.
  server.reply(200, R"({"data":{"p_content":"<p>Later</p>"}})");
  AppManager::getInstance()->setServiceHost(server.host());
  ASSERT_TRUE(until([&] { return view->getChildByName("scroll_view") != nullptr; }));
  EXPECT_EQ(text(), "Later\n");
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
  EXPECT_EQ(server.requests(), 0);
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

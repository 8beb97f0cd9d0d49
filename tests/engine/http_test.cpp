/*
 * Runs the HTTP client against an httplib server on the loopback address and checks what each
 * request's callback receives. SetUp starts the server on a thread of its own; send() hands over a
 * request whose callback fills a Delivery, and the test thread must call dispatchResponses(),
 * directly or through pumpUntil(), before that callback runs. The client is one instance shared by
 * the tests, so SetUp puts its limits back to the defaults and TearDown shuts it down and drains
 * it. Counts and flags set in the server's handlers reach the test thread through atomics.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "kvt/base/Log.h"
#include "kvt/net/HttpClient.h"

using namespace kvt;
using namespace std::chrono_literals;

namespace {

// What one request saw; shared with its callback so a late delivery never
// touches a dead stack frame.
struct Delivery {
  // No lock guards these fields, because the callback writes them inside dispatchResponses(), on
  // the same thread that reads them afterwards. The recorded thread id is what proves this.
  int calls = 0;
  std::optional<HttpResponse> response;
  std::thread::id thread;
};

// Gtest builds a new fixture for each test, so server, port and counters start fresh; only the
// client lives on between tests.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy from the environment would turn loopback tests into proxy tests.
    for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
    // Some tests lower these limits on the shared client. Without the reset, a cap of 1024 bytes
    // or a total timeout of one second would leak into whichever test runs next.
    HttpClient& c = client();
    c.setConnectTimeout(HttpClient::kDefaultConnectTimeout);
    c.setTotalTimeout(HttpClient::kDefaultTotalTimeout);
    c.setMaxBodyBytes(HttpClient::kDefaultMaxBodyBytes);
    c.setMaxRedirects(HttpClient::kDefaultMaxRedirects);

    // Runs before routing, so requests for unknown paths are counted too, and Unhandled passes
    // them on to the routes below. Each hop of a redirect is a request of its own: fetching
    // /redirect adds 2.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      ++requests_;
      if (req.path == "/secret") ++secretHits_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server_.Get("/secret", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("secret", "text/plain");
    });
    server_.Get("/boom", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    // Sends the number back, so that replies to concurrent requests can be matched with the
    // request that asked for them.
    server_.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.matches[1].str(), "text/plain");
    });
    // set_content gives the reply a Content-Length, the counterpart of the chunked route below.
    server_.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1].str()), 'x'), "application/octet-stream");
    });
    // No Content-Length: the cap has to be enforced while the body streams in.
    server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1].str());
      // Called again with the bytes sent so far as the offset until done() ends the reply:
      // /chunked/1024 goes out as ten pieces of 100 bytes and one of 24.
      res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        const std::string chunk(std::min<size_t>(100, total - offset), 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get("/to-gopher", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(smuggle("gopher"));
    });
    // Keeps the request open until release_ is set. The ten-second limit stops a handler from
    // holding up the server's shutdown for ever, and stalled_ tells the test that the request has
    // really arrived.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      stalled_ = true;
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (!release_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
      res.set_content("late", "text/plain");
    });

    // The system picks a free port, so parallel runs don't collide. Binding happens before the
    // thread starts, so port_ is known by the time url() needs it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    serverThread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing to a server that is not yet listening: a test that
    // ends before the thread got going (on a busy machine) would leave it in
    // accept() for ever and TearDown's join would hang. So wait until it runs.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!server_.is_running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(server_.is_running()) << "the loopback server did not start within a minute";
  }

  void TearDown() override {
    // Must come first: a handler still waiting in /stall would otherwise delay the join below by
    // up to ten seconds.
    release_ = true;
    // Deliver whatever is left while the deliveries it points at still exist.
    client().shutdown();
    client().dispatchResponses();
    // Ends listen_after_bind(), which lets the thread finish. The thread is not joinable when
    // SetUp gave up before starting it.
    server_.stop();
    if (serverThread_.joinable()) serverThread_.join();
  }

  static HttpClient& client() { return HttpClient::getInstance(); }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // A URL in another scheme whose payload is a valid HTTP request for /secret
  // on our server: if curl ever fetched it, /secret would be hit.
  std::string smuggle(const std::string& scheme) const {
    // Gopher drops the slash and the one-character item type "_"; the rest decodes to "GET /secret
    // HTTP/1.0" followed by the empty line that ends a request head.
    return scheme + "://127.0.0.1:" + std::to_string(port_) + "/_GET%20/secret%20HTTP/1.0%0D%0A%0D%0A";
  }

  // Returns without waiting for a reply. Calls stays 0 and response stays empty until a later
  // dispatch on the caller's thread.
  std::shared_ptr<Delivery> send(const std::string& u, const std::string& tag = "tag") {
    auto d = std::make_shared<Delivery>();
    client().send({u, HttpMethod::Get, tag, [d](const HttpResponse& r) {
                     ++d->calls;
                     d->response = r;
                     d->thread = std::this_thread::get_id();
                   }});
    return d;
  }

  // Plays the Director: dispatches in a loop until `done` or the deadline.
  static bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds deadline = 60s) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < until) {
      // Dispatching comes before the check, so done() sees the effect of this round's callbacks.
      // The deadline turns a lost reply into a failed test instead of a hang.
      client().dispatchResponses();
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }

  // Sends one request and pumps until it is delivered, checking that this happened once and on the
  // calling thread. After a timeout it returns a default response, so the caller's checks fail
  // instead of reading an empty optional.
  HttpResponse fetch(const std::string& u, const std::string& tag = "tag") {
    auto d = send(u, tag);
    EXPECT_TRUE(pumpUntil([&] { return d->calls > 0; })) << u;
    EXPECT_EQ(d->calls, 1);
    EXPECT_EQ(d->thread, std::this_thread::get_id());
    return d->response.value_or(HttpResponse{});
  }

  httplib::Server server_;
  std::thread serverThread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<int> secretHits_{0};
  std::atomic<bool> stalled_{false};
  std::atomic<bool> release_{false};
};

struct StatusCase {
  const char* path;
  bool succeeded;
  long status;
  // Null leaves the body unchecked.
  const char* body;
};

TEST_F(HttpTest, StatusDecidesSuccessAndTheBodyIsKept) {
  const StatusCase cases[] = {
      {"/hello", true, 200, "hello"},
      {"/redirect", true, 200, "hello"},
      {"/boom", false, 500, "boom"},
      {"/no-such-page", false, 404, nullptr},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse r = fetch(url(c.path), std::string("tag:") + c.path);
    EXPECT_EQ(r.tag, std::string("tag:") + c.path);
    // The URL stays the one asked for, even for /redirect, whose body comes from /hello.
    EXPECT_EQ(r.url, url(c.path));
    EXPECT_EQ(r.succeeded, c.succeeded);
    EXPECT_EQ(r.statusCode, c.status);
    EXPECT_EQ(r.error.empty(), c.succeeded) << r.error;
    if (c.body) {
      EXPECT_EQ(r.bodyText(), c.body);
    }
    // A status failure must name its number in the error, for example "500" for /boom.
    if (!c.succeeded) {
      EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos) << r.error;
    }
  }
}

TEST_F(HttpTest, EndlessRedirectsStopAtTheLimit) {
  client().setMaxRedirects(3);
  const HttpResponse r = fetch(url("/loop"));
  EXPECT_FALSE(r.succeeded);
  // Leaves out the first letter so that either case matches.
  EXPECT_NE(r.error.find("edirect"), std::string::npos) << r.error;
  // The first request plus three followed redirects make at most 4.
  EXPECT_LE(requests_.load(), 4);
}

TEST_F(HttpTest, ClosedPortFailsWithoutStatus) {
  // Take a free port and close it again: nothing listens there.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is zero, which asks the system to choose one; getsockname() then writes the
  // choice back in network byte order, hence ntohs() below.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  ::close(fd);

  const HttpResponse r = fetch("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/hello");
  EXPECT_FALSE(r.succeeded);
  // Zero means that no HTTP status was ever received.
  EXPECT_EQ(r.statusCode, 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(r.body.empty());
}

// The host's frames wait on this: it wakes for a reply, queued or arriving,
// and not before; the reply itself is still handed over only by a dispatch.
TEST_F(HttpTest, WaitingForAReplyWakesWhenOneIsReadyAndDeliversNothing) {
  EXPECT_FALSE(client().waitForReply(1ms)) << "nothing on its way";

  // The scheme is refused without a transfer, yet the failure is queued like a reply, so a wait of
  // zero already finds it.
  auto refused = send("ftp://127.0.0.1/x");
  EXPECT_TRUE(client().waitForReply(0ms)) << "a refusal is ready at once";
  EXPECT_EQ(refused->calls, 0);
  client().dispatchResponses();
  EXPECT_EQ(refused->calls, 1);

  auto d = send(url("/hello"));
  const auto until = std::chrono::steady_clock::now() + 60s;
  // Repeats a wait that came back empty, up to the deadline. Nothing dispatches in here, so calls
  // must still be 0 afterwards.
  while (!client().waitForReply(60s) && std::chrono::steady_clock::now() < until) {
  }
  EXPECT_EQ(d->calls, 0);
  client().dispatchResponses();
  ASSERT_EQ(d->calls, 1);
  EXPECT_TRUE(d->response->succeeded);
  EXPECT_FALSE(client().waitForReply(0ms)) << "all delivered";
}

TEST_F(HttpTest, StalledServerRunsIntoTheTotalTimeout) {
  // Far shorter than the ten seconds /stall may hold out, so it is the client's own limit that
  // ends the request.
  client().setTotalTimeout(1s);
  const HttpResponse r = fetch(url("/stall"));
  EXPECT_FALSE(r.succeeded);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpTest, BodyCapHoldsWithAndWithoutContentLength) {
  // The cap is inclusive: 1024 bytes pass and 1025 fail. The chunked 5000 announces no length, so
  // only counting the received bytes can catch it.
  client().setMaxBodyBytes(1024);
  const struct {
    const char* path;
    bool succeeded;
  } cases[] = {
      {"/bytes/1024", true},
      {"/bytes/1025", false},
      {"/chunked/1024", true},
      {"/chunked/5000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse r = fetch(url(c.path));
    EXPECT_EQ(r.succeeded, c.succeeded) << r.error;
    if (c.succeeded) {
      EXPECT_EQ(r.body.size(), 1024u);
    } else {
      EXPECT_NE(r.error.find("cap of 1024 bytes"), std::string::npos) << r.error;
      // What arrived before the cap was hit is not handed over.
      EXPECT_TRUE(r.body.empty());
    }
  }
}

TEST_F(HttpTest, TwentyInFlightAreEachDeliveredOnceOnTheGameThread) {
  std::map<std::string, std::shared_ptr<Delivery>> sent;
  for (int i = 0; i < 20; ++i) sent[std::to_string(i)] = send(url("/echo/" + std::to_string(i)), std::to_string(i));
  // A request counts as pending until it is delivered. No dispatch has run since the first send,
  // so all 20 remain even if some replies are already in.
  EXPECT_EQ(client().pendingCount(), 20u);
  ASSERT_TRUE(pumpUntil([&] { return client().pendingCount() == 0; }));
  // Further rounds would raise calls above 1 if a reply were queued twice.
  for (int i = 0; i < 10; ++i) client().dispatchResponses();
  for (const auto& [tag, d] : sent) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(d->calls, 1);
    EXPECT_EQ(d->thread, std::this_thread::get_id());
    ASSERT_TRUE(d->response);
    EXPECT_TRUE(d->response->succeeded) << d->response->error;
    EXPECT_EQ(d->response->tag, tag);
    EXPECT_EQ(d->response->bodyText(), tag);
  }
}

TEST_F(HttpTest, OtherSchemesAndMalformedUrlsAreRefusedWithoutATransfer) {
  const std::string refused[] = {
      "file:///etc/passwd", smuggle("gopher"), smuggle("dict"), smuggle("ftp"), smuggle("telnet"),
      "FILE:///etc/passwd", "", "hello", "http://", "127.0.0.1/hello", "javascript:alert(1)",
  };
  for (const std::string& u : refused) {
    SCOPED_TRACE(u);
    LogCapture logged;
    auto d = send(u);
    EXPECT_EQ(d->calls, 0) << "never called from inside send()";
    client().dispatchResponses();
    ASSERT_EQ(d->calls, 1) << "delivered on the next dispatch";
    EXPECT_FALSE(d->response->succeeded);
    EXPECT_EQ(d->response->statusCode, 0);
    EXPECT_EQ(d->response->tag, "tag");
    const std::string& e = d->response->error;
    EXPECT_TRUE(e.find("not allowed") != std::string::npos || e.find("malformed") != std::string::npos) << e;
    EXPECT_TRUE(logged.contains("http: refused")) << "the bad URL is logged";
  }
  // A redirect may not lead out of http either.
  for (const char* path : {"/to-file", "/to-gopher"}) {
    SCOPED_TRACE(path);
    const HttpResponse r = fetch(url(path));
    EXPECT_FALSE(r.succeeded);
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_TRUE(fetch(url("/hello")).succeeded);
  EXPECT_EQ(secretHits_.load(), 0);
  // A smuggled request would raise this count as well as secretHits_, even if its reply were
  // thrown away.
  EXPECT_EQ(requests_.load(), 3) << "only the two redirecting pages and /hello reached the server";
}

TEST_F(HttpTest, ShutdownAbortsTransfersInFlightAndALaterSendStartsAgain) {
  auto stalled = send(url("/stall"), "stalled");
  // Waits until the handler is running, so that shutdown() meets a transfer in flight and not one
  // still to be started.
  ASSERT_TRUE(pumpUntil([&] { return stalled_.load(); }));
  client().shutdown();  // returns while the server still stalls
  // The aborted transfer still owes its callback one call, which this dispatch makes with a failed
  // response.
  client().dispatchResponses();
  ASSERT_EQ(stalled->calls, 1);
  EXPECT_FALSE(stalled->response->succeeded);
  EXPECT_EQ(stalled->response->tag, "stalled");
  EXPECT_NE(stalled->response->error.find("shut down"), std::string::npos) << stalled->response->error;

  // Lets the held handler finish. The next fetch then shows that send() alone brings the client
  // back after a shutdown.
  release_ = true;
  EXPECT_EQ(fetch(url("/hello")).bodyText(), "hello");
}

}  // namespace

#pragma once
// Asynchronous HTTP GET for the game.
//
// Transfers run on one worker thread (libcurl's multi interface, so a stalled
// server does not hold up the others). Replies are queued by the worker and
// handed to their callbacks only by dispatchResponses(), which the Director
// calls at the start of every frame: a callback always runs on the game thread
// and never on the worker. Every request that send() accepts gets exactly one
// callback, success or failure, unless the process exits first.
//
// Threading: send(), dispatchResponses(), shutdown() and the setters are game
// thread calls. The callbacks themselves never leave the game thread: the
// worker sees only the URL and the settings.
//
// Only http:// and https:// are fetched, and redirects may only lead to those
// two schemes. Any other scheme or a malformed URL is refused inside send():
// no transfer starts, a line is logged, and the failure is delivered on the
// next dispatch like any other reply.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "kvt/net/HttpRequest.h"

namespace kvt {

class HttpClient {
 public:
  static HttpClient& getInstance();

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues the request. The worker thread is started by the first call.
  void send(HttpRequest request);

  // Runs the callbacks of every reply that has arrived, in arrival order.
  // Replies that arrive while this runs, and failures of requests sent from a
  // callback, wait for the next call.
  void dispatchResponses();

  // Stops the worker and joins it; returns promptly even while a server
  // stalls. Transfers in flight are aborted and every request not yet answered
  // gets a failure ("http client shut down") that a later dispatchResponses()
  // delivers. A later send() starts a new worker. The instance itself is never
  // destroyed (like every engine singleton); if the host has not shut down by
  // process exit, an exit handler stops the worker and undelivered replies
  // are dropped unrun.
  void shutdown();

  // Settings. They apply to requests sent after the change.
  void setConnectTimeout(std::chrono::milliseconds t) { _connectTimeout = t; }
  void setTotalTimeout(std::chrono::milliseconds t) { _totalTimeout = t; }
  // A reply whose body would pass this many bytes fails and keeps no body.
  void setMaxBodyBytes(size_t bytes) { _maxBodyBytes = bytes; }
  void setMaxRedirects(int n) { _maxRedirects = n < 0 ? 0 : n; }
  std::chrono::milliseconds getConnectTimeout() const { return _connectTimeout; }
  std::chrono::milliseconds getTotalTimeout() const { return _totalTimeout; }
  size_t getMaxBodyBytes() const { return _maxBodyBytes; }
  int getMaxRedirects() const { return _maxRedirects; }

  // Requests sent and not yet delivered to their callback.
  size_t pendingCount() const { return _callbacks.size(); }

  // Game thread: blocks until a reply is ready for dispatchResponses() or
  // `atMost` has passed, whichever comes first; true when one is ready. For a
  // host running faster than wall time, which waits on the reply itself
  // rather than napping a fixed time.
  bool waitForReply(std::chrono::milliseconds atMost);

  static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
  static constexpr std::chrono::milliseconds kDefaultTotalTimeout{30'000};
  static constexpr size_t kDefaultMaxBodyBytes = 8u << 20;
  static constexpr int kDefaultMaxRedirects = 5;

 private:
  HttpClient();
  ~HttpClient();

  // What the worker needs of a request: no callback, no tag.
  struct Job {
    uint64_t id = 0;
    std::string url;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    size_t maxBodyBytes = 0;
    long maxRedirects = 0;
  };
  // What the worker hands back; the tag and callback are joined on dispatch.
  struct Outcome {
    uint64_t id = 0;
    bool succeeded = false;
    long statusCode = 0;
    std::string error;
    std::vector<uint8_t> body;
  };
  struct Transfer;

  struct Waiting {
    std::string tag;
    std::string url;
    HttpCallback callback;
  };

  void startWorker();
  void workerLoop();
  void pushOutcome(Outcome outcome);
  void failNow(uint64_t id, std::string error);
  static size_t onBody(char* data, size_t size, size_t count, void* user);
  static void configure(void* easy, Transfer& transfer);
  static Outcome finish(void* easy, int result, Transfer& transfer);

  // Game-thread state.
  std::unordered_map<uint64_t, Waiting> _callbacks;
  uint64_t _nextId = 1;
  std::chrono::milliseconds _connectTimeout = kDefaultConnectTimeout;
  std::chrono::milliseconds _totalTimeout = kDefaultTotalTimeout;
  size_t _maxBodyBytes = kDefaultMaxBodyBytes;
  int _maxRedirects = kDefaultMaxRedirects;

  // Shared with the worker, under _mutex.
  std::mutex _mutex;
  std::deque<Job> _jobs;
  std::deque<Outcome> _outcomes;
  std::condition_variable _replied;  // signalled with every outcome queued
  bool _stopping = false;

  void* _multi = nullptr;  // CURLM*, kept opaque so users need no curl header
  std::thread _worker;
};

}  // namespace kvt

#include "kvt/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

#include "kvt/base/Log.h"

namespace kvt {

// What one transfer needs while curl runs it. Curl keeps raw pointers to this object and to its
// error buffer, so it must stay at one address and outlive its easy handle.
struct HttpClient::Transfer {
  Job job;
  std::vector<uint8_t> body;
  bool overCap = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

constexpr const char* kShutDownError = "http client shut down";

// Parses with curl's own URL parser, so the check and the transfer agree on
// what the URL means. Returns the normalised URL, or an empty string and the
// reason in `error`.
std::string checkUrl(const std::string& url, std::string& error) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
  if (!u) {
    error = "out of memory parsing the URL";
    return {};
  }
  // Accept any scheme at parse time so a refused scheme is reported as such
  // and not as "malformed".
  const CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (rc != CURLUE_OK) {
    error = std::string("malformed URL: ") + curl_url_strerror(rc);
    return {};
  }
  char* scheme = nullptr;
  if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    error = "malformed URL: no scheme";
    return {};
  }
  std::string s(scheme);
  curl_free(scheme);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (s != "http" && s != "https") {
    error = "URL scheme '" + s + "' is not allowed (only http and https)";
    return {};
  }
  char* host = nullptr;
  const CURLUcode hrc = curl_url_get(u.get(), CURLUPART_HOST, &host, 0);
  const bool hasHost = hrc == CURLUE_OK && host && *host;
  curl_free(host);
  if (!hasHost) {
    error = "malformed URL: no host";
    return {};
  }
  char* full = nullptr;
  if (curl_url_get(u.get(), CURLUPART_URL, &full, 0) != CURLUE_OK || !full) {
    error = "malformed URL";
    return {};
  }
  std::string normalised(full);
  curl_free(full);
  return normalised;
}

}  // namespace

// Called by curl on the worker thread for each piece of the body. Returning the error code makes
// curl abort the transfer.
size_t HttpClient::onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The body never grows past the cap, so the subtraction cannot wrap. With a cap of 100 and 90
  // bytes held, 10 more are accepted and 11 are refused.
  if (bytes > t->job.maxBodyBytes - t->body.size()) {
    t->overCap = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t->body.insert(t->body.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + bytes);
  return bytes;
}

HttpClient& HttpClient::getInstance() {
  // Never deleted, so no static destructor runs ~HttpClient at exit; the handler registered in
  // startWorker() stops the worker instead.
  static HttpClient* instance = new HttpClient();
  return *instance;
}

HttpClient::HttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() {
  shutdown();
  curl_global_cleanup();
}

void HttpClient::send(HttpRequest request) {
  const uint64_t id = _nextId++;
  // Entered before anything can fail, so that a refused request still finds its callback. The URL
  // is kept as the caller wrote it; the transfer uses the normalised one.
  _callbacks.emplace(id, Waiting{request.tag, request.url, std::move(request.callback)});

  std::string error;
  const std::string url = checkUrl(request.url, error);
  if (url.empty()) {
    log("http: refused '%s': %s", request.url.c_str(), error.c_str());
    // Only queues the failure. The callback runs in a later dispatchResponses(), never from inside
    // send().
    failNow(id, std::move(error));
    return;
  }
  // The limits are copied into the job, so the worker does not read the client's settings, and
  // changing them later leaves queued requests as they are.
  Job job;
  job.id = id;
  job.url = url;
  job.connectTimeoutMs = static_cast<long>(_connectTimeout.count());
  job.totalTimeoutMs = static_cast<long>(_totalTimeout.count());
  job.maxBodyBytes = _maxBodyBytes;
  job.maxRedirects = _maxRedirects;

  // The worker starts with the first valid request, and again with the first one after shutdown().
  if (!_worker.joinable()) startWorker();
  if (!_multi) {
    failNow(id, "could not start the http worker");
    return;
  }
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.push_back(std::move(job));
  }
  // Without this the worker could sleep up to a second in curl_multi_poll before it sees the job.
  // A wakeup sent before the poll begins is not lost: it makes that poll return at once.
  curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

void HttpClient::dispatchResponses() {
  std::deque<Outcome> ready;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Taking the whole queue lets callbacks run without the lock, so they may call send(). A
    // failure queued by such a call waits for the next dispatch.
    ready.swap(_outcomes);
  }
  for (Outcome& o : ready) {
    auto it = _callbacks.find(o.id);
    if (it == _callbacks.end()) continue;
    // Moved out and erased before the callback runs, since a send() from the callback changes
    // _callbacks.
    Waiting waiting = std::move(it->second);
    _callbacks.erase(it);
    if (!waiting.callback) continue;
    HttpResponse response;
    response.tag = std::move(waiting.tag);
    response.url = std::move(waiting.url);
    response.succeeded = o.succeeded;
    response.statusCode = o.statusCode;
    response.error = std::move(o.error);
    response.body = std::move(o.body);
    waiting.callback(response);
  }
}

// Blocks until the worker has ended. Unfinished requests are not dropped: the worker queues a
// failure for each, which still needs a dispatchResponses() to reach its callback. Does nothing if
// no worker is running.
void HttpClient::shutdown() {
  if (!_worker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(_multi));
  // The join must come before the cleanup, as the worker uses the multi handle to its very end.
  _worker.join();
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
  _multi = nullptr;
  std::lock_guard<std::mutex> lock(_mutex);
  // Cleared so that a later send() can start a new worker that does not stop at once.
  _stopping = false;
}

void HttpClient::startWorker() {
  // The instance outlives exit(), its worker must not: a transfer still
  // running while the TLS library tears itself down at exit would crash.
  // Registered after curl_global_init, so it runs before that teardown.
  static const bool stopAtExit = [] { return std::atexit([] { HttpClient::getInstance().shutdown(); }) == 0; }();
  (void)stopAtExit;
  _multi = curl_multi_init();
  // No thread is started then, so _worker stays unjoinable: send() fails this request, and the
  // next one tries again.
  if (!_multi) return;
  // Like a browser: a few connections per host, the rest wait their turn
  // inside curl. A burst of icon downloads must not open a socket each.
  curl_multi_setopt(static_cast<CURLM*>(_multi), CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
  // Applies across hosts: two hosts with four connections each already use up all eight.
  curl_multi_setopt(static_cast<CURLM*>(_multi), CURLMOPT_MAX_TOTAL_CONNECTIONS, 8L);
  _worker = std::thread([this] { workerLoop(); });
}

void HttpClient::pushOutcome(Outcome outcome) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _outcomes.push_back(std::move(outcome));
  }
  _replied.notify_all();
}

bool HttpClient::waitForReply(std::chrono::milliseconds atMost) {
  std::unique_lock<std::mutex> lock(_mutex);
  return _replied.wait_for(lock, atMost, [this] { return !_outcomes.empty(); });
}

void HttpClient::failNow(uint64_t id, std::string error) {
  Outcome o;
  o.id = id;
  o.error = std::move(error);
  pushOutcome(std::move(o));
}

void HttpClient::configure(void* handle, Transfer& t) {
  CURL* easy = static_cast<CURL*>(handle);
  curl_easy_setopt(easy, CURLOPT_URL, t.job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // checkUrl() sees only the first URL, so redirects need their own limit to http and https.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, t.job.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.job.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.job.totalTimeoutMs);
  // A body that announces its size is refused before any of it is read; one
  // that does not is cut off by onBody.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.job.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM from a worker thread
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "kelvatrope");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
}

// Must run before the easy handle is cleaned up, because the status code is read from it.
HttpClient::Outcome HttpClient::finish(void* handle, int result, Transfer& t) {
  CURL* easy = static_cast<CURL*>(handle);
  const auto code = static_cast<CURLcode>(result);
  Outcome o;
  o.id = t.job.id;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &o.statusCode);
  // Tested first: when onBody stops a transfer, curl reports only a write error, which would hide
  // the real cause.
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    o.error = "response body is larger than the cap of " + std::to_string(t.job.maxBodyBytes) + " bytes";
  } else if (code != CURLE_OK) {
    o.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
  } else if (o.statusCode < 200 || o.statusCode > 299) {
    // The body is kept along with the error, so a 404 yields "HTTP status 404" and the page the
    // server sent. The two failures above deliver no body.
    o.error = "HTTP status " + std::to_string(o.statusCode);
    o.body = std::move(t.body);
  } else {
    o.succeeded = true;
    o.body = std::move(t.body);
  }
  return o;
}

void HttpClient::workerLoop() {
  CURLM* multi = static_cast<CURLM*>(_multi);
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
  for (;;) {
    std::deque<Job> fresh;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Leaves the outer loop and releases the lock, which pushOutcome() needs during the cleanup
      // below.
      if (_stopping) break;
      fresh.swap(_jobs);
    }
    for (Job& job : fresh) {
      auto t = std::make_unique<Transfer>();
      t->job = std::move(job);
      CURL* easy = curl_easy_init();
      if (!easy) {
        Outcome o;
        o.id = t->job.id;
        o.error = "could not create a transfer";
        pushOutcome(std::move(o));
        continue;
      }
      configure(easy, *t);
      curl_multi_add_handle(multi, easy);
      active.emplace(easy, std::move(t));
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Handle and result are copied out first, since removing the handle invalidates `msg`.
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      auto it = active.find(easy);
      if (it == active.end()) continue;
      Outcome o = finish(easy, code, *it->second);
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      // Frees the Transfer only after the easy handle that points into it is gone.
      active.erase(it);
      pushOutcome(std::move(o));
    }
    // Sleeps until a socket is ready, curl's next timer, or a wakeup from
    // send() or shutdown().
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  // Transfers still in flight end as failures, so that each request gets an outcome. This runs
  // before the lock is taken below, because pushOutcome() locks the same non-recursive mutex.
  for (auto& [easy, t] : active) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    Outcome o;
    o.id = t->job.id;
    o.error = kShutDownError;
    pushOutcome(std::move(o));
  }
  std::lock_guard<std::mutex> lock(_mutex);
  // These jobs were queued after the last swap and never started. The lock is already held, so
  // their outcomes go straight into the queue.
  for (const Job& job : _jobs) {
    Outcome o;
    o.id = job.id;
    o.error = kShutDownError;
    _outcomes.push_back(std::move(o));
  }
  _jobs.clear();
}

}  // namespace kvt

#pragma once
// What a caller hands to HttpClient and what it gets back. Plain values: the
// client copies the request, so a caller may reuse or drop its own at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvt {

struct HttpResponse;
using HttpCallback = std::function<void(const HttpResponse&)>;

enum class HttpMethod { Get };

struct HttpRequest {
  std::string url;  // http:// or https:// only
  HttpMethod method = HttpMethod::Get;
  std::string tag;  // handed back untouched in the response
  // Called once, on the game thread, from HttpClient::dispatchResponses().
  // May be empty when the caller does not care about the outcome.
  HttpCallback callback;
};

struct HttpResponse {
  std::string tag;
  std::string url;  // as requested (not the final URL after redirects)
  // True only when the transfer completed and the final status is 2xx.
  bool succeeded = false;
  // Final HTTP status, 0 when no response line was received.
  long statusCode = 0;
  // Empty on success; otherwise a sentence a log line can carry as is.
  std::string error;
  // The body as received, also for non-2xx replies (an error page).
  // Empty when the transfer failed or the body went over the cap.
  std::vector<uint8_t> body;

  std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

}  // namespace kvt

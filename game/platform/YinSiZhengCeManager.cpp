/*
 * Fetches the policy text, cleans it and keeps it for the dialog, which polls getYinSiNeiRong().
 * addYinSiHttp() sends the request and onResponseCallback() checks the reply step by step; only a
 * string at the expected place goes on to decodeNeiRong(). That method splits the text into
 * paragraphs, then lines, strips each line and stores the joined result. The flag _requesting
 * spans the time from sending to the reply.
 */
#include "platform/YinSiZhengCeManager.h"

#include <rapidjson/document.h>

#include <new>

#include "kvt/base/Log.h"
#include "kvt/net/HttpClient.h"
#include "kvt/net/HttpRequest.h"
#include "promo/AppManager.h"

using namespace kvt;

YinSiZhengCeManager* YinSiZhengCeManager::getInstance() {
  static YinSiZhengCeManager* instance = new (std::nothrow) YinSiZhengCeManager();
  return instance;
}

void YinSiZhengCeManager::addYinSiHttp() {
  if (_requesting) return;
  _requesting = true;
  HttpRequest request;
  request.url = AppManager::getInstance()->getServiceHost() + kPath;
  request.tag = kTag;
  request.callback = [](const HttpResponse& r) { YinSiZhengCeManager::getInstance()->onResponseCallback(r); };
  HttpClient::getInstance().send(std::move(request));
}

void YinSiZhengCeManager::onResponseCallback(const HttpResponse& response) {
  // Cleared before any check, so a failed or unusable reply does not block the next request.
  _requesting = false;
  if (!response.succeeded) {
    log("http fail: %s", response.error.c_str());
    return;
  }
  if (response.tag != kTag) return;
  rapidjson::Document doc;
  const std::string body = response.bodyText();
  doc.Parse(body.data(), body.size());
  const rapidjson::Value* text = nullptr;
  if (!doc.HasParseError() && doc.IsObject()) {
    auto data = doc.FindMember("data");
    if (data != doc.MemberEnd() && data->value.IsObject()) {
      auto content = data->value.FindMember("p_content");
      if (content != data->value.MemberEnd() && content->value.IsString()) text = &content->value;
    }
  }
  if (!text) {
    // Nothing to show: the text stays empty and an open dialog asks again.
    log("http yinsizhengce: the reply holds no data.p_content text");
    return;
  }
  const std::string neiRong(text->GetString(), text->GetStringLength());
  log("http yinsizhengce neirong:%s", neiRong.c_str());
  decodeNeiRong(neiRong);
}

// For example "<p>a<br/>b</p>" gives the paragraph "<p>a<br/>b", then the lines "<p>a" and "b",
// and is stored as "a\nb\n".
void YinSiZhengCeManager::decodeNeiRong(const std::string& text) {
  std::string result;
  for (const std::string& paragraph : decodeNeiRongQie(text, "</p>"))
    for (const std::string& line : decodeNeiRongQie(paragraph, "<br/>")) result += decodeNeiRongQu(line) + "\n";
  setYinSiNeiRong(result);
}

// With "</p>" as separator, "a</p></p>b" gives "a", "" and "b", while "a</p>" gives just "a".
std::vector<std::string> YinSiZhengCeManager::decodeNeiRongQie(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) return {text};
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    pieces.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  if (from < text.size()) pieces.push_back(text.substr(from));
  // Reached with no pieces only for an empty text, which becomes one empty piece; an empty
  // paragraph therefore still yields a line.
  if (pieces.empty()) pieces.push_back(text);
  return pieces;
}

// Tags go first, so an "&" inside a tag's attribute is gone before entities are looked for and
// cannot pair with a ";" further on in the text. "<b>A&nbsp;B</b>" becomes "A B".
std::string YinSiZhengCeManager::decodeNeiRongQu(const std::string& text) {
  std::string s = text;
  // Every pass shortens the text (a tag by at least two characters, an
  // entity by at least one), so both loops end.
  for (;;) {
    const size_t open = s.find('<');
    if (open == std::string::npos) break;
    const size_t close = s.find('>', open);
    if (close == std::string::npos) break;
    s.erase(open, close - open + 1);
  }
  for (;;) {
    const size_t amp = s.find('&');
    if (amp == std::string::npos) break;
    const size_t semi = s.find(';', amp);
    if (semi == std::string::npos) break;
    s.replace(amp, semi - amp + 1, " ");
  }
  return s;
}

#include "platform/YinSiZhengCeManager.h"

#include <rapidjson/document.h>

#include <new>

#include "kvt/base/Log.h"
#include "kvt/io/Json.h"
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
  _requesting = false;
  if (!response.succeeded) {
    log("http fail: %s", response.error.c_str());
    return;
  }
  if (response.tag != kTag) return;
  rapidjson::Document doc;
  const std::string body = response.bodyText();
  std::string error;
  const rapidjson::Value* text = nullptr;
  if (parseJson(doc, body, kJsonMaxDepth, &error) && doc.IsObject()) {
    auto data = doc.FindMember("data");
    if (data != doc.MemberEnd() && data->value.IsObject()) {
      auto content = data->value.FindMember("p_content");
      if (content != data->value.MemberEnd() && content->value.IsString()) text = &content->value;
    }
  }
  if (!text) {
    // Nothing to show: the text stays empty and an open dialog asks again.
    log("http yinsizhengce: the reply holds no data.p_content text%s%s", error.empty() ? "" : ": ",
        error.c_str());
    return;
  }
  const std::string neiRong(text->GetString(), text->GetStringLength());
  log("http yinsizhengce neirong:%s", neiRong.c_str());
  decodeNeiRong(neiRong);
}

void YinSiZhengCeManager::decodeNeiRong(const std::string& text) {
  std::string result;
  for (const std::string& paragraph : decodeNeiRongQie(text, "</p>"))
    for (const std::string& line : decodeNeiRongQie(paragraph, "<br/>")) {
      result += decodeNeiRongQu(line);
      result += '\n';
    }
  if (result.size() > kMaxShownBytes) {
    // Laying out megabytes of text would stall the game thread for minutes;
    // nobody reads a policy that long inside a popup.
    log("http yinsizhengce: the text is %zu bytes, only the first %zu are shown", result.size(), kMaxShownBytes);
    size_t cut = kMaxShownBytes;
    while (cut > 0 && (static_cast<unsigned char>(result[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    result.resize(cut);
    result += '\n';
  }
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

std::string YinSiZhengCeManager::decodeNeiRongQu(const std::string& text) {
  // Removing the first tag and searching again from the front is the rule;
  // since nothing before the first "<" can start a tag, one pass from left to
  // right gives the same text without the quadratic cost of erasing.
  std::string untagged;
  untagged.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close == std::string::npos) {  // an unclosed "<" and all after it stay as text
        untagged.append(text, i, std::string::npos);
        break;
      }
      i = close + 1;
    } else {
      untagged += text[i++];
    }
  }
  std::string s;
  s.reserve(untagged.size());
  for (size_t i = 0; i < untagged.size();) {
    if (untagged[i] == '&') {
      const size_t semi = untagged.find(';', i);
      if (semi == std::string::npos) {
        s.append(untagged, i, std::string::npos);
        break;
      }
      s += ' ';
      i = semi + 1;
    } else {
      s += untagged[i++];
    }
  }
  return s;
}

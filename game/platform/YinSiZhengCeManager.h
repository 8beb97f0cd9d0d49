#pragma once
// The privacy-policy text shown inside the game, fetched from the
// publisher's web service ("/port/api/protocal?p_type=1", a JSON reply whose
// "data"."p_content" holds the text as HTML) and cleaned of its markup: each
// paragraph ("</p>") and line break ("<br/>") becomes a line ending in "\n",
// tags are dropped and every entity ("&amp;") becomes one blank.
//
// The request goes to the publisher's web service, the host the app lists
// come from (AppManager::setServiceHost). One request at a time; a failure, or a reply that holds no text, leaves
// the text empty, and an open dialog asks again 0.5 s later. The text stays
// for the run once it has come.
#include <cstddef>
#include <string>
#include <vector>

namespace kvt {
struct HttpResponse;
}

class YinSiZhengCeManager {
 public:
  static constexpr const char* kTag = "http_yinsizhengce";
  static constexpr const char* kPath = "/port/api/protocal?p_type=1";
  // The cleaned text is cut to this many bytes (and ends in "\n"): a popup's
  // scroll view has no use for more, and laying out more costs seconds.
  static constexpr size_t kMaxShownBytes = 64 * 1024;

  static YinSiZhengCeManager* getInstance();
  virtual ~YinSiZhengCeManager() = default;

  virtual const std::string& getYinSiNeiRong() const { return _yinSiNeiRong; }
  virtual void setYinSiNeiRong(const std::string& text) { _yinSiNeiRong = text; }

  // Sends the request unless one is in flight.
  void addYinSiHttp();
  void onResponseCallback(const kvt::HttpResponse& response);
  bool isRequesting() const { return _requesting; }

  // Cleans the text and stores it.
  void decodeNeiRong(const std::string& text);
  // The pieces between the separators, empty ones kept, the rest after the
  // last one only when it is not empty; the whole text when no piece came.
  static std::vector<std::string> decodeNeiRongQie(const std::string& text, const std::string& separator);
  // Tags dropped and entities made blanks. A ">" or ";" with no opening
  // "<" or "&" before it stays as text, so the cleaning always ends.
  static std::string decodeNeiRongQu(const std::string& text);

 private:
  YinSiZhengCeManager() = default;
  bool _requesting = false;
  std::string _yinSiNeiRong;
};

#include "platform/LanguageManager.h"

#include <new>

#include "kvt/base/Log.h"
#include "platform/SDKManager.h"
#include "shell/LocalManager.h"

using namespace kvt;

namespace {
constexpr const char* kWords[] = {"",         "zhongwen", "yingyu", "alaboyu", "putaoyayu", "xibanyayu", "yuenanyu",
                                  "yinniyu",  "eyu",      "fayu",   "hanyu",   "riyu",      "taiyu",     "deyu"};
}  // namespace

LanguageManager* LanguageManager::getInstance() {
  static LanguageManager* instance = new (std::nothrow) LanguageManager();
  return instance;
}

const char* LanguageManager::getLanguageWord(int language) {
  return language >= LANGUAGE_ZHONGWEN && language <= LANGUAGE_DEYU ? kWords[language] : "";
}

void LanguageManager::setCurrentLanguage(LANGUAGE_TYPE language) {
  if (language == LANGUAGE_NONE) {
    const unsigned before = _taken;
    SDKManager::getInstance()->getLanguage();
    // No language came back (no method, or no usable answer): the current
    // one stays, and its texts are loaded if they are not yet.
    if (_taken == before && _loaded != _current) readLanguage();
    return;
  }
  if (language < LANGUAGE_ZHONGWEN || language > LANGUAGE_DEYU) {
    kvt::log("LanguageManager: language %d is not one of 1..13; using %d, not saved", static_cast<int>(language),
             static_cast<int>(LANGUAGE_YINGYU));
    _current = LANGUAGE_YINGYU;
    SDKManager::getInstance()->ChangeLanguage();
    readLanguage();
    return;
  }
  _current = language;
  ++_taken;
  SDKManager::getInstance()->ChangeLanguage();
  readLanguage();
  LocalManager::getInstance()->writeLocal_Language();
}

void LanguageManager::readLanguage() {
  _texts = PropertyList::read(std::string("language/language_") + getLanguageWord(_current) + ".xml");
  _loaded = _current;
}

std::string LanguageManager::getInfo(const std::string& key) const {
  for (const PropertyList::Dictionary& entry : _texts) {
    auto id = entry.find("id");
    if (id == entry.end() || id->second != key) continue;
    auto info = entry.find("info");
    return info == entry.end() ? std::string() : info->second;
  }
  return std::string();
}

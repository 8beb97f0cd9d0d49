#pragma once
// The current language and its texts by key.
//
// LocalManager::readLocal hands the saved "language" to setCurrentLanguage
// at start (0 when none is saved, which asks the Java part for the device's
// language). A language of 1..13 becomes the current one, is told to the Java
// part, has its file loaded and is saved. Anything else never becomes
// current: a value outside 0..13 falls back to 2 without being saved, and
// when the Java part cannot name a language the current one's file is loaded
// if it is not yet. So the texts are never left empty while a language file
// ships.
//
// A language file is "language/language_" + its word + ".xml": an XML
// property list, an array of dictionaries with the strings "id" and "info".
// getInfo searches it in file order at every call; nothing is cached.
#include <string>
#include <vector>

#include "kvt/io/PropertyList.h"

enum LANGUAGE_TYPE : int {
  LANGUAGE_NONE = 0,  // take the device's language from the Java part
  LANGUAGE_ZHONGWEN = 1,
  LANGUAGE_YINGYU = 2,
  LANGUAGE_ALABOYU = 3,
  LANGUAGE_PUTAOYAYU = 4,
  LANGUAGE_XIBANYAYU = 5,
  LANGUAGE_YUENANYU = 6,
  LANGUAGE_YINNIYU = 7,
  LANGUAGE_EYU = 8,
  LANGUAGE_FAYU = 9,
  LANGUAGE_HANYU = 10,
  LANGUAGE_RIYU = 11,
  LANGUAGE_TAIYU = 12,
  LANGUAGE_DEYU = 13,
};

class LanguageManager {
 public:
  static LanguageManager* getInstance();

  LANGUAGE_TYPE getCurrentLanguage() const { return _current; }
  // 0 asks the Java part (SDKManager::getLanguage, which comes back here only
  // with a language of 1..13); see the top of this file for the rest.
  void setCurrentLanguage(LANGUAGE_TYPE language);
  // Replaces the texts with the current language's file; a missing or
  // unreadable file gives no texts.
  void readLanguage();
  // The "info" of the first entry whose "id" is `key`; "" when none is (or
  // the matching entry has no "info").
  std::string getInfo(const std::string& key) const;

  // The file-name word of a language; "" outside 1..13.
  static const char* getLanguageWord(int language);
  const std::vector<kvt::PropertyList::Dictionary>& getTexts() const { return _texts; }

 private:
  LanguageManager() = default;

  LANGUAGE_TYPE _current = LANGUAGE_YINGYU;
  std::vector<kvt::PropertyList::Dictionary> _texts;
  // The language whose file _texts came from; 0 before the first load.
  int _loaded = LANGUAGE_NONE;
  // Counts the languages taken, so setCurrentLanguage(0) can tell whether the
  // Java part named one.
  unsigned _taken = 0;
};

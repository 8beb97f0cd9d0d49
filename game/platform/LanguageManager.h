#pragma once
// The current language. LocalManager::readLocal hands the saved "language"
// to setCurrentLanguage at start; a language other than 0 is saved again by
// setCurrentLanguage itself.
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
  // 0 asks the Java part for the device's language (SDKManager::getLanguage,
  // which comes back here only with a language of 1..13; nothing changes
  // while Java cannot answer); any other language becomes the current one,
  // is told to the Java part and is saved.
  void setCurrentLanguage(LANGUAGE_TYPE language);

 private:
  LanguageManager() = default;
  LANGUAGE_TYPE _current = LANGUAGE_YINGYU;
};

#include "platform/LanguageManager.h"

#include <new>

#include "shell/LocalManager.h"

LanguageManager* LanguageManager::getInstance() {
  static LanguageManager* instance = new (std::nothrow) LanguageManager();
  return instance;
}

void LanguageManager::setCurrentLanguage(LANGUAGE_TYPE language) {
  if (language == LANGUAGE_NONE) return;
  _current = language;
  LocalManager::getInstance()->writeLocal_Language();
}

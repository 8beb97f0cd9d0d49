/*
 * Keeps the language in memory and passes each real choice on to the Java part and the local
 * store.
 */
#include "platform/LanguageManager.h"

#include <new>

#include "platform/SDKManager.h"
#include "shell/LocalManager.h"

LanguageManager* LanguageManager::getInstance() {
  static LanguageManager* instance = new (std::nothrow) LanguageManager();
  return instance;
}

void LanguageManager::setCurrentLanguage(LANGUAGE_TYPE language) {
  if (language == LANGUAGE_NONE) {
    SDKManager::getInstance()->getLanguage();
    return;
  }
  // Set first, because neither call below is given the language.
  _current = language;
  SDKManager::getInstance()->ChangeLanguage();
  LocalManager::getInstance()->writeLocal_Language();
}

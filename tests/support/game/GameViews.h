#pragma once
// The game's own views, found or opened in a booted harness.
#include "kvt/scene/Node.h"
#include "progression/ZhangJieView.h"
#include "shell/DataManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/UiLayer.h"

namespace kvt_test {

// The first popup of kind T in UiLayer, or null.
template <class T>
T* popup() {
  for (kvt::Node* c : UiLayer::getInstance()->getChildren())
    if (auto* p = dynamic_cast<T*>(c)) return p;
  return nullptr;
}

// The chapter screen as a player who has opened the book reaches it (no
// frame has run yet); null when the screen shown is not the chapter screen.
inline ZhangJieView* openChapterScreen() {
  DataManager::getInstance()->setZhangJieOpen(true);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, false);
  return dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode());
}

}  // namespace kvt_test

#include "shell/ListSUIView.h"

#include "shell/SUIManager.h"
#include "shell/SUIView.h"

void ListSUIView::onEnter() {
  // As for every popup, the index is taken before the children enter.
  listenAt(SUIView::nextPriority());
  SUIManager* m = SUIManager::getInstance();
  m->setSUIView_index(m->getSUIView_index() + 1);
  Node::onEnter();
}

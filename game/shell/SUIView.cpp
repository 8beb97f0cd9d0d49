#include "shell/SUIView.h"

#include <algorithm>

#include "kvt/input/EventDispatcher.h"
#include "kvt/input/EventListener.h"
#include "kvt/time/Director.h"
#include "shell/SUIManager.h"

using namespace kvt;

int SUIView::nextPriority() { return std::max(-2 - SUIManager::getInstance()->getSUIView_index(), kLowestPriority); }

void SUIView::onEnter() {
  EventDispatcher* d = Director::getInstance()->getEventDispatcher();
  dropTouchListener();
  EventListenerTouchOneByOne* l = makeTouchListener();
  setTouchListener(l);
  // The index is taken before the children enter, so a popup comes before
  // any popup nested in it.
  d->addEventListenerWithFixedPriority(l, nextPriority());
  SUIManager* m = SUIManager::getInstance();
  m->setSUIView_index(m->getSUIView_index() + 1);
  Node::onEnter();
}

void SUIView::onExit() {
  dropTouchListener();
  Node::onExit();
}

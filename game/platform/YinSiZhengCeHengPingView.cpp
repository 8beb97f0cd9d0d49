/*
 * Places the landscape button; its addAction() passes a fixed tag to showTag(), so the language is
 * not consulted.
 */
#include "platform/YinSiZhengCeHengPingView.h"

#include "shell/ReaderManager.h"

using namespace kvt;

void YinSiZhengCeHengPingView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_RIGHT_BOTTOM, SCALE_SMALL, 680, 1024);
  setUINode(ui);
  addChild(ui);
  addAction();
}

void YinSiZhengCeHengPingView::addAction() { showTag(kShownTag); }

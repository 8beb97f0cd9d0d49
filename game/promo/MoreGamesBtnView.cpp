/*
 * Runs the inherited addAction on a different scene; setUINode must come first, because addAction
 * finds the button through it.
 */
#include "promo/MoreGamesBtnView.h"

#include "shell/ReaderManager.h"

MoreGamesBtnView* MoreGamesBtnView::create() { return createView<MoreGamesBtnView>(); }

void MoreGamesBtnView::onRun() {
  kvt::Node* ui =
      ReaderManager::getActionNodeFromStudio("moregames/moregames_btn.csb", ALIGN_NONE, SCALE_SMALL, true, 680, 1024);
  setUINode(ui);
  addChild(ui);
  setScale(getScaleX() * 0.4f, getScaleY() * 0.4f);
  addAction();
}

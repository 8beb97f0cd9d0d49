/*
 * Shows the coins and the upgrades the open chapters allow, and routes touches between the list
 * and its "close" button. onRun loads the layout first, since changeXinXi looks up its label
 * there, then builds the rows and starts a delayed tutorial step. The tutorial index is read
 * afresh at each touch event, and it decides whether the list, the button or neither reacts. The
 * detail popup calls changeXinXi again after a purchase.
 */
#include "progression/ShengJiView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "progression/ShengJiIconView.h"
#include "progression/ShengJiManager.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "progression/ZhengJieManager.h"
#include "shell/MainLayer.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

int mainIndex() { return XinShouManager::getInstance()->getXinShouIndex(); }

// How many chapters must be open for a row to be listed.
int chaptersNeeded(const std::string& name) {
  // Names not listed here need one chapter: "zhizuoxiaolv", "tuopan" and "guidao_zhangjie1".
  if (name == "jiemojiang" || name == "shalajiang" || name == "guidao_zhangjie2") return 2;
  if (name == "weizengtang" || name == "guidao_zhangjie3") return 3;
  if (name == "yinliao" || name == "guidao_zhangjie4") return 4;
  if (name == "guidao_zhangjie5") return 5;
  return 1;
}

// The tutorial steps that run through the list and its detail popup.
bool inListTutorial(int index) { return index >= 25 && index <= 29; }

}  // namespace

void ShengJiView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/shengji.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  changeXinXi();
  addList();
  // The callback runs 0.7 s later, so it holds the view weakly and checks the tutorial index only
  // then.
  WeakRef<ShengJiView> self(this);
  runAction(Sequence::create(DelayTime::create(kXinShouDelay), CallFunc::create([self] {
                               ShengJiView* v = self.get();
                               if (!v || mainIndex() != 25) return;
                               XinShouManager::getInstance()->setXinShouIndex(26);
                               // The first built row is the target of the hint; the row's onClick
                               // accepts step 26 only for table index 0.
                               Node* first = v->getIcons().empty() ? nullptr : v->getIcons().front().get();
                               XinShouManager::getInstance()->addStep(first, nullptr);
                             })));
}

void ShengJiView::changeXinXi() {
  Node* jinbi = getUINode() ? getUINode()->getChildByName("jinbi") : nullptr;
  if (auto* num = dynamic_cast<Label*>(jinbi ? jinbi->getChildByName("num") : nullptr))
    num->setString(std::to_string(XinXiManager::getInstance()->getJinBi()));
}

void ShengJiView::addList() {
  const int open = ZhengJieManager::getInstance()->getZhangJie();
  const std::vector<SHENGJI_TYPE>& rows = ShengJiManager::getInstance()->shengJiList;
  std::vector<ListIconView*> icons;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Skipped rows leave gaps in the numbering. With one chapter open, the table rows 0, 1 and 10
    // are listed, and the third one keeps IconNum 10.
    if (open < chaptersNeeded(rows[i].name)) continue;
    ShengJiIconView* row = ShengJiIconView::create();
    if (!row) continue;
    // The index has to be set before addIcon, which uses it to find the record.
    row->setIconNum(static_cast<int>(i));
    row->setListView(this);
    row->addIcon(false);
    icons.push_back(row);
  }
  addIconView(icons, LIST_VERTICAL);
  playEndSlideStart();
}

bool ShengJiView::onTouchBegan(Touch* touch, Event* event) {
  // Clears the button of an earlier touch, because onTouchEnded closes the popup whenever a click
  // node is set.
  setClickNode(nullptr);
  const int index = mainIndex();
  Node* close = getUINode() ? getUINode()->getChildByName("close") : nullptr;
  const bool onClose = getIsClickNode(close, touch->getLocation());
  if (!inListTutorial(index)) {
    if (onClose) {
      setClickNode(close);
      return true;
    }
    // Rows scroll and open once the tutorial is done; whatever the list does
    // not take stays in this popup.
    if (index > 29) ListView::onTouchBegan(touch, event);
    return true;
  }
  if (index == 29) {
    if (onClose) setClickNode(close);
    return true;
  }
  // The touch goes to the list as a whole; the row's onClick then rejects all but the first table
  // row.
  if (index == 26) ListView::onTouchBegan(touch, event);
  return true;
}

void ShengJiView::onTouchMoved(Touch* touch, Event* event) {
  // The list does not scroll while "close" is held or before index 30, so at step 26 a row can be
  // tapped but not moved away.
  if (!getClickNode() && mainIndex() > 29) ListView::onTouchMoved(touch, event);
}

void ShengJiView::onTouchEnded(Touch* touch, Event* event) {
  Node* close = getClickNode();
  const int index = mainIndex();
  if (!close) {
    // The same indexes as in onTouchBegan, so the list gets an end only for touches it was
    // offered.
    if (index == 26 || index > 29) ListView::onTouchEnded(touch, event);
    return;
  }
  setClickNode(nullptr);
  // Closing at 29 completes the tutorial's pass through the list and moves the index to 30.
  if (index == 29) {
    XinShouManager::getInstance()->setXinShouIndex(30);
    XinShouManager::getInstance()->removeQuan();
  }
  // An achievement reached by the purchases is celebrated on the chapter
  // screen 0.5 s later.
  if (auto* chapter = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode()))
    if (chapter->xinXiView) chapter->xinXiView->addChengJiuNew(false);
  // Comes last, as nothing of this view is used once its removal has been asked for.
  UiLayer::getInstance()->removeSUINode(this);
}

/*
 * Presents one step of an upgrade and sells it. addXinXi needs the UI node built by onRun; it
 * remembers the row's index and list entry, and buy reads the row again by that index when
 * "queding" is released. A successful buy raises the level, redraws the list entry, takes the
 * coins and advances achievements, after which onTouchEnded removes the popup. A refused buy
 * leaves it open. The main tutorial index decides which buttons react and passes the last hint on
 * to the list below.
 */
#include "progression/ShengJiXinXiView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Label.h"
#include "platform/LanguageManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/GouMaiBuZuView.h"
#include "progression/ShengJiIconView.h"
#include "progression/ShengJiManager.h"
#include "progression/ShengJiView.h"
#include "progression/XinXiManager.h"
#include "shell/LocalManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

// One display case: `group` names the child of "icon" to show, the rest are its label texts. A
// null before2 marks an upgrade with a single pair of numbers.
struct Values {
  const char* group;
  const char* before1;
  const char* after1;
  const char* before2 = nullptr;
  const char* after2 = nullptr;
};

// The values of the upgrade's effect at its level and the next, as shown.
Values valuesOf(const std::string& name, int level) {
  // These texts are written out by hand and must be kept equal to the values in ShengJiEffects. In
  // each branch the last return serves the final step and every other level: "tuopan" at level 3
  // shows 1 to 0.5.
  if (name == "tuopan") {
    if (level == 1) return {"shijian", "3", "2"};
    if (level == 2) return {"shijian", "2", "1"};
    return {"shijian", "1", "0.5"};
  }
  if (name == "zhizuoxiaolv") {
    if (level == 1) return {"shijian", "4", "3"};
    if (level == 2) return {"shijian", "3", "2"};
    if (level == 3) return {"shijian", "2", "1"};
    return {"shijian", "1", "0.5"};
  }
  if (name == "jiemojiang" || name == "shalajiang") {
    if (level == 1) return {"jinbi", "10", "20"};
    return {"jinbi", "20", "30"};
  }
  // Two pairs: the bowls in use, then the cooking seconds. At level 1 that reads 1 to 2 bowls and
  // 4 to 3 seconds.
  if (name == "weizengtang") {
    if (level == 1) return {"wan_shijian", "1", "2", "4", "3"};
    return {"wan_shijian", "2", "3", "3", "2"};
  }
  if (name == "yinliao") {
    if (level == 1) return {"yinliao_shijian", "1", "2", "4", "3"};
    return {"yinliao_shijian", "2", "3", "3", "2"};
  }
  // Every name not matched above ends here, which is how the counter rows of all chapters share
  // one case.
  if (level == 1) return {"guidao", "9", "10"};
  if (level == 2) return {"guidao", "10", "11"};
  return {"guidao", "11", "12"};
}

void setText(Node* parent, const char* name, const char* text) {
  if (auto* label = dynamic_cast<Label*>(parent ? parent->getChildByName(name) : nullptr)) label->setString(text);
}

// Returns a copy, so a later change to the table does not show in it. An index out of range gives
// a default record whose prices are all 0, which buy refuses.
SHENGJI_TYPE rowOf(int index) {
  const auto& rows = ShengJiManager::getInstance()->shengJiList;
  if (index < 0 || index >= static_cast<int>(rows.size())) return SHENGJI_TYPE();
  return rows[static_cast<size_t>(index)];
}

int mainIndex() { return XinShouManager::getInstance()->getXinShouIndex(); }

}  // namespace

void ShengJiXinXiView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/shengji_xinxi.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  WeakRef<ShengJiXinXiView> self(this);
  runAction(Sequence::create(DelayTime::create(kXinShouDelay), CallFunc::create([self] {
                               ShengJiXinXiView* v = self.get();
                               // The index is tested when the delay ends, not when the popup
                               // opens. Moving to 27 is what makes "queding" react in
                               // onTouchBegan.
                               if (!v || mainIndex() != 26) return;
                               XinShouManager::getInstance()->setXinShouIndex(27);
                               XinShouManager::getInstance()->addStep(v->getUINode()->getChildByName("queding"), nullptr);
                             })));
}

void ShengJiXinXiView::addXinXi(int num, ShengJiIconView* view) {
  iconNum = num;
  iconView = view;
  const SHENGJI_TYPE row = rowOf(num);
  Node* ui = getUINode();
  if (!ui) return;
  setText(ui, "info", LanguageManager::getInstance()->getInfo(row.infoKey).c_str());
  const Values v = valuesOf(row.name, row.level);
  Node* groups = ui->getChildByName("icon");
  if (!groups) return;
  // All groups are hidden first, so filling the popup again for another upgrade leaves just one
  // visible.
  for (Node* g : groups->getChildren()) g->setVisible(false);
  Node* shown = groups->getChildByName(v.group);
  if (!shown) return;
  shown->setVisible(true);
  setText(shown, "num1_1", v.before1);
  setText(shown, "num1_2", v.after1);
  if (v.before2 && shown->getChildByName("num2_1") && shown->getChildByName("num2_2")) {
    setText(shown, "num2_1", v.before2);
    setText(shown, "num2_2", v.after2);
  }
}

bool ShengJiXinXiView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* ui = getUINode();
  const Vec2 p = touch->getLocation();
  const int index = mainIndex();
  // Up to index 29 every touch is swallowed, except one on "queding" at 27; "quxiao" and "close"
  // are dead until the tutorial has passed.
  if (index <= 29) {
    Node* buy = ui ? ui->getChildByName("queding") : nullptr;
    if (index == 27 && getIsClickNode(buy, p)) setClickNode(buy);
    return true;
  }
  for (const char* name : {"quxiao", "queding", "close"}) {
    Node* n = ui ? ui->getChildByName(name) : nullptr;
    if (getIsClickNode(n, p)) {
      setClickNode(n);
      break;
    }
  }
  return true;
}

void ShengJiXinXiView::onTouchEnded(Touch*, Event*) {
  const RefPtr<Node> keep = pressClickNode();
  Node* node = keep.get();
  if (!node) return;
  // Only a refused buy stops here; "quxiao" and "close" go straight on to the removal.
  if (node->getName() == "queding" && !buy(node)) return;
  // The owner's "close" is looked up when the popup has gone: the hint of
  // the last tutorial step points at it.
  WeakRef<ShengJiIconView> row = iconView;
  // Captures the weak row instead of the popup, which is on its way out. If the row or its list
  // has gone by then, no hint is added.
  UiLayer::getInstance()->removeSUINode(this, [row] {
    if (mainIndex() != 29) return;
    ShengJiIconView* r = row.get();
    auto* list = r ? dynamic_cast<ShengJiView*>(r->getListView()) : nullptr;
    if (list && list->getUINode())
      XinShouManager::getInstance()->addStep(list->getUINode()->getChildByName("close"), nullptr);
  });
}

// False when nothing was bought: the popup stays for another try.
bool ShengJiXinXiView::buy(Node* button) {
  ShengJiManager* shengJi = ShengJiManager::getInstance();
  // `row` is a copy and `price` is taken before the level rises; read afterwards, it would be the
  // price of the following step.
  const SHENGJI_TYPE row = rowOf(iconNum);
  const int price = ShengJiManager::getNextJiaGe(row);
  if (price <= 0 || row.level >= ShengJiIconView::getMaxLevel(row.name)) {
    log("ShengJiXinXiView: '%s' has no next level to buy", row.name.c_str());
    return false;
  }
  XinXiManager* purse = XinXiManager::getInstance();
  // Coins equal to the price are enough. The purse itself never refuses, so this test is what
  // keeps the count from going below zero.
  if (purse->getJinBi() < price) {
    openGouMaiBuZu();
    return false;
  }
  // The level, the coins paid for it and the purchase's achievements are
  // saved together: a kill between them must not give the level for free.
  const kvt::Settings::Batch purchase;
  SoundManager::getInstance()->playEffect(kBuySound);
  // Raises the table's own entries, since `row` is only a copy. The write and the redraw of the
  // list entry must follow, as both use the new level.
  for (SHENGJI_TYPE& r : shengJi->shengJiList)
    if (r.name == row.name) ++r.level;
  LocalManager::getInstance()->writeLocal_ShengJi();
  ShengJiIconView* view = iconView.get();
  if (view) view->addIcon(true);
  purse->xiaoFeiJinBi(price, button);
  // Comes after the payment, so that the list shows the reduced count.
  if (auto* list = view ? dynamic_cast<ShengJiView*>(view->getListView()) : nullptr) list->changeXinXi();
  ChengJiuManager* chengJiu = ChengJiuManager::getInstance();
  // One purchase counts once toward each of the three achievements.
  for (int id : {7, 8, 9}) chengJiu->changeChengJiu(id, 1);
  LocalManager::getInstance()->writeLocal_ChengJiu();
  XinShouManager* x = XinShouManager::getInstance();
  if (x->getXinShouIndex() == 27) {
    // 30 is saved, 29 is held in memory until the last hint is followed.
    x->setXinShouIndex(30);
    // The removal callback in onTouchEnded tests for 29 to point the hint at the list's "close";
    // with 30 left in memory the hint would not appear.
    x->setXinShouIndex(29);
    x->removeQuan();
  }
  return true;
}

void ShengJiXinXiView::openGouMaiBuZu() { UiLayer::getInstance()->addSUINode(GouMaiBuZuView::create()); }

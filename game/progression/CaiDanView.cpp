/*
 * Shows the dishes as pages laid side by side on the "caidan" strip. addIcon() builds all pages at
 * the start, and turning one slides the strip while the old page fades out and the new one fades
 * in. The step index held by XinShouManager decides what a press may hit, and onTouchEnded() acts
 * by the pressed node's name or, for a dish cell, its parent's. Tags carry the data: the page
 * number on a page, the position on a cell, the dish id on its icon.
 */
#include "progression/CaiDanView.h"

#include <string>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"
#include "level/CaiManager.h"
#include "level/GuanKaManager.h"
#include "progression/CaiDanSuoView.h"
#include "progression/ZhangJieView.h"
#include "shell/EffectManager.h"
#include "shell/MainLayer.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

Node* child(const Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }
int mainIndex() { return XinShouManager::getInstance()->getXinShouIndex(); }

}  // namespace

// Pages count from 1, so page 2 gives {10, 11, 12}; a page out of range gives an empty list. The
// cell with tag t shows entry t - 1.
const std::vector<int>& CaiDanView::getPageCaiList(int page) {
  static const std::vector<int> pages[kPageNum] = {
      {1, 2, 3},           {10, 11, 12},        {23, 24, 25, 26},         {30, 31, 32},
      {40, 41, 42},        {53, 54, 55, 56},    {60, 61, 62},             {70, 71, 72},
      {81, 82, 83, 84},    {90, 91, 92, 93, 94}, {100, 101, 102, 103, 104}, {110, 111, 112, 113, 114},
  };
  static const std::vector<int> none;
  return page >= 1 && page <= kPageNum ? pages[page - 1] : none;
}

void CaiDanView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/caidan.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  currentPage = 1;
  addIcon();
  addInit();
  runAction(Sequence::create(DelayTime::create(kXinShouDelay), CallFunc::create([this] {
                               // Runs as this view's own action, so the view is alive.
                               if (mainIndex() != 20) return;
                               XinShouManager::getInstance()->setXinShouIndex(21);
                               XinShouManager::getInstance()->addStep(child(getUINode(), "close"), nullptr);
                             })));
}

Node* CaiDanView::page(int p) const {
  Node* strip = child(getUINode(), "caidan");
  return strip ? strip->getChildByTag(p) : nullptr;
}

void CaiDanView::addIcon() {
  Node* strip = child(getUINode(), "caidan");
  if (!strip) return;
  for (int e = 0; e < kPageNum; ++e) {
    Node* pg = ReaderManager::getNodeFromStudio("kvt_csb/caidan_icon.csb", ALIGN_NONE, SCALE_NONE, 680, 1210);
    strip->addChild(pg);
    pg->setTag(e + 1);
    // Page 1 sits at 0 and each later page one width further right, matching the distance
    // addFanYe() moves the strip.
    pg->setPositionX(e * kPageWidth);
    Node* cells = child(pg, "icon");
    if (!cells) continue;
    const std::vector<int>& ids = getPageCaiList(e + 1);
    for (Node* cell : cells->getChildren()) {
      const int t = cell->getTag();
      // Cells beyond the page's list are hidden: with three dishes, tags 1 to 3 are filled and a
      // cell tagged 4 disappears.
      if (t >= 1 && t <= static_cast<int>(ids.size())) addShouSi(cell, ids[static_cast<size_t>(t - 1)]);
      else cell->setVisible(false);
    }
  }
}

void CaiDanView::addShouSi(Node* cell, int id) {
  CaiManager* cai = CaiManager::getInstance();
  auto* icon = dynamic_cast<Sprite*>(child(cell, "icon"));
  if (icon) {
    // onTouchEnded() reads the dish id back from this tag when a locked cell is tapped.
    icon->setTag(id);
    icon->setTexture(cai->getCaiImage(id));
  }
  // A dish that first appears at level 5 is locked while the id is 4 and open from 5 on. Exactly
  // one of lock and icon shows.
  const bool locked = GuanKaManager::getInstance()->getTongGuanGuanKa().id < cai->getCaiChuXianDengJi(id);
  if (Node* lock = child(cell, "suo")) lock->setVisible(locked);
  if (icon) icon->setVisible(!locked);
  for (int news : cai->jieSuoCaiList) {
    if (news != id) continue;
    if (Sprite* flag = EffectManager::getInstance()->addNewFloag(cell, 1.8f, 1.8f))
      flag->setPosition(cell->getTag() % 2 ? Vec2(49, 148) : Vec2(95, 148));
  }
}

void CaiDanView::addInit() {
  for (int p = 1; p <= kPageNum; ++p)
    if (Node* pg = page(p)) pg->setVisible(p == currentPage);
}

void CaiDanView::addFanYeAnNiu() {
  if (Node* back = child(getUINode(), "shangyiye")) back->setVisible(currentPage > 1);
  if (Node* next = child(getUINode(), "xiayiye")) next->setVisible(currentPage < kPageNum);
}

// Expects currentPage to be the new page already and works out the old one from the direction:
// going forward to page 3 fades out page 2 and moves the strip left by one width.
void CaiDanView::addFanYe(bool forward) {
  Node* back = child(getUINode(), "shangyiye");
  Node* next = child(getUINode(), "xiayiye");
  // The dimmed arrows also act as a lock: onTouchBegan() accepts an arrow only at opacity 255, so
  // no second turn starts while the strip is moving.
  if (back) back->setOpacity(kBusyOpacity);
  if (next) next->setOpacity(kBusyOpacity);
  if (Node* shown = page(currentPage)) {
    shown->setVisible(true);
    shown->setOpacity(0);
    shown->runAction(FadeTo::create(kTurnTime, 255));
  }
  if (Node* old = page(forward ? currentPage - 1 : currentPage + 1)) {
    old->setVisible(true);
    old->setOpacity(255);
    old->runAction(FadeTo::create(kTurnTime, 0));
  }
  Node* strip = child(getUINode(), "caidan");
  // With no strip there is no action to restore the arrows, so it is done at once; otherwise they
  // would stay locked.
  if (!strip) {
    if (back) back->setOpacity(255);
    if (next) next->setOpacity(255);
    return;
  }
  // Weak references, because the arrows are not owned by the strip's action and may be gone when
  // it ends.
  WeakRef<Node> weakBack(back), weakNext(next);
  strip->runAction(Sequence::create(MoveBy::create(kTurnTime, Vec2(forward ? -kPageWidth : kPageWidth, 0)),
                                    CallFunc::create([weakBack, weakNext] {
                                      if (Node* b = weakBack.get()) b->setOpacity(255);
                                      if (Node* n = weakNext.get()) n->setOpacity(255);
                                    })));
}

// Returns the cell rather than its lock, since onTouchEnded() looks for the "icon" child beneath
// it. Open dishes are passed over, so tapping one does nothing.
Node* CaiDanView::lockedCellAt(const Vec2& point) const {
  for (int p = 1; p <= kPageNum; ++p) {
    Node* cells = child(page(p), "icon");
    if (!cells) continue;
    for (Node* cell : cells->getChildren()) {
      Node* lock = child(cell, "suo");
      if (lock && lock->isVisible() && getIsClickNode(cell, point)) return cell;
    }
  }
  return nullptr;
}

bool CaiDanView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  const Vec2 p = touch->getLocation();
  const int index = mainIndex();
  Node* close = child(getUINode(), "close");
  // At 21 "close" alone can be pressed; above 21 the order is "close", the arrows, then locked
  // cells. Below 21 the touch is taken without effect.
  if (index == 21) {
    if (getIsClickNode(close, p)) setClickNode(close);
  } else if (index > 21) {
    Node* hit = nullptr;
    if (getIsClickNode(close, p)) hit = close;
    for (const char* name : {"shangyiye", "xiayiye"}) {
      Node* arrow = child(getUINode(), name);
      if (!hit && arrow && arrow->getOpacity() == 255 && getIsClickNode(arrow, p)) hit = arrow;
    }
    if (!hit) hit = lockedCellAt(p);
    setClickNode(hit);
  }
  return true;  // modal
}

void CaiDanView::onTouchEnded(Touch*, Event*) {
  // The strong reference keeps the pressed node alive through the whole method, even when the view
  // holding it is removed below.
  const RefPtr<Node> keep = pressClickNode();
  Node* node = keep.get();
  if (!node) return;
  const std::string& name = node->getName();
  if (name == "shangyiye") {
    // Checked again before the change, so currentPage stays between 1 and kPageNum. It must change
    // before addFanYe() and addFanYeAnNiu(), which both read it.
    if (currentPage < 2) return;
    --currentPage;
    addFanYe(false);
    addFanYeAnNiu();
  } else if (name == "xiayiye") {
    if (currentPage > kPageNum - 1) return;
    ++currentPage;
    addFanYe(true);
    addFanYeAnNiu();
  } else if (name == "close") {
    XinShouManager* x = XinShouManager::getInstance();
    if (x->getXinShouIndex() != 21) {
      UiLayer::getInstance()->removeSUINode(this);
      return;
    }
    x->setXinShouIndex(22);
    x->removeQuan();
    // The callback captures nothing of this view, so it does not depend on the view still
    // existing. The chapter view is looked up when it runs and skipped if another node is in its
    // place.
    UiLayer::getInstance()->removeSUINode(this, [] {
      if (auto* chapter = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode())) chapter->addXinShou();
    });
  } else if (node->getParent() && node->getParent()->getName() == "icon") {
    Node* icon = child(node, "icon");
    if (!icon) return;
    const int level = CaiManager::getInstance()->getCaiChuXianDengJi(icon->getTag());
    CaiDanSuoView* notice = CaiDanSuoView::create();
    UiLayer::getInstance()->addSUINode(notice);
    if (notice) notice->addKaiQi(level);
  }
}

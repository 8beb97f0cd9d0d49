/*
 * Runs one customer's order bubble from opening to removal. onRun loads the scene nodes, starts
 * the patience clock, then draws and shows the order. From there two paths lead to removeXuQiu:
 * addXingQingAction when patience reaches 0, and decodeShiWu through addJieShu when the last open
 * item is served. Both paths share xinQing and xuQiuList, and the position of an item in that list
 * also picks the slot that shows it. The order's totals go to the running level, while the
 * customer, this view's parent, is told to eat or leave.
 */
#include "level/GuKeXuQiuView.h"

#include <algorithm>
#include <set>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "level/GuKeView.h"
#include "level/GuanKaManager.h"
#include "level/GuanKaView.h"
#include "shell/EffectManager.h"
#include "shell/GameRand.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {
constexpr const char* kFile = "kvt_csb/guke_xuqiu.csb";
constexpr int kTang = 122;
constexpr int kYinLiao = 125;
// A soup is ordered as 122 but drawn from two other pictures: 123 on the slot and 124 on the
// slot's first child.
constexpr int kTangWan = 123;
constexpr int kWanZhongTang = 124;
// The midpoint of the two-slot positions: (45 + 140) / 2 = 92.5.
constexpr float kOneSlotX = 92.5f;
constexpr float kTwoSlotsX[2] = {45, 140};
constexpr float kDuiGouShouSiY = -40;

bool isJiang(int id) { return id == 120 || id == 121; }
// A row built by hand (not read from the file) may carry any weight: each is
// held to what the file may give, so the row's sum cannot overflow.
int weightOf(const CAI_DINGDAN_GAILV_STYLE& e) { return std::clamp(e.gaiLv, 0, CaiManager::kMaxGaiLv); }
const char* groupOf(int caiStyle) {
  if (caiStyle == kTang) return "tang";
  if (caiStyle == kYinLiao) return "yinliao";
  return "shousi";
}

Node* xuqiuNode(const BaseView* v) {
  Node* ui = v->getUINode();
  return ui ? ui->getChildByName("xuqiu") : nullptr;
}

// A null node, or one that is not a Sprite, is left as it is.
void setImage(Node* node, const std::string& image) {
  if (auto* s = dynamic_cast<Sprite*>(node)) s->setTexture(image);
}
}  // namespace

GuKeXuQiuView* GuKeXuQiuView::create() { return createView<GuKeXuQiuView>(); }

int GuKeXuQiuView::getMaxXinQing(int level) {
  if (level <= 10) return 300;
  if (level <= 20) return 270;
  if (level <= 30) return 240;
  return 210;
}

// With max 300 a third is 100: 200 and up shows 3 hearts, 100 to 199 shows 2, 1 to 99 shows 1, and
// only 0 shows none. The maxima of getMaxXinQing all divide by 3 without remainder.
int GuKeXuQiuView::getXinNum(int x, int max) {
  const int t = max / 3;
  if (x >= 2 * t) return 3;
  if (x >= t) return 2;
  return x >= 1 ? 1 : 0;
}

// Same thirds as the hearts, one lower: of 300, 200 earns 2 likes, 199 earns 1 and 99 earns none.
int GuKeXuQiuView::getZanNum(int x, int max) {
  const int t = max / 3;
  if (x >= 2 * t) return 2;
  return x >= t ? 1 : 0;
}

void GuKeXuQiuView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_NONE, SCALE_NONE, 680, 1210);
  setUINode(ui);
  addChild(ui);
  if (Node* x = xuqiuNode(this)) {
    _bar.reset(dynamic_cast<LoadingBar*>(x->getChildByName("bar")));
    if (Node* xin = x->getChildByName("xin")) {
      const char* names[3] = {"xin1", "xin2", "xin3"};
      for (int i = 0; i < 3; ++i) _xin[i].reset(xin->getChildByName(names[i]));
    }
    // The file's own scale is the target of the growth, so it has to be read before the node is
    // set to 0.
    const float s = x->getScaleX();
    x->setScale(0);
    x->runAction(EaseBackOut::create(ScaleTo::create(kGrow, s)));
  }
  addXinQing();
  addXuQiu();
}

void GuKeXuQiuView::addXinQing() {
  const int level = GuanKaManager::getInstance()->getXuanZeGuanKa();
  maxXinQing = getMaxXinQing(level);
  xinQing = maxXinQing;
  // The clock stands still only when both hold: level 1 or 2, and a tutorial index of at most 29.
  // The bar is then simply filled.
  if ((level != 1 && level != 2) || XinShouManager::getInstance()->getXinShouIndex() > kLastTutorialIndex) {
    runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kTick), CallFunc::create([this] { addXingQingAction(); }))));
  } else if (LoadingBar* bar = _bar.get()) {
    bar->setPercent(100);
  }
}

void GuKeXuQiuView::addXingQingAction() {
  xinQing -= 1;
  if (LoadingBar* bar = _bar.get())
    bar->setPercent(static_cast<float>(xinQing) / static_cast<float>(maxXinQing) * 100.0f);
  const int hearts = getXinNum(xinQing, maxXinQing);
  for (int i = 0; i < 3; ++i)
    if (Node* h = _xin[i].get()) h->setVisible(i < hearts);
  // The exact test is enough because patience starts above 0 and falls by 1 per call, so it cannot
  // step over 0.
  if (xinQing != 0) return;
  stopAllActions();
  removeXuQiu(true);
  if (GuanKaView* level = GuanKaView::getRunning()) level->setTiaoJian("tiaojian_likai");
}

std::vector<XUQIU_TYPE> GuKeXuQiuView::drawXuQiu(int n, const std::vector<CAI_DINGDAN_GAILV_STYLE>& row) {
  std::vector<XUQIU_TYPE> out;
  int sum = 0;
  // Sauces stay out of the sum here and out of the running total below. Both loops must skip the
  // same entries, or a draw could end without a dish.
  for (const CAI_DINGDAN_GAILV_STYLE& e : row)
    if (!isJiang(e.caiId)) sum += weightOf(e);
  if (sum <= 0) {
    // Only a broken level row gets here; say so once per level.
    static std::set<int> logged;
    const int level = GuanKaManager::getInstance()->getXuanZeGuanKa();
    if (logged.insert(level).second) log("xuqiu: level %d orders no dish (no weight besides the sauces)", level);
    return out;
  }
  for (int k = 0; k < n; ++k) {
    // With dish weights 30 and 50 the sum is 80: r = 29 takes the first dish, since 29 < 30, and r
    // = 30 takes the second, since 30 < 80. A dish of weight 0 does not raise the running total
    // and is never taken.
    const int r = gameRand() % sum;
    int running = 0;
    XUQIU_TYPE item;
    for (const CAI_DINGDAN_GAILV_STYLE& e : row) {
      if (isJiang(e.caiId)) continue;
      running += weightOf(e);
      if (r < running) {
        item.caiStyle = e.caiId;
        break;
      }
    }
    if (item.caiStyle != kTang && item.caiStyle != kYinLiao) {
      for (const CAI_DINGDAN_GAILV_STYLE& e : row) {
        if (!isJiang(e.caiId)) continue;
        // Here the weight is a percentage with its own roll, and the first hit ends the search. A
        // later sauce gets its chance only when the earlier ones failed; 100 or more always hits.
        if (gameRand() % 100 < e.gaiLv) {
          item.jiangStyle = e.caiId;
          break;
        }
      }
    }
    out.push_back(item);
  }
  return out;
}

void GuKeXuQiuView::addXuQiu() {
  CaiManager* cai = CaiManager::getInstance();
  const int n = cai->getGuanKaDianCaiNum();
  xuQiuList = drawXuQiu(n, cai->getDingDanCaiList());
  const int index = XinShouManager::getInstance()->getXinShouIndex();
  // At tutorial steps 3 and 13 a single fixed dish without sauce replaces whatever was drawn.
  if (index == 3) xuQiuList = {XUQIU_TYPE{1, false, 0}};
  if (index == 13) xuQiuList = {XUQIU_TYPE{2, false, 0}};
  addXuQiuView();
}

void GuKeXuQiuView::addXuQiuView() {
  Node* x = xuqiuNode(this);
  if (!x) return;
  CaiManager* cai = CaiManager::getInstance();
  // All slots start hidden so that only ordered ones show; addDuiGou relies on this to find the
  // right group.
  for (const char* group : {"shousi", "tang", "yinliao"})
    if (Node* g = x->getChildByName(group))
      for (Node* slot : g->getChildren()) slot->setVisible(false);
  std::vector<Node*> shown;
  for (size_t k = 0; k < xuQiuList.size(); ++k) {
    const XUQIU_TYPE& item = xuQiuList[k];
    Node* group = x->getChildByName(groupOf(item.caiStyle));
    // The tag counts places in the whole order, not within the group: a sushi followed by a soup
    // uses "shousi" tag 1 and "tang" tag 2.
    Node* slot = group ? group->getChildByTag(static_cast<int>(k) + 1) : nullptr;
    if (!slot) continue;
    slot->setVisible(true);
    shown.push_back(slot);
    if (item.caiStyle == kTang) {
      setImage(slot, cai->getCaiImage(kTangWan));
      if (!slot->getChildren().empty()) setImage(slot->getChildren()[0], cai->getCaiImage(kWanZhongTang));
    } else if (item.caiStyle == kYinLiao) {
      setImage(slot, cai->getCaiImage(kYinLiao));
    } else {
      setImage(slot->getChildByName("icon"), cai->getCaiImage(item.caiStyle));
      if (Node* jiang = slot->getChildByName("jiang")) {
        jiang->setVisible(item.jiangStyle > 0);
        if (item.jiangStyle > 0) setImage(jiang, cai->getCaiImage(item.jiangStyle));
      }
    }
  }
  if (shown.size() == 1) {
    shown[0]->setPositionX(kOneSlotX);
  } else if (shown.size() == 2) {
    shown[0]->setPositionX(kTwoSlotsX[0]);
    shown[1]->setPositionX(kTwoSlotsX[1]);
  }
}

// The sauce must match exactly, so a plain dish does not fill an order with sauce. Of two equal
// items one call marks only the first. The patience bonus comes before addJieShu, so it counts
// towards the likes: a last item served at 120 of 300 gives 219, which is 2 likes instead of 1.
bool GuKeXuQiuView::decodeShiWu(int caiStyle, int jiangStyle) {
  size_t place = xuQiuList.size();
  for (size_t k = 0; k < xuQiuList.size(); ++k) {
    const XUQIU_TYPE& item = xuQiuList[k];
    if (!item.isDone && item.caiStyle == caiStyle && item.jiangStyle == jiangStyle) {
      place = k;
      break;
    }
  }
  if (place == xuQiuList.size()) return false;
  xuQiuList[place].isDone = true;
  addDuiGou(static_cast<int>(place));
  addShiWuXinQing();
  addJieShu();
  return true;
}

void GuKeXuQiuView::addDuiGou(int place) {
  Node* x = xuqiuNode(this);
  if (!x) return;
  const int tag = place + 1;
  // The same tag can exist in all three groups; the visible slot is the one that shows this item.
  auto mark = [&](const char* group, float size) -> Node* {
    Node* g = x->getChildByName(group);
    Node* slot = g ? g->getChildByTag(tag) : nullptr;
    if (!slot || !slot->isVisible()) return nullptr;
    EffectManager::getInstance()->addDuiGou(slot, size, size);
    return slot;
  };
  if (Node* slot = mark("shousi", 1))
    if (Node* d = slot->getChildByName("duigou")) d->setPositionY(kDuiGouShouSiY);
  mark("tang", 2);
  mark("yinliao", 2.5f);
}

void GuKeXuQiuView::addShiWuXinQing() {
  // The look is the customer's tag (this bubble's parent): looks 1-4 and
  // 5-10 have their own happy sound.
  const int look = getParent() ? getParent()->getTag() : 0;
  if (look >= 1 && look <= 4) SoundManager::getInstance()->playEffect("PNG/guanqia/gaoxing_2.mp3");
  else if (look >= 5 && look <= 10) SoundManager::getInstance()->playEffect("PNG/guanqia/gaoxing_1.mp3");
  // A third of the maximum comes back, capped at the maximum. The tick that follows redraws bar
  // and hearts but also costs 1: 150 of 300 becomes 250, then 249. The bonus keeps this tick well
  // above 0.
  xinQing = std::min(xinQing + maxXinQing / 3, maxXinQing);
  addXingQingAction();
}

// Does nothing while an item is open. The price covers the whole order, sauces included, whereas
// the dish count leaves sauces out. Without a running level nothing is reported, but the bubble
// still closes.
void GuKeXuQiuView::addJieShu() {
  for (const XUQIU_TYPE& item : xuQiuList)
    if (!item.isDone) return;
  GuanKaView* level = GuanKaView::getRunning();
  if (level) {
    level->addZhiZuoRen();
    CaiManager* cai = CaiManager::getInstance();
    int price = 0;
    for (const XUQIU_TYPE& item : xuQiuList) {
      price += cai->getCaiJiaGe(item.caiStyle);
      if (item.jiangStyle > 0) price += cai->getCaiJiaGe(item.jiangStyle);
    }
    level->addZhiZuoJinBi(price, getUINode());
    level->addZhiZuoLiaoLi(static_cast<int>(xuQiuList.size()));
  }
  removeXuQiu(false);
}

void GuKeXuQiuView::removeXuQiu(bool leave) {
  if (GuanKaView* level = GuanKaView::getRunning()) level->addZhiZuoZan(getZanNum(xinQing, maxXinQing), xuqiuNode(this));
  // A finished bubble ticks no more while it shrinks away.
  stopAllActions();
  auto* guKe = dynamic_cast<GuKeView*>(getParent());
  Node* x = xuqiuNode(this);
  // Out of patience, the customer walks off at once and the bubble is hidden. After a completed
  // order the customer starts eating only when the 0.5 s shrink is over.
  if (leave) {
    if (guKe) guKe->addLiKai(true);
    setVisible(false);
  }
  if (x) x->runAction(EaseBackIn::create(ScaleTo::create(kGrow, 0.0f)));
  WeakRef<GuKeView> weakGuKe(guKe);
  // Must be started after stopAllActions, which would cancel it. The customer is held weakly
  // because it may be gone when the delay ends, and the removal stays last so that nothing uses
  // this view afterwards.
  runAction(Sequence::create(DelayTime::create(kGrow), CallFunc::create([this, leave, weakGuKe] {
                               if (!leave)
                                 if (GuKeView* g = weakGuKe.get()) g->addChi();
                               removeFromParent();
                             })));
}

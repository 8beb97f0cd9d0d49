/*
 * Shows the current task set in tagged slots and pays the set out once all its tasks are complete.
 * addShuXing does the drawing and can run again at any time, since it reads a fresh copy of the
 * set. The delayed action in onRun starts addLingJiang, which stops at the first unfinished task
 * or else pays and hands over to addZhuangTai. That method replaces the set at once but redraws
 * the slots later, so data and screen differ during the swap, and isZhuangTai keeps "close" locked
 * for that time.
 */
#include "progression/RenWuView.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "platform/LanguageManager.h"
#include "progression/ChengJiuManager.h"
#include "progression/RenWuManager.h"
#include "progression/XinXiManager.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "progression/ZhengJieManager.h"
#include "shell/EffectManager.h"
#include "shell/LocalManager.h"
#include "shell/MainLayer.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

Node* child(const Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }
XinShouManager* xinShou() { return XinShouManager::getInstance(); }

}  // namespace

// Counts above 4 all pay 3000, as does any count below 1.
int RenWuView::getJiangLi(int chapters) {
  switch (chapters) {
    case 1: return 300;
    case 2: return 600;
    case 3: return 1000;
    case 4: return 1500;
    default: return 3000;
  }
}

void RenWuView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/renwu.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  addShuXing();
  runAction(Sequence::create(DelayTime::create(kLingJiangDelay), CallFunc::create([this] {
                               addLingJiang();
                               if (xinShou()->getRenWuXinShouIndex() != 33) return;
                               xinShou()->setRenWuXinShouIndex(34);
                               xinShou()->addStepRenWu(child(getUINode(), "close"));
                             })));
}

void RenWuView::addShuXing() {
  const std::vector<RENWU_TYPE> set = RenWuManager::getInstance()->getCurrentRenWuList();
  LanguageManager* texts = LanguageManager::getInstance();
  if (Node* slots = child(getUINode(), "icon")) {
    for (Node* slot : slots->getChildren()) {
      // Tags count from 1 and the set from 0, so the slot with tag 2 shows set[1].
      const int t = slot->getTag();
      // A saved set of fewer tasks is dropped as it loads; a slot without a
      // task stays hidden all the same.
      if (t < 1 || t > static_cast<int>(set.size())) {
        slot->setVisible(false);
        continue;
      }
      const RENWU_TYPE& task = set[static_cast<size_t>(t - 1)];
      slot->setVisible(true);
      if (auto* info = dynamic_cast<Label*>(child(slot, "info"))) info->setString(texts->getInfo(task.name));
      // Progress 3 of 4 gives 75. A target of 0 gives an empty bar instead of a division by zero.
      if (auto* bar = dynamic_cast<LoadingBar*>(child(slot, "bar")))
        bar->setPercent(task.target > 0 ? static_cast<float>(static_cast<double>(task.num) / task.target * 100.0) : 0);
      if (Node* done = child(slot, "wancheng")) done->setVisible(task.num >= task.target);
    }
  }
  // addLingJiang reads this label back as the amount to pay, so its text must stay a bare number.
  const int reward = getJiangLi(ZhengJieManager::getInstance()->getZhangJie());
  if (auto* num = dynamic_cast<Label*>(child(child(getUINode(), "jiangli"), "num")))
    num->setString(std::to_string(reward));
}

void RenWuView::addLingJiang() {
  const std::vector<RENWU_TYPE> set = RenWuManager::getInstance()->getCurrentRenWuList();
  if (set.empty()) return;  // nothing to claim
  for (const RENWU_TYPE& task : set)
    if (task.num < task.target) return;
  // The reward, the claim's achievement and the new set that replaces the
  // claimed one are saved together: a kill after the payout must not leave the
  // complete set to be paid again.
  const kvt::Settings::Batch claim;
  ChengJiuManager::getInstance()->changeChengJiu(22, 1);
  LocalManager::getInstance()->writeLocal_ChengJiu();
  Node* jiangLi = child(getUINode(), "jiangli");
  auto* num = dynamic_cast<Label*>(child(jiangLi, "num"));
  // Pays the number on display; the table is asked only when the label is missing.
  const int reward = num ? std::atoi(num->getString().c_str())
                         : getJiangLi(ZhengJieManager::getInstance()->getZhangJie());
  XinXiManager::getInstance()->addJinBi(reward, jiangLi);
  // Runs while `claim` is still in scope, so the save made by addRenWu belongs to the same batch
  // as the coins.
  addZhuangTai();
}

void RenWuView::addZhuangTai() {
  // Draws the finished set a last time. addRenWu then resets the progress in the table, but the
  // labels keep the old tasks until the delayed redraw below.
  addShuXing();
  RenWuManager::getInstance()->addRenWu(true);
  double d = kSlotFirstDelay;
  bool any = false;
  if (Node* slots = child(getUINode(), "icon")) {
    for (Node* slot : slots->getChildren()) {
      // With three slots the starts are 0.1, 0.6 and 1.1 s. The last one has shrunk away at 1.6 s,
      // begins to return at 2.7 s and is full size at 3.2 s.
      slot->runAction(Sequence::create(
          DelayTime::create(d), Spawn::create(FadeTo::create(kSlotFade, 0), ScaleTo::create(kSlotFade, 0.0f)),
          DelayTime::create(kSlotAway - kSlotFade),
          Spawn::create(FadeTo::create(kSlotFade, 255), ScaleTo::create(kSlotFade, 1.0f))));
      any = true;
      d += kSlotStep;
    }
  }
  isZhuangTai = true;
  // d has grown past the last slot's start: 1.9 s with three slots.
  const double first = any ? d + kTextAfterSlots : kTextWithoutSlots;
  // The redraw at 1.9 s falls while the last slot is away. The lock ends 1.6 s later, at 3.5 s,
  // after that slot is back.
  runAction(Sequence::create(DelayTime::create(first), CallFunc::create([this] { addShuXing(); }),
                             DelayTime::create(kSlotAway), CallFunc::create([this] { isZhuangTai = false; })));
}

bool RenWuView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  const int index = xinShou()->getRenWuXinShouIndex();
  Node* close = child(getUINode(), "close");
  const bool tutorial = index >= 32 && index <= 34;
  // At index 34 "close" works even during a swap, because the tutorial branch does not look at
  // isZhuangTai.
  const bool open = tutorial ? index == 34 : !isZhuangTai;
  if (open && getIsClickNode(close, touch->getLocation())) setClickNode(close);
  return true;  // modal
}

void RenWuView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node) return;
  setClickNode(nullptr);
  XinShouManager* x = xinShou();
  // onTouchBegan stores no node but "close", so reaching this point at 34 means the hint was
  // followed.
  if (x->getRenWuXinShouIndex() == 34) {
    x->setRenWuXinShouIndex(35);
    x->removeQuan();
    LocalManager::getInstance()->writeLocal_XinShou2();
  }
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  // The callback captures nothing of the popup being removed. It looks up the screen showing at
  // that moment and does nothing unless that is a chapter screen with its HUD.
  UiLayer::getInstance()->removeSUINode(this, [] {
    // An achievement reached by the claim is celebrated 1.5 s later.
    if (auto* chapter = dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode()))
      if (chapter->xinXiView) chapter->xinXiView->addChengJiuNew(true);
  });
}

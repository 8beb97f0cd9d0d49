/*
 * Freezes the running level while the player decides, and lists its dishes as rows of merge
 * chains. onRun pauses the effects and the level, and starts the tutorial check after a short
 * delay. Continuing undoes both pauses, the sounds at once and the level in the callback of the
 * popup's removal; giving up stops the sounds and changes the scene without resuming the level.
 * getChains works on ids alone, and addIcon fits its result into the rows and slots that the
 * layout offers.
 */
#include "level/ZanTingView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"
#include "level/CaiManager.h"
#include "level/GuanKaView.h"
#include "platform/SDKManager.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"
#include "shell/XinShouManager.h"

using namespace kvt;

namespace {

bool isExtra(int32_t id) { return id == 120 || id == 121 || id == 122 || id == 125; }

Node* child(Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }

}  // namespace

std::vector<std::vector<int32_t>> ZanTingView::getChains(const std::vector<int32_t>& ids) {
  std::vector<std::vector<int32_t>> rows;
  for (int32_t id : ids) {
    // Skipped before the comparison, so an extra does not break a chain: 5, 120, 6 gives the
    // single row 5, 6.
    if (isExtra(id)) continue;
    // The empty test must come first, as back() needs an element. Each new row gets an id at once,
    // so no row is ever empty. Order matters, since nothing is sorted: 1, 2, 3, 11, 12 gives two
    // rows, while 2, 1 or a repeated 5, 5 also splits in two.
    if (rows.empty() || id != rows.back().back() + 1) rows.emplace_back();
    rows.back().push_back(id);
  }
  return rows;
}

void ZanTingView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  if (ui) {
    addChild(ui);
    setUINode(ui);
  }
  addIcon();
  SoundManager::getInstance()->pauseAllEffect();
  // The level's pause also cancels a drag in progress.
  if (GuanKaView* level = GuanKaView::getRunning()) level->onPause(true);
  WeakRef<ZanTingView> self(this);
  runAction(Sequence::create(DelayTime::create(kXinShouDelay), CallFunc::create([self] {
                               if (ZanTingView* v = self.get()) v->addXinShou();
                             })));
}

void ZanTingView::addIcon() {
  Node* icon = child(getUINode(), "icon");
  if (!icon) return;
  const std::vector<Node*> rows = icon->getChildren();
  // Visibility serves as the "slot taken" mark during the fill, so all slots start hidden; those
  // still hidden at the end become placeholders.
  for (Node* row : rows)
    for (Node* slot : row->getChildren()) slot->setVisible(false);
  CaiManager* cai = CaiManager::getInstance();
  const std::vector<std::vector<int32_t>> chains = getChains(cai->getGuanKaCaiList());
  for (size_t r = 0; r < chains.size(); ++r) {
    // Chains beyond the last row are logged once and left out, which keeps the index into `rows`
    // valid.
    if (r >= rows.size()) {
      log("ZanTingView: %zu merge chains, the popup has rows for %zu", chains.size(), rows.size());
      break;
    }
    const std::vector<Node*>& slots = rows[r]->getChildren();
    size_t next = 0;
    // `next` only moves forward: a slot just filled is visible, so the following dish steps past
    // it. When the slots run out, only this row is cut short and later chains still get theirs.
    for (int32_t dish : chains[r]) {
      while (next < slots.size() && slots[next]->isVisible()) ++next;
      if (next >= slots.size()) {
        log("ZanTingView: dish %d has no slot left in row %zu", dish, r);
        break;
      }
      Node* slot = slots[next];
      slot->setVisible(true);
      if (auto* picture = dynamic_cast<Sprite*>(slot->getChildByName("icon"))) picture->setTexture(cai->getCaiImage(dish));
    }
  }
  // Slots without a dish come back as placeholders, with picture and arrow hidden. A row of four
  // slots holding two dishes thus ends in two placeholders.
  for (Node* row : rows)
    for (Node* slot : row->getChildren()) {
      if (slot->isVisible()) continue;
      slot->setVisible(true);
      if (auto* s = dynamic_cast<Sprite*>(slot)) s->setTexture(kPlaceholder);
      if (Node* picture = slot->getChildByName("icon")) picture->setVisible(false);
      if (Node* arrow = slot->getChildByName("jiantou")) arrow->setVisible(false);
    }
}

void ZanTingView::addXinShou() {
  // Only step 15 is handled, so opening the popup at any other index leaves the tutorial
  // unchanged.
  if (XinShouManager::getInstance()->getXinShouIndex() != 15) return;
  WeakRef<ZanTingView> self(this);
  runAction(Sequence::create(DelayTime::create(kXinShouStepDelay), CallFunc::create([self] {
                               ZanTingView* v = self.get();
                               if (!v) return;
                               // The index moves together with the hand and not earlier, because
                               // onTouchBegan accepts "jixu" as soon as it reads 16. That is 2 s
                               // after opening, 0.5 s and then 1.5 s.
                               XinShouManager::getInstance()->setXinShouIndex(16);
                               XinShouManager::getInstance()->addStep(child(v->getUINode(), "jixu"));
                             })));
}

void ZanTingView::addKaiShiChu() {
  if (Node* fangqi = child(getUINode(), "fangqi")) fangqi->setVisible(false);
  // 340 is the middle of the 680 design width that onRun passes for the layout.
  if (Node* jixu = child(getUINode(), "jixu")) jixu->setPositionX(kJiXuAloneX);
}

bool ZanTingView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  const int index = XinShouManager::getInstance()->getXinShouIndex();
  std::vector<const char*> allowed;
  if (index > 17) allowed = {"fangqi", "jixu"};
  else if (index == 16) allowed = {"jixu"};
  for (const char* name : allowed) {
    Node* button = child(getUINode(), name);
    if (getIsClickNode(button, touch->getLocation())) {
      setClickNode(button);
      break;
    }
  }
  return true;
}

void ZanTingView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node) return;
  setClickNode(nullptr);
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  if (node->getName() == "fangqi") {
    // The effects were paused by onRun; they are dropped here, as nothing on this path resumes
    // them.
    SoundManager::getInstance()->stopAllEffect();
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  } else if (node->getName() == "jixu") {
    XinShouManager* xs = XinShouManager::getInstance();
    if (xs->getXinShouIndex() == 16) {
      SDKManager::getInstance()->addFireBaseEvent("xinshou3_zantingjixu");
      xs->setXinShouIndex(17);
      xs->removeQuan();
    }
    SoundManager::getInstance()->resumeAllEffect();
    // The callback captures nothing, since the popup is being removed, and looks up the running
    // level afresh. The level resumes before its own tutorial step is asked for, and by then the
    // index has already left 16.
    UiLayer::getInstance()->removeSUINode(this, [] {
      if (GuanKaView* level = GuanKaView::getRunning()) {
        level->onResume();
        level->addXinShou();
      }
    });
  }
}

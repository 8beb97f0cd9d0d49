/*
 * Plays the celebration in two steps. onRun builds the node with its spinning glow and the
 * fireworks; addChengJiu then picks the trophy and starts the flight on that same node, so it has
 * to come after onRun. The removal of the view is the last step of that flight.
 */
#include "progression/ChengJiuOpenView.h"

#include "kvt/action/Actions.h"
#include "platform/StepEndView.h"
#include "progression/ChengJiuManager.h"
#include "shell/ReaderManager.h"

using namespace kvt;

void ChengJiuOpenView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/chengjiu_open.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  if (Node* glow = ui->getChildByName("guang")) {
    // RotateTo takes absolute angles, so the reset to 0 gives every round the same start.
    glow->runAction(RepeatForever::create(Sequence::create(RotateTo::create(1, 180), RotateTo::create(1, 360),
                                                           CallFunc::create([glow] { glow->setRotation(0); }))));
  }
  if (StepEndView* fireworks = StepEndView::create()) addChild(fireworks);
}

bool ChengJiuOpenView::onTouchBegan(Touch*, Event*) { return true; }

void ChengJiuOpenView::addChengJiu(Node* target) {
  Node* ui = getUINode();
  if (!ui) return;
  const int id = ChengJiuManager::getInstance()->getChengJiuNew();
  if (Node* trophies = ui->getChildByName("jiangbei")) {
    for (Node* trophy : trophies->getChildren()) {
      const bool shown = trophy->getTag() == id;
      trophy->setVisible(shown);
      if (shown)
        trophy->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5, 2.1f), ScaleTo::create(0.5, 1.9f))));
    }
  }
  Vec2 to = ui->getPosition();
  // The target's position is in its parent's space and goes through world space into this view's.
  // Without a target the node shrinks where it stands.
  if (target && target->getParent()) to = convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()));
  // Weak, so the callback does nothing if the view has gone earlier.
  WeakRef<ChengJiuOpenView> self(this);
  ui->runAction(Sequence::create(DelayTime::create(kShow),
                                 Spawn::create(ScaleTo::create(kFly, 0.0f), MoveTo::create(kFly, to)),
                                 DelayTime::create(kAfter), CallFunc::create([self] {
                                   if (ChengJiuOpenView* v = self.get()) v->removeFromParent();
                                 })));
}

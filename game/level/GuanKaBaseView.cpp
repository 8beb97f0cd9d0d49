/*
 * Finds named parts of the chapter's scene and plays the progress icon shared by cooking and
 * eating.
 */
#include "level/GuanKaBaseView.h"

#include <algorithm>

#include "kvt/action/Actions.h"
#include "kvt/render/LoadingBar.h"

using namespace kvt;

namespace {
constexpr float kJinDuGrow = 0.1f;
}  // namespace

kvt::Node* GuanKaBaseView::getUIChild(const std::string& name) const {
  kvt::Node* ui = getUINode();
  return ui ? ui->getChildByName(name) : nullptr;
}

void GuanKaBaseView::runJinDu(Node* icon, float scale, float seconds, float step) {
  if (!icon) return;
  icon->stopAllActions();
  icon->setVisible(true);
  icon->setScale(0);
  // For 3 seconds this is 0.1 growing, 2.8 waiting and 0.1 shrinking; below 0.2 seconds the wait
  // is clamped to 0.
  icon->runAction(Sequence::create(ScaleTo::create(kJinDuGrow, scale), DelayTime::create(std::max(0.0f, seconds - 2 * kJinDuGrow)),
                                   ScaleTo::create(kJinDuGrow, 0.0f)));
  if (icon->getChildren().empty()) return;
  auto* bar = dynamic_cast<LoadingBar*>(icon->getChildren()[0]);
  if (!bar) return;
  // The bar has its own action, so a restart must stop it too or two fills would add up.
  bar->stopAllActions();
  bar->setPercent(0);
  bar->runAction(Repeat::create(
      Sequence::create(DelayTime::create(step), CallFunc::create([bar] { bar->setPercent(bar->getPercent() + 1); })),
      100));
}

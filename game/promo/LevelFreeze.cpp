/*
 * Holds the paused level weakly and forgets it before resuming, so a second thaw does nothing.
 */
#include "promo/LevelFreeze.h"

#include "level/GuanKaView.h"

namespace promo {

void LevelFreeze::freeze() {
  GuanKaView* level = GuanKaView::getRunning();
  if (!level) return;
  _level = level;
  level->onPause(true);
}

void LevelFreeze::thaw() {
  auto* level = dynamic_cast<GuanKaView*>(_level.get());
  _level.reset();
  if (level) level->onResume();
}

}  // namespace promo

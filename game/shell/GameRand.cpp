/*
 * Holds the replaceable source behind gameRand and uses std::rand while that source is empty.
 */
#include "shell/GameRand.h"

#include <cstdlib>

namespace {
GameRand::Source& source() {
  static GameRand::Source s;
  return s;
}
}  // namespace

void GameRand::setSource(Source s) { source() = std::move(s); }

int GameRand::draw() {
  const Source& s = source();
  return s ? s() : std::rand();
}

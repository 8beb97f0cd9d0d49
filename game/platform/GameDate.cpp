/*
 * Answers today's date from a replaceable function, or from the system clock when none is set.
 */
#include "platform/GameDate.h"

#include <ctime>

namespace {
GameDate::Source& source() {
  static GameDate::Source s;
  return s;
}
}  // namespace

void GameDate::setSource(Source s) { source() = std::move(s); }

GAMEDATE_TYPE GameDate::today() {
  if (const Source& s = source()) return s();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

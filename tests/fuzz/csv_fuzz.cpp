// The comma-separated reader on a dish weight file, the decoding of its rows
// into order weights, and orders drawn from each row read, with the draws
// themselves taken from the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "level/CaiManager.h"
#include "level/GuKeXuQiuView.h"
#include "shell/CSVManager.h"
#include "shell/GameRand.h"

namespace {

bool isJiang(int32_t id) { return id == 120 || id == 121; }

bool lists(const std::vector<CAI_DINGDAN_GAILV_STYLE>& row, int32_t id) {
  return std::any_of(row.begin(), row.end(), [id](const CAI_DINGDAN_GAILV_STYLE& e) { return e.caiId == id; });
}

// Every item is a dish the row lists, with no sauce or one the row lists,
// and a full order whenever the row has a dish to draw.
void checkOrder(int n, const std::vector<CAI_DINGDAN_GAILV_STYLE>& row) {
  const std::vector<XUQIU_TYPE> order = GuKeXuQiuView::drawXuQiu(n, row);
  const bool hasDish = std::any_of(row.begin(), row.end(), [](const CAI_DINGDAN_GAILV_STYLE& e) {
    return !isJiang(e.caiId) && e.gaiLv >= 1;
  });
  if (order.size() != (hasDish ? static_cast<size_t>(n) : 0u)) __builtin_trap();
  for (const XUQIU_TYPE& item : order) {
    if (isJiang(item.caiStyle) || !lists(row, item.caiStyle) || item.isDone) __builtin_trap();
    if (item.jiangStyle != 0 && (!isJiang(item.jiangStyle) || !lists(row, item.jiangStyle))) __builtin_trap();
    if ((item.caiStyle == 122 || item.caiStyle == 125) && item.jiangStyle != 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvt_fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = kvt_fuzz::writeScratch("cai.csv", data, size);
  // The draws run through the input's bytes, four to a value, over the
  // whole range rand() may give.
  size_t at = 0;
  GameRand::setSource([data, size, &at]() -> int {
    if (size == 0) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | data[at++ % size];
    return static_cast<int>(v & 0x7fffffffu);
  });
  int line = 1;
  for (const auto& fields : CSVManager::getInstance()->getReadCSV(path)) {
    const std::vector<CAI_DINGDAN_GAILV_STYLE> row = CaiManager::decodeDingDanRow(fields, line);
    for (const auto& e : row)
      if (e.gaiLv < 1 || e.gaiLv > CaiManager::kMaxGaiLv) __builtin_trap();
    // An order has one to three items.
    checkOrder(line % 3 + 1, row);
    ++line;
  }
  GameRand::resetSource();
  const std::string text(reinterpret_cast<const char*>(data), size);
  CSVManager::getCSVString(text, ",");
  CSVManager::getCSVString(text, "\r\n");
  return 0;
}

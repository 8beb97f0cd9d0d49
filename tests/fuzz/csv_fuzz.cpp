// The comma-separated reader on a dish weight file, and the decoding of its
// rows into order weights.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "level/CaiManager.h"
#include "shell/CSVManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvt_fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = kvt_fuzz::writeScratch("cai.csv", data, size);
  for (const auto& fields : CSVManager::getInstance()->getReadCSV(path)) {
    for (const auto& e : CaiManager::decodeDingDanRow(fields))
      if (e.gaiLv < 1) __builtin_trap();
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  CSVManager::getCSVString(text, ",");
  CSVManager::getCSVString(text, "\r\n");
  return 0;
}

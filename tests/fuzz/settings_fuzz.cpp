// The settings store opened on a damaged file: whatever the file holds, the
// store must open (or move the file aside), serve values, take a write and
// read it back after a reopen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "kvt/io/Settings.h"

// KVT_FUZZ_SEED_DIR=<dir>: first writes a real store there to start from.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("KVT_FUZZ_SEED_DIR")) {
    kvt::Settings& s = kvt::Settings::getInstance();
    s.open(std::string(dir) + "/store.db");
    s.setBoolForKey("yinsi_agree", true);
    s.setIntegerForKey("language", 3);
    s.setIntegerForKey("jinbi", 1200);
    s.close();
  }
  kvt_fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string dir = kvt_fuzz::scratchDir() + "/store";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const std::string path = kvt_fuzz::writeScratch("store/settings.db", data, size);

  kvt::Settings& s = kvt::Settings::getInstance();
  const bool backed = s.open(path);
  s.getBoolForKey("yinsi_agree", false);
  s.getIntegerForKey("language", 0);
  s.setIntegerForKey("fuzz_written", 12345);
  s.setBoolForKey("yinsi_agree", true);
  s.close();
  if (backed) {
    s.open(path);
    if (s.getIntegerForKey("fuzz_written", 0) != 12345) __builtin_trap();
    if (!s.getBoolForKey("yinsi_agree", false)) __builtin_trap();
    s.close();
  }
  return 0;
}

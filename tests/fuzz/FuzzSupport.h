#pragma once
// Shared by the libFuzzer targets: a quiet log (a line per input would make
// the log, not the code under test, the bottleneck) and a scratch folder for
// inputs that the code only reads from files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"

namespace kvt_fuzz {

// KVT_FUZZ_LOG=1 keeps the log, for reading what an input did.
inline void quietLog() {
  const char* keep = std::getenv("KVT_FUZZ_LOG");
  if (!keep || std::string(keep) != "1") kvt::setLogSink([](const std::string&) {});
}

// A folder of this process's own (in memory where the machine has /dev/shm:
// the settings store syncs its file), made once and removed at exit. The
// name outlives every static destructor, so the exit handler can use it.
inline const std::string& scratchDir() {
  static const std::string* dir = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    auto* d = new std::string((base / ("kvt-fuzz-" + std::to_string(getpid()))).string());
    std::filesystem::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchDir(), ec);
    });
    return d;
  }();
  return *dir;
}

inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = scratchDir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

// The content pack the build laid out, so scene files find their images.
inline void useContentPack() {
#ifdef KVT_ASSET_DIR
  kvt::FileUtils::getInstance().setResourceRoot(KVT_ASSET_DIR);
#endif
}

}  // namespace kvt_fuzz

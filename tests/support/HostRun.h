#pragma once
// Whole runs of the host program from the build, each test in a fresh folder
// of its own under the system's temp folder (the run's store in
// <root>/data, its pictures in <root>/out), removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvt/render/Image.h"

namespace kvt_test {

struct HostRun {
  int status = -1;  // as pclose gives it
  std::string out;  // stdout and stderr together
};

// `kelvatrope <args>`, its output caught whole.
inline HostRun runHost(const std::string& args) {
  const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope " + args + " 2>&1";
  HostRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  r.status = ::pclose(p);
  return r;
}

// A config of the in-process Java part shipped with the host.
inline std::string javaPartConfig(const std::string& name) {
  return std::string(KVT_SOURCE_DIR) + "/host/java_part/" + name;
}

// How often `what` stands in `text`.
inline size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Most pixels of the 9 x 9 box around (x, y) (from the top left) have `rgb`.
inline bool mostly(const kvt::Image& img, int x, int y, uint32_t rgb) {
  int hits = 0;
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const uint8_t* p = img.getData() + (static_cast<size_t>(y + dy) * img.getWidth() + (x + dx)) * 4;
      hits += ((p[0] << 16) | (p[1] << 8) | p[2]) == static_cast<int>(rgb);
    }
  return hits > 40;
}

class HostRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("kvt_host_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // `kelvatrope play` with its store in <root>/<data> and pictures in <root>/out.
  HostRun play(const std::string& args, const std::string& data = "data") const {
    return runHost("play --data " + (root / data).string() + " --out " + (root / "out").string() + " " + args);
  }
  // Writes <root>/config.json; its path.
  std::string writeConfig(const std::string& json) const {
    const std::filesystem::path f = root / "config.json";
    std::ofstream(f) << json;
    return f.string();
  }
  // The first picture in <root>/out whose name contains `part`, or "".
  std::string picture(const std::string& part) const {
    if (!std::filesystem::exists(root / "out")) return "";
    for (const auto& e : std::filesystem::directory_iterator(root / "out"))
      if (e.path().filename().string().find(part) != std::string::npos) return e.path().string();
    return "";
  }

  std::filesystem::path root;
};

}  // namespace kvt_test

// One settings write against what an XML-backed store pays for the same set:
// serialising all of its keys and replacing the file (temporary + rename).
// Both sides sync to disk, as both must to keep a set across a power cut; the
// unsynced XML figure is shown for reference. Files go under $TMPDIR (/tmp).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kvt/io/FileUtils.h"
#include "kvt/io/Settings.h"

namespace {

constexpr int kKeys = 300;

std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/kvt-settings-bench-XXXXXX";
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

void BM_SettingsWrite(benchmark::State& state) {
  const std::string dir = makeTempDir();
  kvt::Settings& s = kvt::Settings::getInstance();
  s.open(dir + "/settings.db");
  for (int i = 0; i < kKeys; ++i) s.setIntegerForKey("key_" + std::to_string(i), i);
  int32_t v = 1000;
  for (auto _ : state) s.setIntegerForKey("key_150", ++v);
  s.close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The first 200 sets of a store just made (20 keys), whose log has not yet
// been written through once, and the same once the log has gone round (the
// checkpoints of 3,000 sets behind it). Set against the floor below.
void settingsWrites(benchmark::State& state, int warmSets) {
  const std::string dir = makeTempDir();
  kvt::Settings& s = kvt::Settings::getInstance();
  s.open(dir + "/settings.db");
  for (int i = 0; i < 20; ++i) s.setIntegerForKey("key_" + std::to_string(i), i);
  int32_t v = 1000;
  for (int i = 0; i < warmSets; ++i) s.setIntegerForKey("key_15", ++v);
  for (auto _ : state) s.setIntegerForKey("key_15", ++v);
  s.close();
  std::filesystem::remove_all(dir);
}
void BM_SettingsWriteFreshStore(benchmark::State& state) { settingsWrites(state, 0); }
BENCHMARK(BM_SettingsWriteFreshStore)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
void BM_SettingsWriteGrownLog(benchmark::State& state) { settingsWrites(state, 3000); }
BENCHMARK(BM_SettingsWriteGrownLog)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor of a durable write: 4 KiB written over the start of a file in the
// same folder, then fdatasync.
void BM_Write4KiBFdatasync(benchmark::State& state) {
  const std::string dir = makeTempDir();
  const int fd = ::open((dir + "/page").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  char page[4096] = {};
  for (auto _ : state) {
    ++page[0];
    if (::pwrite(fd, page, sizeof page, 0) != static_cast<ssize_t>(sizeof page) || ::fdatasync(fd) != 0)
      state.SkipWithError("write failed");
  }
  ::close(fd);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Write4KiBFdatasync)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SettingsGet(benchmark::State& state) {
  const std::string dir = makeTempDir();
  kvt::Settings& s = kvt::Settings::getInstance();
  s.open(dir + "/settings.db");
  for (int i = 0; i < kKeys; ++i) s.setIntegerForKey("key_" + std::to_string(i), i);
  const std::string key = "key_150";
  for (auto _ : state) benchmark::DoNotOptimize(s.getIntegerForKey(key, 0));
  s.close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsGet)->Unit(benchmark::kMicrosecond);

// Opening an existing store of 300 keys: the checks a store must pass before
// it is trusted, reading its values and switching it to the write-ahead log.
void BM_SettingsOpen(benchmark::State& state) {
  const std::string dir = makeTempDir();
  const std::string path = dir + "/settings.db";
  kvt::Settings& s = kvt::Settings::getInstance();
  s.open(path);
  for (int i = 0; i < kKeys; ++i) s.setIntegerForKey("key_" + std::to_string(i), i);
  s.close();
  for (auto _ : state) {
    if (!s.open(path)) std::abort();
    s.close();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsOpen)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A plist-style store kept as a DOM: one set changes one value, then the whole
// document is written out again.
void xmlRewrite(benchmark::State& state, bool sync) {
  const std::string dir = makeTempDir();
  const std::string path = dir + "/settings.xml";
  const std::string tmp = path + ".tmp";
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  tinyxml2::XMLElement* dict = doc.NewElement("dict");
  doc.InsertEndChild(doc.NewElement("plist"))->InsertEndChild(dict);
  tinyxml2::XMLElement* target = nullptr;
  for (int i = 0; i < kKeys; ++i) {
    dict->InsertNewChildElement("key")->SetText(("key_" + std::to_string(i)).c_str());
    tinyxml2::XMLElement* value = dict->InsertNewChildElement("integer");
    value->SetText(i);
    if (i == 150) target = value;
  }
  int v = 1000;
  for (auto _ : state) {
    target->SetText(++v);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const size_t size = static_cast<size_t>(printer.CStrSize() - 1);
    if (fd < 0 || ::write(fd, printer.CStr(), size) != static_cast<ssize_t>(size)) std::abort();
    if (sync) ::fsync(fd);
    ::close(fd);
    if (std::rename(tmp.c_str(), path.c_str()) != 0) std::abort();
  }
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove_all(dir);
}

void BM_XmlRewrite300Keys(benchmark::State& state) { xmlRewrite(state, true); }
BENCHMARK(BM_XmlRewrite300Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_XmlRewrite300KeysNoSync(benchmark::State& state) { xmlRewrite(state, false); }
BENCHMARK(BM_XmlRewrite300KeysNoSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

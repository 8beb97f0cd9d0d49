// The host on copies of the content pack with one kind of file missing,
// truncated or garbled: scene files, particle files, language files, images,
// the dish weight table and the web service's fixtures. The game logs the
// file and goes on: a first start through the title to the chapter screen,
// and a level played for a while, both end normally.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Damage { Missing, Truncated, Garbled };

struct Kind {
  const char* name;
  std::function<bool(const fs::path& rel)> matches;  // path inside the pack
};

bool ext(const fs::path& p, const char* e) { return p.extension() == e; }
bool under(const fs::path& p, const char* dir) { return *p.begin() == dir; }

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"scene", [](const fs::path& p) { return ext(p, ".csb"); }},
      {"particle", [](const fs::path& p) { return ext(p, ".plist"); }},
      {"language", [](const fs::path& p) { return under(p, "language") && ext(p, ".xml"); }},
      {"image", [](const fs::path& p) { return !under(p, "promo_server") && (ext(p, ".png") || ext(p, ".jpg")); }},
      {"csv", [](const fs::path& p) { return p == "PNG/cai.csv"; }},
      {"promo", [](const fs::path& p) { return under(p, "promo_server"); }},
  };
  return k;
}

// Keeps the first bytes (a file's magic or opening brace) and overwrites
// about one byte in eight after them, the same way on every run.
void damage(const fs::path& file, Damage how, std::mt19937& rng) {
  if (how == Damage::Missing) {
    fs::remove(file);
    return;
  }
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (how == Damage::Truncated) {
    bytes.resize(bytes.size() / 3);
  } else {
    for (size_t i = 16; i < bytes.size(); ++i)
      if (rng() % 8 == 0) bytes[i] = static_cast<char>(rng());
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct Case {
  size_t kind;
  Damage how;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  static const char* hows[] = {"Missing", "Truncated", "Garbled"};
  return std::string(kinds()[info.param.kind].name) + "_" + hows[static_cast<int>(info.param.how)];
}

struct HostRun {
  int status = -1;
  std::string out;
};

class BadContent : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("kvt_bad_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    pack = root / "pack";
    fs::copy(KVT_ASSET_DIR, pack, fs::copy_options::recursive);
    std::mt19937 rng(7);
    const Kind& kind = kinds()[GetParam().kind];
    std::vector<fs::path> hit;
    for (const auto& e : fs::recursive_directory_iterator(pack))
      if (e.is_regular_file() && kind.matches(fs::relative(e.path(), pack))) hit.push_back(e.path());
    ASSERT_FALSE(hit.empty()) << "the pack has no " << kind.name << " files";
    for (const fs::path& f : hit) {
      damage(f, GetParam().how, rng);
      damaged.push_back(f.filename().string());
    }
  }
  void TearDown() override { fs::remove_all(root); }

  HostRun play(const std::string& name, const std::string& args) {
    const std::string cmd = std::string(KVT_BINARY_DIR) + "/host/kelvatrope play --assets " + pack.string() +
                            " --data " + (root / name / "data").string() + " --out " + (root / name / "out").string() +
                            " " + args + " 2>&1";
    HostRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    r.status = ::pclose(p);
    return r;
  }

  // Ended by itself (no signal, no sanitizer report) with status 0; or, with
  // the dish table gone, refused as no content pack in one line.
  void expectSurvived(const HostRun& r, const char* what) {
    ASSERT_TRUE(WIFEXITED(r.status)) << what << ": killed by a signal\n" << r.out;
    EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << what << "\n" << r.out;
    EXPECT_EQ(r.out.find("runtime error"), std::string::npos) << what << "\n" << r.out;
    const Case c = GetParam();
    if (std::string(kinds()[c.kind].name) == "csv" && c.how == Damage::Missing) {
      EXPECT_NE(WEXITSTATUS(r.status), 0) << what << "\n" << r.out;
      EXPECT_NE(r.out.find("content pack"), std::string::npos) << what << "\n" << r.out;
      return;
    }
    EXPECT_EQ(WEXITSTATUS(r.status), 0) << what << "\n" << r.out;
  }

  // Some damaged file is named in the log (not every file is read in a run).
  void expectNamed(const std::string& out) {
    bool named = false;
    for (const std::string& f : damaged) named = named || out.find(f) != std::string::npos;
    EXPECT_TRUE(named) << "no damaged " << kinds()[GetParam().kind].name << " file is named in the log\n" << out;
  }

  fs::path root, pack;
  std::vector<std::string> damaged;
};

TEST_P(BadContent, FirstStartAndALevelRunToTheirEnd) {
  const std::string configs = std::string(KVT_SOURCE_DIR) + "/host/java_part/";
  const HostRun first = play("first", "--seconds 25 --config " + configs + "first-start.json");
  expectSurvived(first, "first start");
  // A late level: its row is the first a cut dish table loses.
  const HostRun level = play("level", "--level 45 --seconds 40 --config " + configs + "consent-given.json");
  expectSurvived(level, "level 45");
  const Case c = GetParam();
  const std::string kind = kinds()[c.kind].name;
  // Not named: the service's fixtures (the game sees only failed or odd
  // replies, and logs those), and a garbled dish table, whose fields read as
  // numbers the way the game has always read them (a bad one is weight 0).
  if (kind != "promo" && kind != "csv") expectNamed(first.out + level.out);
  if (kind == "csv" && c.how == Damage::Truncated) expectNamed(level.out);
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (size_t k = 0; k < kinds().size(); ++k)
    for (Damage how : {Damage::Missing, Damage::Truncated, Damage::Garbled}) cases.push_back({k, how});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Pack, BadContent, ::testing::ValuesIn(allCases()), caseName);

}  // namespace

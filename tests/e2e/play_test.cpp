// Whole runs of the host, as scripts/play makes them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kvt/render/Image.h"
#include "support/HostRun.h"

namespace fs = std::filesystem;

namespace {

using PlayResult = kvt_test::HostRun;

class PlayTest : public kvt_test::HostRunTest {
 protected:
  // Every key of the run's store with its type and value, in key order.
  std::string storeDump(const std::string& data) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2((root / data / "settings.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
          out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
                 std::to_string(sqlite3_column_int(st, 1)) + " " + std::to_string(sqlite3_column_int(st, 2)) + "\n";
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
  }
};

}  // namespace

TEST_F(PlayTest, AFirstStartEndsOnTheConsentViewWithItsPicture) {
  const PlayResult r = play("--seconds 3 --size 720x1280");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("screen: YinSiView"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("java: onZunaLogin"), std::string::npos) << "no login before consent";
  EXPECT_NE(r.out.find("summary: simulated 3.0 s"), std::string::npos) << r.out;
  const std::string png = picture("YinSiView");
  ASSERT_FALSE(png.empty()) << r.out;
  kvt::Image img;
  ASSERT_TRUE(img.initWithImageFile(png));
  EXPECT_EQ(img.getWidth(), 720);
  EXPECT_EQ(img.getHeight(), 1280);
}

// Numbers out of range are refused before any cast, naming the option and
// the value; a run at the edges of the ranges goes ahead.
TEST_F(PlayTest, OutOfRangeNumbersAreRefusedByName) {
  struct Case {
    const char* args;
    const char* named;
  } cases[] = {
      {"--seed 1e20", "--seed '1e20'"},
      {"--seed 4294967296", "--seed '4294967296'"},
      {"--seed -1", "--seed '-1'"},
      {"--seed 1.5", "--seed '1.5'"},
      {"--seconds inf", "--seconds 'inf'"},
      {"--seconds 1e300", "--seconds '1e300'"},
      {"--seconds nan", "--seconds 'nan'"},
      {"--seconds 3s", "--seconds '3s'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const PlayResult r = play(c.args);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("usage:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("summary:"), std::string::npos) << "the run must not start";
  }
  const PlayResult edge = play("--seed 4294967295 --seconds 0");
  EXPECT_EQ(edge.status, 0) << edge.out;
  EXPECT_NE(edge.out.find("seed 4294967295"), std::string::npos) << edge.out;
}

TEST_F(PlayTest, AFolderThatIsNotAContentPackIsRefusedInOneLine) {
  fs::create_directories(root / "not-a-pack" / "kvt_csb");
  const PlayResult r = play("--assets " + (root / "not-a-pack").string());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("not a content pack"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  const PlayResult pack = play("--seconds 0 --assets " + std::string(KVT_ASSET_DIR));
  EXPECT_EQ(pack.status, 0) << pack.out;
}

TEST_F(PlayTest, BadOptionsAndConfigsAreRefused) {
  EXPECT_NE(play("--size 0x5").status, 0);
  EXPECT_NE(play("--bogus 1").status, 0);
  const PlayResult r = play("--config " + writeConfig(R"({"java": {"onZunaLogin": 5}})"));
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("onZunaLogin"), std::string::npos) << r.out;
  // A config nested a million deep is refused in a line, not by a stack overflow.
  const PlayResult deep = play("--config " + writeConfig(std::string(1000000, '[')));
  EXPECT_TRUE(WIFEXITED(deep.status)) << deep.status;
  EXPECT_NE(deep.status, 0);
  EXPECT_NE(deep.out.find("nested deeper than"), std::string::npos) << deep.out.substr(0, 500);
}

TEST_F(PlayTest, WithConsentStoredTheLoginLeadsToTheLogoAndItsSplash) {
  const PlayResult r = play("--seconds 3 --size 720x1280 --config " + writeConfig(R"({"settings": {"yinsi_agree": true}})"));
  ASSERT_EQ(r.status, 0) << r.out;
  // In this order: the login asked at launch, Java's answer, the logo screen,
  // the splash it asks for.
  size_t at = 0;
  for (const char* step : {"java: onZunaLogin()", "java -> onZunaLoginEnd", "java: hideBanner()", "screen: LogoView",
                           "java: showSplash()"}) {
    const size_t found = r.out.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << r.out;
    at = found;
  }
  EXPECT_EQ(r.out.find("screen: YinSiView"), std::string::npos) << r.out;
  const std::string png = picture("LogoView");
  ASSERT_FALSE(png.empty()) << r.out;
  kvt::Image img;
  ASSERT_TRUE(img.initWithImageFile(png));
  ASSERT_EQ(img.getWidth(), 720);
  ASSERT_EQ(img.getHeight(), 1280);
  // The publisher's light background, and its icon in the middle.
  auto pixel = [&](int x, int y) {
    const uint8_t* p = img.getData() + (static_cast<size_t>(y) * 720 + x) * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(40, 1200), (std::vector<int>{0xea, 0xf5, 0xfb}));
  EXPECT_EQ(pixel(360, 520), (std::vector<int>{0x2b, 0x8f, 0xc4}));
}

// The first task set is drawn inside the launch handler, which seeds rand
// with the time: only a seed that wins over that makes a run repeatable.
TEST_F(PlayTest, FreshRunsWithOneSeedLeaveIdenticalStores) {
  // Seeds taken in turn, so runs of one seed are never the nearest in time.
  std::string bySeed[2];
  for (int run = 0; run < 4; ++run) {
    const int seed = 7 + run % 2;
    const std::string data = "seed" + std::to_string(seed) + "-" + std::to_string(run);
    SCOPED_TRACE(data);
    const PlayResult r = play("--seconds 1 --seed " + std::to_string(seed), data);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string dump = storeDump(data);
    ASSERT_NE(dump.find("renwu1_shuaxin"), std::string::npos) << "the first task set was saved:\n" << dump;
    std::string& first = bySeed[run % 2];
    if (first.empty()) {
      first = dump;
    } else {
      EXPECT_EQ(dump, first);
    }
  }
  EXPECT_NE(bySeed[0], bySeed[1]) << "the seed decides the run";
}

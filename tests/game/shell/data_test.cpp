// Run-time data and the CSV reader: the file rules, both splitters, the start
// values of DataManager and its weak hold on the saved face picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/RenderTexture.h"
#include "shell/CSVManager.h"
#include "shell/DataManager.h"

using namespace kvt;
using Rows = std::vector<std::vector<std::string>>;
using Pieces = std::vector<std::string>;

namespace {

// Tests the CSV reader, the two string splitters and DataManager's stored state. The fixture gives
// each CSV test its own temporary directory: a test writes raw bytes with write(), reads them back
// through CSVManager, and TearDown deletes the directory. The Splitters tests send one text
// through both splitters, so their rules for empty pieces can be compared side by side. The
// DataManager tests work on the shared instance, so the start values must be checked before
// anything is set on it.
class CsvFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer; afterwards the same
    // string holds the name of the directory it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "kvt-csv-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
  }
  void TearDown() override {
    // The error_code overload reports a failed delete through ec instead of throwing out of
    // TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = _dir + "/" + name;
    // Binary mode keeps CR LF and bare LF exactly as the case spells them. The unnamed stream
    // closes at the end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string _dir;
};

// One file's raw text and the rows expected from it, with the header line left out of rows.
struct CsvCase {
  const char* what;
  const char* text;
  Rows rows;
};

}  // namespace

TEST_F(CsvFile, ReadsDataRowsByTheGamesRules) {
  // Traced for "h\r\n3,,5,\r\n": the header "h" is dropped, and "3,,5," gives "3", "" and "5". The
  // empty piece after the last comma is not added, while the one between two commas is.
  const CsvCase cases[] = {
      {"header only", "id,a,b", {}},
      {"header only, ending in CR LF", "id,a,b\r\n", {}},
      {"trailing CR LF adds no row", "h\r\n1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
      {"last line without CR LF", "h\r\n1,2\r\n3,4", {{"1", "2"}, {"3", "4"}}},
      {"inner empty kept, trailing empty dropped", "h\r\n3,,5,\r\n", {{"3", "", "5"}}},
      {"empty middle line is a row without fields", "h\r\n1\r\n\r\n2\r\n", {{"1"}, {}, {"2"}}},
      {"bare LF: the whole file is the header", "h\n1,2\n3,4\n", {}},
      {"no quoting, no trimming", "h\r\n\"a,b\", c \r\n", {{"\"a", "b\"", " c "}}},
      {"empty file", "", {}},
  };
  for (const CsvCase& c : cases) {
    // Each case overwrites the same file, so the reader has to take in the content anew on every
    // call; rows remembered by path would fail the next case.
    const std::string path = write("t.csv", c.text);
    EXPECT_EQ(CSVManager::getInstance()->getReadCSV(path), c.rows) << c.what;
  }
}

TEST_F(CsvFile, FindsTheFileThroughTheSearchPathsAndReadsAMissingOneAsEmpty) {
  // write() creates files but no directories, so PNG has to exist first.
  std::filesystem::create_directories(_dir + "/PNG");
  write("PNG/cai.csv", "label,1\r\nlevel1,35\r\n");
  FileUtils::getInstance().setResourceRoot(_dir);
  EXPECT_EQ(CSVManager::getInstance()->getReadCSV("PNG/cai.csv"), (Rows{{"level1", "35"}}));

  LogCapture log;
  EXPECT_TRUE(CSVManager::getInstance()->getReadCSV("PNG/none.csv").empty());
  EXPECT_TRUE(log.lines().empty());  // no error: a missing file is just empty
}

TEST(Splitters, KeepOrDropEmptyPieces) {
  struct Case {
    const char* text;
    const char* delimiter;
    Pieces csv;      // CSVManager::getCSVString
    Pieces strings;  // DataManager::getStringVector
  };
  // For ",a,,b," the pieces are "", "a", "", "b" and an empty tail. The CSV splitter drops just
  // the tail; the other one drops every empty piece.
  const Case cases[] = {
      {"", ",", {}, {}},
      {"a", ",", {"a"}, {"a"}},
      {"3,,5,", ",", {"3", "", "5"}, {"3", "5"}},
      {",a,,b,", ",", {"", "a", "", "b"}, {"a", "b"}},
      {",", ",", {""}, {}},
      {"a\r\nb\r\n", "\r\n", {"a", "b"}, {"a", "b"}},
      {"a\nb", "\r\n", {"a\nb"}, {"a\nb"}},  // a delimiter is matched whole
      {"a::b:c", "::", {"a", "b:c"}, {"a", "b:c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSVManager::getCSVString(c.text, c.delimiter), c.csv) << '"' << c.text << '"';
    EXPECT_EQ(DataManager::getInstance()->getStringVector(c.text, c.delimiter), c.strings) << '"' << c.text << '"';
  }
}

TEST(Splitters, AnEmptyDelimiterIsLoggedAndEnds) {
  LogCapture log;
  // With nothing to split at, the whole text comes back as one piece, and empty text gives no
  // piece.
  EXPECT_EQ(CSVManager::getCSVString("a,b", ""), (Pieces{"a,b"}));
  EXPECT_EQ(DataManager::getStringVector("a,b", ""), (Pieces{"a,b"}));
  EXPECT_TRUE(DataManager::getStringVector("", "").empty());
  EXPECT_TRUE(log.contains("empty delimiter"));
}

TEST(DataManager, StartsFromItsTableAndStoresWhatItIsGiven) {
  DataManager* d = DataManager::getInstance();
  // Member pointers let one loop call every getter; the name only labels a failure.
  struct IntCase {
    const char* name;
    int (DataManager::*get)() const;
    int start;
  };
  const IntCase ints[] = {
      {"HuaZhuangMeiMao1", &DataManager::getHuaZhuangMeiMao1, 1},
      {"HuaZhuangKouHong", &DataManager::getHuaZhuangKouHong, 1},
      {"ZhuangBanYanJing", &DataManager::getZhuangBanYanJing, 1},
      {"ZhuangBanTouFa", &DataManager::getZhuangBanTouFa, 1},
      {"ZhuangBanTouShi", &DataManager::getZhuangBanTouShi, 0},
      {"ZhuangBanXieZi", &DataManager::getZhuangBanXieZi, 1},
      {"ZhuangBanLianYiQun", &DataManager::getZhuangBanLianYiQun, 4},
      {"ZhuangBanTouSha", &DataManager::getZhuangBanTouSha, 1},
      {"ZhuangBanShouTao", &DataManager::getZhuangBanShouTao, 1},
      {"ZhuangBanWaiTao", &DataManager::getZhuangBanWaiTao, 0},
      {"ZhuangBanXueZi", &DataManager::getZhuangBanXueZi, 0},
      {"JinRuRenWu", &DataManager::getJinRuRenWu, 0},
      {"XuanZeGuanKa", &DataManager::getXuanZeGuanKa, 0},
      {"CainixihuanIndex", &DataManager::getCainixihuanIndex, 0},
  };
  // The inner parentheses are required, because a call binds more tightly than ->*.
  for (const IntCase& c : ints) EXPECT_EQ((d->*c.get)(), c.start) << c.name;
  struct BoolCase {
    const char* name;
    bool (DataManager::*get)() const;
    bool start;
  };
  const BoolCase bools[] = {
      {"FirstHome", &DataManager::getFirstHome, false},
      {"IsCommon", &DataManager::getIsCommon, false},
      {"GuanKaQuanBuJieShu", &DataManager::getGuanKaQuanBuJieShu, false},
      {"GuanKaShiBai", &DataManager::getGuanKaShiBai, false},
      {"ZhangJieOpen", &DataManager::getZhangJieOpen, false},
      {"ISAPPQUEST", &DataManager::getISAPPQUEST, false},
      {"BannerClose", &DataManager::getBannerClose, false},
      {"BannerCloseTime", &DataManager::getBannerCloseTime, true},
      {"InterstitialSuccess", &DataManager::getInterstitialSuccess, false},
  };
  for (const BoolCase& c : bools) EXPECT_EQ((d->*c.get)(), c.start) << c.name;
  EXPECT_TRUE(d->getAppList().empty());
  EXPECT_EQ(d->getSaveFace(), nullptr);

  // No range checks: what is set is read back.
  d->setCainixihuanIndex(-7);
  d->setJinRuRenWu(11);
  EXPECT_EQ(d->getCainixihuanIndex(), -7);
  EXPECT_EQ(d->getJinRuRenWu(), 11);

  // The app list is handed out as a copy and replaced as a whole.
  d->setAppList({"a", "b"});
  std::vector<std::string> copy = d->getAppList();
  copy.push_back("c");
  EXPECT_EQ(d->getAppList(), (Pieces{"a", "b"}));
  d->setAppList({"x"});
  EXPECT_EQ(d->getAppList(), (Pieces{"x"}));
}

TEST(DataManager, ForgetsTheSavedFaceOnceItsNodeIsGone) {
  DataManager* d = DataManager::getInstance();
  RenderTexture* face = RenderTexture::create(8, 8);
  ASSERT_NE(face, nullptr);
  // The test takes its own reference before the drain drops the pool's, which leaves exactly one
  // owner.
  face->retain();
  AutoreleasePool::getInstance().drain();
  // The manager must not retain the picture: a reference of its own would keep the node alive past
  // the release below, and the getter would still return it.
  d->setSaveFace(face);
  EXPECT_EQ(d->getSaveFace(), face);
  face->release();  // the last reference: the node is deleted
  EXPECT_EQ(d->getSaveFace(), nullptr);
}

/*
 * Exercises file lookup, reading and writing against a throwaway directory tree on the real disk.
 * The fixture builds a small resource root, points the process-wide FileUtils at it and adds three
 * search paths; each test then looks names up and compares them with full paths built from that
 * root. Because the instance is shared, it is reset before and after each test. Several tests also
 * capture the log, since a failed lookup or read must stay silent while a failed write must not.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/render/TextureCache.h"

using namespace kvt;
namespace fs = std::filesystem;

namespace {

// A resource root laid out like the content pack, with a few names present in
// more than one search path so the order shows.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this must be a writable array, not a pointer to a
    // literal.
    char tmpl[] = "/tmp/kvt-fileutils-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The trailing slash matters: put() and the expected paths append relative names directly to
    // this string.
    root_ = dir_ + "/res/";
    put("sound/doudou.mp3", "doudou");
    put("sound/bg.mp3", "bg");
    put("particle/x/y.plist", "plist");
    put("common/hui.png", "hui");
    put("common/both.txt", "from common");
    put("sound/both.txt", "from sound");
    put("shadow.txt", "from root");
    put("sound/shadow.txt", "from sound");
    FileUtils::resetForTests();
    FileUtils& f = FileUtils::getInstance();
    f.setResourceRoot(root_);
    f.addSearchPath("common");
    f.addSearchPath("sound");
    f.addSearchPath("particle");
  }
  void TearDown() override {
    // The instance outlives the fixture, so its root and search paths are dropped before the
    // directory they name disappears.
    FileUtils::resetForTests();
    fs::remove_all(dir_);
  }
  void put(const std::string& rel, const std::string& text) {
    // An ofstream does not create missing folders, and its failure here would go unnoticed, so the
    // parents are made first.
    fs::create_directories(fs::path(root_ + rel).parent_path());
    std::ofstream(root_ + rel, std::ios::binary) << text;
  }
  std::string dir_;
  std::string root_;
};

TEST_F(FileUtilsTest, SearchesTheRootFirstThenThePathsInTheOrderAdded) {
  FileUtils& f = FileUtils::getInstance();
  f.addSearchPath("sound/");      // the same directory again
  f.addSearchPath(root_ + "common");  // and once more, spelt absolute
  f.addSearchPath(".");           // the root itself
  f.addSearchPath(dir_);          // a new absolute directory
  // Of the four additions only dir_ is new. The others normalise to entries already listed, which
  // keep their original positions, and dir_ gains a trailing slash.
  const std::vector<std::string> expected = {root_, root_ + "common/", root_ + "sound/",
                                             root_ + "particle/", dir_ + "/"};
  EXPECT_EQ(f.getSearchPaths(), expected);

  // Clearing keeps the root itself. doudou.mp3 lies only under sound/, so it stops resolving.
  f.clearSearchPaths();
  EXPECT_EQ(f.getSearchPaths(), std::vector<std::string>{root_});
  EXPECT_EQ(f.fullPathForFilename("doudou.mp3"), "");
}

TEST_F(FileUtilsTest, FullPathLookup) {
  struct Case {
    std::string name;
    std::string expected;  // relative to the root; "" when it must not resolve
  };
  const std::vector<Case> cases = {
      {"doudou.mp3", "sound/doudou.mp3"},    // only in an added path
      {"sound/bg.mp3", "sound/bg.mp3"},      // a path from the root
      {"particle/x/y.plist", "particle/x/y.plist"},
      {"hui.png", "common/hui.png"},
      {"both.txt", "common/both.txt"},       // earlier path wins
      {"shadow.txt", "shadow.txt"},          // the root wins over every path
      {"y.plist", ""},                       // search paths are not recursive
      {"missing.mp3", ""},
      {"sound", ""},                         // a directory is not a file
      {"", ""},
  };
  FileUtils& f = FileUtils::getInstance();
  LogCapture cap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A miss must stay an empty string; prefixing it with the root would expect the root directory
    // instead.
    const std::string want = c.expected.empty() ? "" : root_ + c.expected;
    EXPECT_EQ(f.fullPathForFilename(c.name), want);
    EXPECT_EQ(f.isFileExist(c.name), !want.empty());
  }
  // Absolute names are taken as they are.
  EXPECT_EQ(f.fullPathForFilename(root_ + "sound/bg.mp3"), root_ + "sound/bg.mp3");
  // The file exists under sound/, but an absolute name gets no second try through the search
  // paths.
  EXPECT_EQ(f.fullPathForFilename(root_ + "doudou.mp3"), "");
  // A miss is the caller's to report.
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(FileUtilsTest, TextureNamesResolveThroughTheSearchPaths) {
  EXPECT_EQ(TextureCache::getInstance().resolvePath("hui.png"), root_ + "common/hui.png");
  EXPECT_EQ(TextureCache::getInstance().resolvePath("nope.png"), "");
}

TEST_F(FileUtilsTest, RelativePathsFollowTheRoot) {
  FileUtils& f = FileUtils::getInstance();
  const std::string other = dir_ + "/other/";
  fs::create_directories(other + "sound");
  std::ofstream(other + "sound/doudou.mp3") << "other";
  // "sound" was added while the old root was set, yet it must now mean other/sound/. A relative
  // search path therefore follows the current root instead of being fixed when added.
  f.setResourceRoot(other);
  EXPECT_EQ(f.fullPathForFilename("doudou.mp3"), other + "sound/doudou.mp3");
}

// Lookups are remembered; every change of where to look, and every write of
// our own, makes the next lookup ask the disk again.
TEST_F(FileUtilsTest, RememberedLookupsFollowEveryChangeOfPathsAndOurWrites) {
  FileUtils& f = FileUtils::getInstance();
  EXPECT_EQ(f.fullPathForFilename("doudou.mp3"), root_ + "sound/doudou.mp3");
  // This miss is remembered as well, so a file appearing later is a separate case from a path that
  // changes.
  EXPECT_EQ(f.fullPathForFilename("late.txt"), "");

  const std::string other = dir_ + "/other/";
  fs::create_directories(other + "sound");
  std::ofstream(other + "sound/doudou.mp3") << "other";
  f.setResourceRoot(other);
  EXPECT_EQ(f.fullPathForFilename("doudou.mp3"), other + "sound/doudou.mp3");
  f.clearSearchPaths();
  EXPECT_EQ(f.fullPathForFilename("doudou.mp3"), "");
  f.addSearchPath("sound");
  EXPECT_EQ(f.fullPathForFilename("doudou.mp3"), other + "sound/doudou.mp3");
  f.setResourceRoot(root_);
  f.addSearchPath("common");
  EXPECT_EQ(f.fullPathForFilename("doudou.mp3"), root_ + "sound/doudou.mp3");
  EXPECT_EQ(f.fullPathForFilename("hui.png"), root_ + "common/hui.png");

  // Asked again under the restored root so that a fresh miss is on record just before the write,
  // which then has to discard it.
  EXPECT_EQ(f.fullPathForFilename("late.txt"), "");
  ASSERT_TRUE(f.writeStringToFile("now here", root_ + "common/late.txt"));
  EXPECT_EQ(f.fullPathForFilename("late.txt"), root_ + "common/late.txt");
  EXPECT_EQ(f.getStringFromFile("late.txt"), "now here");
}

TEST_F(FileUtilsTest, ReadsTextAndBytesAndGivesEmptyForMissing) {
  FileUtils& f = FileUtils::getInstance();
  // The explicit length 6 counts a, NUL, b, CR, LF and 0xff. Without it the string would end at
  // the NUL after one byte, and the test would no longer cover binary content.
  const std::string bytes("a\0b\r\n\xff", 6);
  put("common/blob.bin", bytes);
  EXPECT_EQ(f.getStringFromFile("blob.bin"), bytes);
  EXPECT_EQ(f.getDataFromFile("blob.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(f.getStringFromFile("doudou.mp3"), "doudou");

  LogCapture cap;
  EXPECT_EQ(f.getStringFromFile("missing.txt"), "");
  EXPECT_TRUE(f.getDataFromFile("missing.bin").empty());
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndWritesAreWhole) {
  FileUtils& f = FileUtils::getInstance();
  // Neither data nor deep exists yet, and the path has no trailing slash; both levels must be
  // created and the slash added.
  f.setWritablePath(dir_ + "/data/deep");
  const std::string w = f.getWritablePath();
  EXPECT_EQ(w, dir_ + "/data/deep/");
  EXPECT_TRUE(fs::is_directory(w));

  ASSERT_TRUE(f.writeStringToFile("first", w + "a.txt"));
  ASSERT_TRUE(f.writeStringToFile("second", w + "a.txt"));  // replaces
  EXPECT_EQ(f.getStringFromFile(w + "a.txt"), "second");
  const std::vector<uint8_t> data = {0, 1, 2, 255};
  ASSERT_TRUE(f.writeDataToFile(data, w + "b.bin"));
  EXPECT_EQ(f.getDataFromFile(w + "b.bin"), data);
  // Only the two files: no temporary left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(w), fs::directory_iterator()), 2);

  LogCapture cap;
  // Each refused write logs one line, hence two below. A relative target is rejected, and a
  // missing parent folder is not created on the caller's behalf.
  EXPECT_FALSE(f.writeStringToFile("x", "relative.txt"));
  EXPECT_FALSE(f.writeStringToFile("x", dir_ + "/no/such/dir/c.txt"));
  EXPECT_EQ(cap.lines().size(), 2u);
  EXPECT_TRUE(cap.contains(dir_ + "/no/such/dir/c.txt"));
}

TEST_F(FileUtilsTest, ResetRestoresDefaults) {
  FileUtils::resetForTests();
  FileUtils& f = FileUtils::getInstance();
  // After a reset the only search path left is the current directory, with a slash appended.
  EXPECT_EQ(f.getSearchPaths(), std::vector<std::string>{fs::current_path().string() + "/"});
  EXPECT_NE(f.getResourceRoot(), root_);
}

}  // namespace

/*
 * Checks how PropertyList turns plist XML into a flat list of string-to-string dictionaries. Some
 * tests write files below a temporary root, so that names pass through the FileUtils search paths,
 * and others hand XML text straight to the parse functions. Values come back as text whatever
 * their plist type, nested containers are left out, and bad input gives an empty result plus a log
 * line. The fixture resets the FileUtils singleton around each test, because the root and search
 * path set here are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/io/PropertyList.h"

using namespace kvt;
namespace fs = std::filesystem;
using Dict = PropertyList::Dictionary;

namespace {

// Wraps a body in the usual header and plist element, so a case only spells out the part it is
// about. The body is inserted unescaped and can be broken XML on purpose.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n" +
         body + "\n</plist>\n";
}

class PropertyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kvt-plist-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The trailing slash lets put append relative names directly.
    root_ = std::string(tmpl) + "/";
    FileUtils::resetForTests();
    FileUtils::getInstance().setResourceRoot(root_);
    // Makes "lang/cn.plist" resolve to particle/lang/cn.plist, which is how the tests below name
    // their files.
    FileUtils::getInstance().addSearchPath("particle");
  }
  void TearDown() override {
    FileUtils::resetForTests();
    fs::remove_all(root_);
  }
  void put(const std::string& rel, const std::string& text) {
    fs::create_directories(fs::path(root_ + rel).parent_path());
    std::ofstream(root_ + rel, std::ios::binary) << text;
  }
  std::string root_;
};

TEST_F(PropertyListTest, ReadsAnArrayOfDictsThroughTheSearchPaths) {
  put("particle/lang/cn.plist", plist(R"(<array>
  <dict>
    <key>id</key><integer> 3 </integer>
    <key>info</key><string>  two  spaces &amp; a &lt;tag&gt; 寿司 </string>
    <key>empty</key><string/>
    <key>speed</key><real>-1.5e2</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>nested</key><dict><key>a</key><string>b</string></dict>
    <key>list</key><array><string>x</string></array>
    <key>twice</key><string>first</string>
    <key>twice</key><string>last</string>
  </dict>
  <dict><key>id</key><integer>4</integer></dict>
</array>)"));
  LogCapture cap;
  const std::vector<Dict> got = PropertyList::read("lang/cn.plist");
  // Numbers are trimmed but not converted: " 3 " becomes "3" and "-1.5e2" stays as written.
  // Strings keep their spaces and have entities decoded. True and false become "1" and "0", and a
  // repeated key keeps its last value. The nested dict and list are missing without any log line.
  const std::vector<Dict> want = {
      {{"id", "3"},
       {"info", "  two  spaces & a <tag> 寿司 "},
       {"empty", ""},
       {"speed", "-1.5e2"},
       {"on", "1"},
       {"off", "0"},
       {"twice", "last"}},
      {{"id", "4"}},
  };
  EXPECT_EQ(got, want);
  EXPECT_TRUE(cap.lines().empty());
}

TEST_F(PropertyListTest, TopLevelDictIsAListOfOne) {
  put("particle/chuxian/xiaoxing.plist", plist(R"(<dict>
  <key>duration</key><real>0.5</real>
  <key>maxParticles</key><integer>40</integer>
  <key>textureFileName</key><string>xing.png</string>
</dict>)"));
  const Dict want = {{"duration", "0.5"}, {"maxParticles", "40"}, {"textureFileName", "xing.png"}};
  // The same file is reached by its path from the root here and through the search path in the
  // next check.
  EXPECT_EQ(PropertyList::readDictionary("particle/chuxian/xiaoxing.plist"), want);
  EXPECT_EQ(PropertyList::read("chuxian/xiaoxing.plist"), std::vector<Dict>{want});
  // The <plist> wrapper is optional.
  EXPECT_EQ(PropertyList::parseDictionary("<dict><key>k</key><string>v</string></dict>"),
            (Dict{{"k", "v"}}));
}

TEST_F(PropertyListTest, DictsLackingKeysAndStrayEntriesDoNotCrash) {
  LogCapture cap;
  const std::vector<Dict> got = PropertyList::parse(plist(R"(<array>
  <dict><key>id</key><integer>1</integer><key>info</key><string>a</string></dict>
  <dict><key>id</key><integer>2</integer></dict>
  <dict/>
  <dict><key>info</key><string>c</string></dict>
  <string>not a dict</string>
  <dict><key>id</key><key>info</key><string>x</string></dict>
  <dict><string>orphan</string><key>id</key><integer>7</integer></dict>
</array>)"), "lang.plist");
  // An empty dict keeps its place in the list, so later entries do not shift. The three skipped
  // items are the string that is not a dict, the id key followed by another key, and the string
  // with no key before it. The rest of each affected dict survives.
  const std::vector<Dict> want = {
      {{"id", "1"}, {"info", "a"}}, {{"id", "2"}}, {}, {{"info", "c"}}, {{"info", "x"}}, {{"id", "7"}},
  };
  EXPECT_EQ(got, want);
  // Skipped items are counted into one line for the whole document instead of being logged one by
  // one.
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_TRUE(cap.contains("lang.plist") && cap.contains("skipped 3"));
}

TEST_F(PropertyListTest, BadInputGivesNothingAndOneLineNamingTheFile) {
  struct Case {
    std::string name;
    std::string text;  // written as the file's contents; none when "missing"
    std::string problem;
  };
  // The problem texts separate the stages: finding the file, parsing the XML, then checking what
  // the top level holds. An existing file of zero bytes counts as bad XML, while a plist element
  // with nothing in it counts as empty.
  const std::vector<Case> cases = {
      {"missing.plist", "", "not found"},
      {"unclosed.plist", plist("<array><dict><key>a</key><string>b</string></array>"), "bad XML"},
      {"garbage.plist", "\x89PNG\r\n\x1a\n binary", "bad XML"},
      {"empty.plist", "", "bad XML"},
      {"scalar.plist", plist("<string>only</string>"), "top level"},
      {"hollow.plist", plist(""), "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.name != "missing.plist") put(c.name, c.text);
    LogCapture cap;
    EXPECT_TRUE(PropertyList::read(c.name).empty());
    EXPECT_TRUE(PropertyList::readDictionary(c.name).empty());
    // One line from read and one from readDictionary, which both load the file afresh and report
    // for themselves.
    ASSERT_EQ(cap.lines().size(), 2u);
    EXPECT_TRUE(cap.contains(c.name)) << cap.lines()[0];
    EXPECT_TRUE(cap.contains(c.problem)) << cap.lines()[0];
  }
}

// The array holds an empty dict, so an empty result alone could also mean that its first element
// was returned. The log line mentioning the array is what proves the refusal.
TEST_F(PropertyListTest, ReadDictionaryRefusesAnArray) {
  LogCapture cap;
  EXPECT_TRUE(PropertyList::parseDictionary(plist("<array><dict/></array>"), "x.plist").empty());
  EXPECT_TRUE(cap.contains("x.plist") && cap.contains("array"));
}

}  // namespace

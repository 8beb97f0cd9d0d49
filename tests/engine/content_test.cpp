// The content pack's texts and order weights, read the way the game reads
// them: the language files through the property-list reader, "PNG/cai.csv"
// split by the game's CSV rules. A fault here shows up in play as an empty
// bubble, an order nobody can make or a dish that never unlocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/io/PropertyList.h"

using namespace kvt;

namespace {

// ---------------------------------------------------------------- languages

// File-name words of languages 1 to 13.
const char* const kLanguageWords[] = {"zhongwen", "yingyu", "alaboyu",  "putaoyayu", "xibanyayu",
                                      "yuenanyu", "yinniyu", "eyu",     "fayu",      "hanyu",
                                      "riyu",     "taiyu",  "deyu"};

// Every key the game looks up: prefix + number, first to last.
struct KeyRange {
  const char* prefix;
  int first;
  int last;
};
const KeyRange kKeyRanges[] = {
    {"jieshao", 1, 12},   // goal intro bubbles of the level popups
    {"xinshou", 1, 18},   // tutorial hint bubbles
    {"renwu", 1, 15},     // task texts
    {"chengjiu", 1, 22},  // achievement details
    {"shengji", 1, 6},    // upgrade descriptions
};

std::vector<std::string> allKeys() {
  std::vector<std::string> keys;
  for (const KeyRange& r : kKeyRanges)
    for (int i = r.first; i <= r.last; ++i) keys.push_back(r.prefix + std::to_string(i));
  return keys;
}

std::string languageFile(const std::string& word) { return "language/language_" + word + ".xml"; }

class LanguageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    FileUtils::resetForTests();
    FileUtils::getInstance().setResourceRoot(KVT_ASSET_DIR);
  }
  void TearDown() override { FileUtils::resetForTests(); }

  // The file's texts by key; every structural fault is reported on the way.
  static std::map<std::string, std::string> load(const std::string& word) {
    const std::string name = languageFile(word);
    LogCapture capture;
    const std::vector<PropertyList::Dictionary> entries = PropertyList::read(name);
    // The reader logs bad XML and every skipped key or value.
    EXPECT_TRUE(capture.lines().empty()) << name << ": " << capture.lines().front();
    EXPECT_FALSE(entries.empty()) << name;

    const std::vector<std::string> keys = allKeys();
    const std::set<std::string> known(keys.begin(), keys.end());
    std::map<std::string, std::string> texts;
    for (size_t i = 0; i < entries.size(); ++i) {
      const PropertyList::Dictionary& e = entries[i];
      const auto id = e.find("id");
      const auto info = e.find("info");
      if (id == e.end() || info == e.end()) {
        ADD_FAILURE() << name << ": entry " << i << " lacks \"id\" or \"info\"";
        continue;
      }
      EXPECT_TRUE(known.count(id->second)) << name << ": unknown key \"" << id->second << "\"";
      EXPECT_FALSE(info->second.empty()) << name << ": empty text for " << id->second;
      // getInfo answers the first match, so a second one would be dead text.
      EXPECT_TRUE(texts.emplace(id->second, info->second).second)
          << name << ": key " << id->second << " appears twice";
    }
    for (const std::string& k : keys) EXPECT_TRUE(texts.count(k)) << name << ": no text for " << k;
    return texts;
  }
};

TEST_F(LanguageFiles, EveryLanguageHasEveryKeyOnceWithAText) {
  for (const char* word : kLanguageWords) {
    SCOPED_TRACE(word);
    EXPECT_EQ(load(word).size(), allKeys().size());
  }
}

TEST_F(LanguageFiles, ChineseAndEnglishDifferForEveryKey) {
  const auto chinese = load("zhongwen");
  const auto english = load("yingyu");
  for (const std::string& k : allKeys()) {
    if (!chinese.count(k) || !english.count(k)) continue;  // reported by load
    EXPECT_NE(chinese.at(k), english.at(k)) << k;
  }
}

// ------------------------------------------------------------ order weights

// The weight columns 1 to 66, in the order the game reads them.
const int kColumnIds[] = {1,   2,   3,   4,   10,  11,  12,  13,  20,  21,  22,  23,  24,  25,
                          26,  30,  31,  32,  33,  34,  40,  41,  42,  43,  44,  50,  51,  52,
                          53,  54,  55,  56,  60,  61,  62,  63,  64,  70,  71,  72,  73,  74,
                          80,  81,  82,  83,  84,  90,  91,  92,  93,  94,  100, 101, 102, 103,
                          104, 110, 111, 112, 113, 114, 122, 125, 120, 121};
constexpr int kSoup = 122, kDrink = 125, kWasabi = 120, kMayo = 121;
constexpr int kLevels = 50;
constexpr int kFirstBeltSlots = 9;  // counter slots before any belt upgrade

// Sushi families in the order the chef lists them: base id, last id, and the
// chapter whose restaurant brings them.
struct Family {
  int base;
  int last;
  int chapter;
};
const Family kFamilies[] = {{1, 4, 1},    {10, 13, 1},  {20, 26, 1},   {30, 34, 2},
                            {40, 44, 2},  {50, 56, 2},  {60, 64, 3},   {70, 74, 3},
                            {80, 84, 3},  {90, 94, 4},  {100, 104, 4}, {110, 114, 4}};

const Family* familyOf(int id) {
  for (const Family& f : kFamilies)
    if (id >= f.base && id <= f.last) return &f;
  return nullptr;
}

int chapterOf(int level) { return (level - 1) / 10 + 1; }

// The game's splitter: empty inner pieces kept, an empty last piece dropped.
std::vector<std::string> split(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  size_t p = 0;
  for (size_t at; (at = text.find(delimiter, p)) != std::string::npos; p = at + delimiter.size())
    pieces.push_back(text.substr(p, at - p));
  if (p < text.size()) pieces.push_back(text.substr(p));
  return pieces;
}

bool isDecimal(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// One level's listed items (weight >= 1), in column order.
struct Row {
  int level;
  std::vector<std::pair<int, int>> items;  // id, weight
  bool lists(int id) const {
    return std::any_of(items.begin(), items.end(), [id](const auto& e) { return e.first == id; });
  }
  // What the chef puts on the counter: each family's smallest listed id.
  std::vector<int> counterDishes() const {
    std::vector<int> dishes;
    for (const Family& f : kFamilies)
      for (const auto& [id, w] : items)
        if (familyOf(id) == &f) {
          dishes.push_back(id);
          break;
        }
    return dishes;
  }
};

class OrderWeights : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(KVT_ASSET_DIR "/PNG/cai.csv", std::ios::binary);
    ASSERT_TRUE(in) << "PNG/cai.csv is missing from the asset folder";
    std::stringstream s;
    s << in.rdbuf();
    raw_ = s.str();
    const std::vector<std::string> lines = split(raw_, "\r\n");
    ASSERT_FALSE(lines.empty());
    header_ = split(lines[0], ",");
    for (size_t i = 1; i < lines.size(); ++i) fields_.push_back(split(lines[i], ","));
    for (size_t r = 0; r < fields_.size(); ++r) {
      Row row{static_cast<int>(r) + 1, {}};
      for (size_t c = 1; c < fields_[r].size() && c <= std::size(kColumnIds); ++c) {
        const int w = std::atoi(fields_[r][c].c_str());
        if (w >= 1) row.items.emplace_back(kColumnIds[c - 1], w);
      }
      rows_.push_back(row);
    }
  }

  std::string raw_;
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> fields_;
  std::vector<Row> rows_;
};

TEST_F(OrderWeights, CrLfLinesAHeaderAndFiftyRowsOfTheHeadersColumns) {
  // A bare line feed would join two levels into one line.
  for (size_t i = 0; i < raw_.size(); ++i) {
    if (raw_[i] == '\n') {
      EXPECT_TRUE(i > 0 && raw_[i - 1] == '\r') << "bare LF at byte " << i;
    }
    if (raw_[i] == '\r') {
      EXPECT_TRUE(i + 1 < raw_.size() && raw_[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
  EXPECT_TRUE(raw_.size() >= 2 && raw_.substr(raw_.size() - 2) == "\r\n") << "last line has no CR LF";

  ASSERT_EQ(header_.size(), std::size(kColumnIds) + 1);
  for (size_t c = 0; c < std::size(kColumnIds); ++c)
    EXPECT_EQ(header_[c + 1], std::to_string(kColumnIds[c])) << "header column " << c + 1;

  ASSERT_EQ(fields_.size(), static_cast<size_t>(kLevels));
  for (size_t r = 0; r < fields_.size(); ++r) {
    SCOPED_TRACE("level " + std::to_string(r + 1));
    // An empty last field would be dropped and shift nothing, but a short
    // row means a column was lost while editing.
    ASSERT_EQ(fields_[r].size(), header_.size());
    EXPECT_EQ(fields_[r][0], std::to_string(r + 1)) << "the label names another level";
    for (size_t c = 1; c < fields_[r].size(); ++c) {
      EXPECT_TRUE(isDecimal(fields_[r][c])) << "column " << c << " is \"" << fields_[r][c] << "\"";
      EXPECT_LE(std::atoi(fields_[r][c].c_str()), 100) << "column " << c;
    }
  }
}

// An order draws each item with rand() % 100 against the running sum of the
// non-sauce weights; below 100 some draws add nothing, above it the last
// items are starved.
TEST_F(OrderWeights, NonSauceWeightsAddUpToAHundred) {
  ASSERT_EQ(rows_.size(), static_cast<size_t>(kLevels));
  for (const Row& row : rows_) {
    int sum = 0;
    for (const auto& [id, w] : row.items)
      if (id != kWasabi && id != kMayo) sum += w;
    EXPECT_EQ(sum, 100) << "level " << row.level;
  }
}

TEST_F(OrderWeights, FamiliesAndStationsOpenChapterByChapter) {
  // Stations: the first level whose restaurant has the station (the second
  // sauce bottle stays hidden before level 15), and the level whose tutorial
  // hint introduces it, which must order it.
  struct Station {
    int id;
    const char* name;
    int firstLevel;
    int hintLevel;
  };
  const Station stations[] = {{kWasabi, "wasabi", 11, 12},
                              {kMayo, "mayonnaise", 15, 0},
                              {kSoup, "soup", 21, 21},
                              {kDrink, "drink", 31, 31}};
  ASSERT_EQ(rows_.size(), static_cast<size_t>(kLevels));
  for (const Row& row : rows_) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    for (const auto& [id, w] : row.items) {
      if (const Family* f = familyOf(id)) {
        EXPECT_LE(f->chapter, chapterOf(row.level)) << "dish " << id << " belongs to chapter " << f->chapter;
      }
      for (const Station& s : stations)
        if (s.id == id) {
          EXPECT_GE(row.level, s.firstLevel) << s.name << " before its station";
        }
    }
    for (const Station& s : stations)
      if (s.hintLevel == row.level) {
        EXPECT_TRUE(row.lists(s.id)) << s.name << " hint level orders none";
      }
  }
  // Every family is ordered somewhere in its own chapter.
  for (const Family& f : kFamilies) {
    const bool inChapter = std::any_of(rows_.begin(), rows_.end(), [&](const Row& r) {
      return chapterOf(r.level) == f.chapter &&
             std::any_of(r.items.begin(), r.items.end(), [&](const auto& e) { return familyOf(e.first) == &f; });
    });
    EXPECT_TRUE(inChapter) << "family " << f.base << " never appears in chapter " << f.chapter;
  }
}

// The chef makes only each family's smallest listed tier, slot i getting
// entry i modulo the list, and a merge needs the next tier listed. So a
// family's tiers must run without a gap, and reaching the top of a run of n
// tiers takes n counter slots of that family.
TEST_F(OrderWeights, EveryListedTierCanBeMergedOnTheFirstBeltLevel) {
  for (const Row& row : rows_) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    const std::vector<int> counter = row.counterDishes();
    ASSERT_FALSE(counter.empty()) << "the chef has nothing to make";
    const int families = static_cast<int>(counter.size());
    for (int j = 0; j < families; ++j) {
      const Family* f = familyOf(counter[j]);
      std::vector<int> tiers;
      for (const auto& [id, w] : row.items)
        if (familyOf(id) == f) tiers.push_back(id);
      for (size_t k = 1; k < tiers.size(); ++k)
        EXPECT_EQ(tiers[k], tiers[k - 1] + 1) << "gap before dish " << tiers[k] << ": it cannot be merged";
      const int slots = kFirstBeltSlots / families + (j < kFirstBeltSlots % families ? 1 : 0);
      EXPECT_LE(static_cast<int>(tiers.size()), slots)
          << "family " << f->base << " lists " << tiers.size() << " tiers on " << slots << " slots";
    }
  }
}

// The first lessons: level 1 serves dish 1 from the first slot; level 2 asks
// for dish 2 and merges the first slot's dish onto the third slot's.
TEST_F(OrderWeights, TutorialLevelsCarryTheLessonsDishes) {
  ASSERT_GE(rows_.size(), 2u);
  const std::vector<int> first = rows_[0].counterDishes();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], 1);

  const std::vector<int> second = rows_[1].counterDishes();
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second[0], 1);
  EXPECT_EQ(second[2 % second.size()], 1) << "the third slot holds another dish";
  EXPECT_TRUE(rows_[1].lists(2)) << "dish 1 cannot merge into dish 2";
}

// The dish menu shows these dishes locked until the first level that orders
// them is reached; one that no level orders stays locked for ever.
TEST_F(OrderWeights, EveryMenuDishIsOrderedBySomeLevel) {
  const int menu[] = {1,  2,  3,  10, 11, 12, 23, 24, 25, 26, 30,  31,  32,  40,  41,  42,  53,  54,  55,
                      56, 60, 61, 62, 70, 71, 72, 81, 82, 83, 84, 90,  91,  92,  93,  94,  100, 101, 102,
                      103, 104, 110, 111, 112, 113, 114};
  for (int id : menu) {
    const bool ordered = std::any_of(rows_.begin(), rows_.end(), [id](const Row& r) { return r.lists(id); });
    EXPECT_TRUE(ordered) << "dish " << id;
  }
}

}  // namespace

// LanguageManager: which file each language loads, what is saved and told
// to the Java part, the fallbacks that keep the texts from going empty, and
// getInfo's lookup rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/io/PropertyList.h"
#include "kvt/io/Settings.h"
#include "platform/LanguageManager.h"
#include "support/game/GameHarness.h"

using namespace kvt;
using kvt_test::GameHarness;

namespace {

constexpr int kUnsaved = -100;

int savedLanguage() { return Settings::getInstance().getIntegerForKey("language", kUnsaved); }

// The shipped text of a key in one language's file.
std::string shipped(const char* word, const std::string& key) {
  for (const auto& d : PropertyList::read(std::string("language/language_") + word + ".xml"))
    if (d.count("id") && d.at("id") == key) return d.at("info");
  return "(none)";
}

class Language : public ::testing::Test {
 protected:
  void boot() {
    h.storeBool("yinsi_agree", true);
    h.answerVoid("ChangeLanguage_cn");
    h.answerVoid("ChangeLanguage_en");
    ASSERT_TRUE(h.boot());
  }
  GameHarness h;
  LanguageManager* lm = LanguageManager::getInstance();
};

// No saved language and no Java "getLanguage": English, loaded but not
// saved, so the next start asks the device again.
TEST_F(Language, FirstStartWithoutJavaLoadsEnglishUnsaved) {
  boot();
  EXPECT_EQ(lm->getCurrentLanguage(), LANGUAGE_YINGYU);
  EXPECT_EQ(lm->getInfo("xinshou1"), shipped("yingyu", "xinshou1"));
  EXPECT_FALSE(lm->getInfo("xinshou1").empty());
  EXPECT_EQ(savedLanguage(), kUnsaved);
  EXPECT_EQ(h.callCount("getLanguage"), 1u);
}

TEST_F(Language, TheDeviceLanguageIsTakenLoadedAndSaved) {
  h.answerString("getLanguage", "1");
  boot();
  EXPECT_EQ(lm->getCurrentLanguage(), LANGUAGE_ZHONGWEN);
  EXPECT_EQ(lm->getInfo("xinshou1"), shipped("zhongwen", "xinshou1"));
  EXPECT_EQ(savedLanguage(), 1);
  EXPECT_EQ(h.callCount("ChangeLanguage_cn"), 1u);
  EXPECT_EQ(h.callCount("ChangeLanguage_en"), 0u);
}

struct AnswerCase {
  const char* name;
  std::optional<std::string> answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class UnusableAnswers : public Language, public ::testing::WithParamInterface<AnswerCase> {};

// Java is asked once, the current language stays and its texts are there.
TEST_P(UnusableAnswers, KeepEnglishWithItsTexts) {
  const std::optional<std::string> answer = GetParam().answer;
  h.answerString("getLanguage", [answer] { return answer; });
  boot();
  EXPECT_EQ(h.callCount("getLanguage"), 1u);
  EXPECT_EQ(lm->getCurrentLanguage(), LANGUAGE_YINGYU);
  EXPECT_EQ(lm->getInfo("xinshou2"), shipped("yingyu", "xinshou2"));
  EXPECT_EQ(savedLanguage(), kUnsaved);
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableAnswers,
                         ::testing::Values(AnswerCase{"Zero", "0"}, AnswerCase{"NoDigits", "abc"},
                                           AnswerCase{"Fourteen", "14"}, AnswerCase{"Null", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Language, ASavedLanguageIsLoadedToldAndSavedAgain) {
  h.storeInt("language", 5);
  boot();
  EXPECT_EQ(lm->getCurrentLanguage(), LANGUAGE_XIBANYAYU);
  EXPECT_EQ(h.callCount("getLanguage"), 0u);
  EXPECT_EQ(h.callCount("ChangeLanguage_en"), 1u);
  EXPECT_EQ(lm->getInfo("renwu1"), shipped("xibanyayu", "renwu1"));
  EXPECT_EQ(savedLanguage(), 5);
}

TEST_F(Language, ALanguageOutsideTheThirteenFallsBackToEnglishUnsaved) {
  h.storeInt("language", 1);
  boot();
  for (int bad : {14, -3, 99}) {
    LogCapture logs;
    lm->setCurrentLanguage(static_cast<LANGUAGE_TYPE>(bad));
    EXPECT_EQ(lm->getCurrentLanguage(), LANGUAGE_YINGYU) << bad;
    EXPECT_EQ(lm->getInfo("xinshou1"), shipped("yingyu", "xinshou1")) << bad;
    EXPECT_EQ(savedLanguage(), 1) << bad;
    EXPECT_TRUE(logs.contains("not one of 1..13")) << bad;
  }
}

// Asking the device when Java cannot answer keeps what is loaded.
TEST_F(Language, AskingAgainWithoutJavaKeepsTheCurrentTexts) {
  h.storeInt("language", 1);
  boot();
  lm->setCurrentLanguage(LANGUAGE_NONE);
  EXPECT_EQ(lm->getCurrentLanguage(), LANGUAGE_ZHONGWEN);
  EXPECT_EQ(lm->getInfo("xinshou1"), shipped("zhongwen", "xinshou1"));
}

// A language file written by the test, in a pack of its own, shows the
// lookup rules.
class Lookup : public Language {
 protected:
  void SetUp() override {
    boot();
    pack = h.dataDir() + "/pack";
    std::filesystem::create_directories(pack + "/language");
    std::ofstream(pack + "/language/language_deyu.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
  <dict><key>info</key><string>no id here</string></dict>
  <dict><key>id</key><string>twice</string><key>info</key><string>first</string></dict>
  <dict><key>id</key><string>twice</string><key>info</key><string>second</string></dict>
  <dict><key>id</key><string>bare</string></dict>
  <dict><key>id</key><string></string><key>info</key><string>empty id</string></dict>
</array></plist>)";
    root = FileUtils::getInstance().getResourceRoot();
    FileUtils::getInstance().setResourceRoot(pack);
  }
  void TearDown() override { FileUtils::getInstance().setResourceRoot(root); }
  std::string pack, root;
};

TEST_F(Lookup, FirstMatchWinsAndMissingPiecesReadEmpty) {
  lm->setCurrentLanguage(LANGUAGE_DEYU);
  EXPECT_EQ(lm->getTexts().size(), 5u);
  EXPECT_EQ(lm->getInfo("twice"), "first");
  EXPECT_EQ(lm->getInfo("bare"), "");
  EXPECT_EQ(lm->getInfo("nothing"), "");
  EXPECT_EQ(lm->getInfo(""), "empty id");
  EXPECT_EQ(savedLanguage(), 13);
}

TEST_F(Lookup, AMissingFileLeavesNoTexts) {
  LogCapture logs;
  lm->setCurrentLanguage(LANGUAGE_RIYU);  // not in the test's pack
  EXPECT_TRUE(lm->getTexts().empty());
  EXPECT_EQ(lm->getInfo("xinshou1"), "");
  EXPECT_FALSE(logs.lines().empty());
}

// Every language's word names a shipped file.
TEST_F(Language, EveryLanguageLoadsItsShippedFile) {
  boot();
  for (int i = LANGUAGE_ZHONGWEN; i <= LANGUAGE_DEYU; ++i) {
    lm->setCurrentLanguage(static_cast<LANGUAGE_TYPE>(i));
    EXPECT_EQ(lm->getInfo("chengjiu1"), shipped(LanguageManager::getLanguageWord(i), "chengjiu1")) << i;
    EXPECT_FALSE(lm->getInfo("chengjiu1").empty()) << i;
  }
}

}  // namespace

// The UTF-8 <-> UTF-16 conversions every string crossing JNI goes through.
// Round trips through a real VM are in tests/java.
#include <gtest/gtest.h>

#include <string>

#include "kvt/java/JniJava.h"

using kvt::JniJava;

namespace {

TEST(JniStrings, ValidUtf8MapsToUtf16AndBack) {
  // The case with an embedded NUL gives its length, since a plain literal would end at the NUL.
  // U+FFFF is still one UTF-16 unit, while U+10000 needs a surrogate pair.
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"abc", u"abc"},
      {"寿司 – ü 🍣", u"寿司 – ü 🍣"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xF0\x90\x80\x80", u"\U00010000"},   // first code point past the BMP
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},   // the last one
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(JniJava::utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(JniJava::utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(JniStrings, IllFormedInputBecomesReplacementCharacters) {
  // A cut-off but valid beginning becomes one replacement: E5 AF gives one. Bytes that cannot
  // begin a character are replaced singly: 80 may not follow E0, so E0 80 AF gives three.
  const struct {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at the end", "x\xE5\xAF", u"x\uFFFD"},
      {"truncated before ASCII", "\xF0\x9F\x8D" "a", u"\uFFFDa"},
      {"invalid lead", "\xFF", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Checked in one direction only, since the original bytes cannot be recovered from U+FFFD.
    EXPECT_EQ(JniJava::utf8ToUtf16(c.utf8), c.utf16);
  }
  // Unpaired surrogates from Java.
  EXPECT_EQ(JniJava::utf16ToUtf8(std::u16string{u'a', char16_t(0xD83C), u'b'}), "a\xEF\xBF\xBD" "b");
  // A low surrogate with nothing before it, then a high one at the very end, where there is no
  // next unit to read.
  EXPECT_EQ(JniJava::utf16ToUtf8(std::u16string{char16_t(0xDF63)}), "\xEF\xBF\xBD");
  EXPECT_EQ(JniJava::utf16ToUtf8(std::u16string{char16_t(0xD83C)}), "\xEF\xBF\xBD");
}

}  // namespace

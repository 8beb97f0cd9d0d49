/*
 * Checks JSON parsing under a nesting limit. One test pins how depth is counted; the others parse
 * text and examine the result, the error message and the document, which must be null after a
 * failure and usable again for the next parse.
 */
#include "kvt/io/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DepthCase {
  const char* text;
  int depth;
};

TEST(Json, DepthCountsNestingOutsideStrings) {
  const DepthCase cases[] = {
      {"1", 0},
      {"[]", 1},
      {"{\"a\":[1,{\"b\":[]}]}", 4},
      {"[\"[[[[\"]", 1},          // brackets inside a string
      {"[\"\\\"[[[\"]", 1},       // an escaped quote does not end the string
      {"[\"\\\\\",[[]]]", 3},     // an escaped backslash does
      {"]]]][", 1},               // stray closers do not go below zero
  };
  for (const DepthCase& c : cases) EXPECT_EQ(kvt::jsonDepth(c.text, 100), c.depth) << c.text;
}

TEST(Json, AMillionOpeningBracketsAreRefusedWithoutRecursion) {
  // The limit is 64, so the refusal must come from counting brackets, not from descending a
  // million levels.
  const std::string deep(1000000, '[');
  rapidjson::Document doc;
  std::string error;
  EXPECT_FALSE(kvt::parseJson(doc, deep, 64, &error));
  EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
  EXPECT_TRUE(doc.IsNull());
}

TEST(Json, NestingUpToTheLimitParses) {
  std::string text = std::string(64, '[') + std::string(64, ']');
  rapidjson::Document doc;
  EXPECT_TRUE(kvt::parseJson(doc, text, 64));
  EXPECT_TRUE(doc.IsArray());
  // One more pair makes 65 levels, the first depth refused.
  text = "[" + text + "]";
  EXPECT_FALSE(kvt::parseJson(doc, text, 64));
}

TEST(Json, MalformedTextIsAnErrorWithItsOffset) {
  rapidjson::Document doc;
  std::string error;
  EXPECT_FALSE(kvt::parseJson(doc, "{\"apps\": [1, 2,", 64, &error));
  EXPECT_NE(error.find("offset"), std::string::npos) << error;
  EXPECT_TRUE(doc.IsNull());
  EXPECT_TRUE(kvt::parseJson(doc, "{\"apps\": []}", 64));
  EXPECT_TRUE(doc.IsObject());
}

}  // namespace

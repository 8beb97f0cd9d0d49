/*
 * Checks text labels of two kinds, system font and bitmap font file: the string they keep, the box
 * they measure and the pixels they draw. Measuring tests read the size straight after creation or
 * a setter, with no scene and no frame in between. Drawing tests pass the label to renderAlone,
 * which places it in a scene of its own, and then examine the frame through inkBox and at. Since
 * renderAlone sets the anchor and position itself, pixel checks have to count from its margin of
 * 20.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render_support.h"
#include "kvt/base/Log.h"
#include "kvt/render/Label.h"
#include "kvt/render/Renderer.h"
#include "kvt/scene/Scene.h"

using namespace kvt;
using namespace kvt::test;

namespace {

// Too long for one line at the widths of 300 and 250 used below, so it has to wrap there.
const char* const kLong = "The quick brown fox jumps over the lazy dog while the sushi chef watches";

// Renders `label` alone, placed with its bottom-left corner at (20, 20) of a
// window with room around it.
Image* renderAlone(Label* label, int w = 400, int h = 200) {
  // The label becomes a child of a new scene, so a test passes a given label through here once.
  Scene* scene = Scene::create();
  label->setAnchorPoint(Vec2(0, 0));
  label->setPosition(20, 20);
  scene->addChild(label);
  // The window must hold the margin of 20 plus the label's box, or ink would be cut off and
  // measured too small.
  return Renderer::render(scene, Size(static_cast<float>(w), static_cast<float>(h)));
}

}  // namespace

using LabelTest = RenderTest;

TEST_F(LabelTest, GetStringReturnsExactlyWhatWasSet) {
  // The text must come back byte for byte, bad UTF-8 included. The last string is given its length
  // of 10 because it would otherwise end at the zero byte.
  const std::string cases[] = {"", "102.5", "0", "金币: 120", "line one\nline two", "  spaced  ",
                               std::string("bad \xff\xfe bytes"), std::string("nul\0inside", 10)};
  for (const std::string& text : cases) {
    // Both labels start with other text, so setting the empty string is a real change and a setter
    // that ignored it would be noticed.
    Label* system = Label::createWithSystemFont("x", "Arial", 20);
    Label* bitmap = Label::createWithBMFont("fonts/num.fnt", "x");
    LogCapture logs;
    system->setString(text);
    bitmap->setString(text);
    EXPECT_EQ(system->getString(), text);
    EXPECT_EQ(bitmap->getString(), text);
  }
}

TEST_F(LabelTest, BadUtf8IsLoggedAndStillDraws) {
  LogCapture logs;
  // The byte c3 opens a two-byte sequence, but 28 is a plain bracket and cannot continue it. The
  // capture stands above this line because the text is already checked on creation.
  Label* label = Label::createWithSystemFont(std::string("ok \xc3\x28 ok"), "Arial", 20);
  EXPECT_TRUE(logs.contains("not UTF-8"));
  EXPECT_GT(label->getContentSize().width, 0);
  EXPECT_FALSE(inkBox(renderAlone(label)).empty());
}

TEST_F(LabelTest, TheTwoKindsKeepTheirSettings) {
  Label* system = Label::createWithSystemFont("Hi", "Arial", 25);
  EXPECT_EQ(system->getKind(), Label::Kind::SystemFont);
  EXPECT_EQ(system->getSystemFontName(), "Arial");
  EXPECT_EQ(system->getSystemFontSize(), 25);
  Label* bitmap = Label::createWithBMFont("fonts/jinbi.fnt", "Hi");
  EXPECT_EQ(bitmap->getKind(), Label::Kind::BMFont);
  EXPECT_EQ(bitmap->getBMFontFilePath(), "fonts/jinbi.fnt");
  EXPECT_EQ(bitmap->getBMFontSize(), Label::kDefaultBMFontSize);
  // Same text, bigger and bold: both dimensions grow.
  EXPECT_GT(bitmap->getContentSize().height, system->getContentSize().height);
  EXPECT_GT(bitmap->getContentSize().width, system->getContentSize().width);
  // A copy, so it keeps the old size while the label is measured anew.
  const Size before = bitmap->getContentSize();
  // The new size must show in the box at once, without a frame being drawn.
  bitmap->setBMFontSize(16);
  EXPECT_LT(bitmap->getContentSize().width, before.width);
}

TEST_F(LabelTest, InkLiesInsideTheBoxAndTakesTheTextColour) {
  Label* label = Label::createWithSystemFont("Sushi Bar 寿司 gjpqy", "Arial", 30);
  label->setTextColor(Color4B{255, 0, 0, 255});
  Image* frame = renderAlone(label);
  const Box ink = inkBox(frame);
  ASSERT_FALSE(ink.empty());
  const Size box = label->getContentSize();
  EXPECT_GE(ink.x0, 20);
  EXPECT_GE(ink.y0, 20) << "descenders stay above the box's bottom";
  // x1 and y1 lie one past the last inked pixel, as the loops below use them, so ink may reach the
  // box's edge exactly.
  EXPECT_LE(ink.x1, 20 + static_cast<int>(box.width));
  EXPECT_LE(ink.y1, 20 + static_cast<int>(box.height));
  EXPECT_GT(ink.width(), box.width * 0.8f) << "the box is not far wider than the text";
  EXPECT_GT(ink.height(), box.height * 0.6f);
  // Ink is red: no green or blue anywhere.
  int red = 0;
  for (int y = ink.y0; y < ink.y1; ++y)
    for (int x = ink.x0; x < ink.x1; ++x) {
      const Color4B p = at(frame, x, y);
      // The 1 leaves room for rounding in the blend.
      EXPECT_LE(std::max(p.g, p.b), 1);
      // Counts the solid parts of the strokes; smoothed edges are darker and prove less.
      if (p.r > 200) ++red;
    }
  EXPECT_GT(red, 50);
}

TEST_F(LabelTest, NodeColourAndOpacityApplyToTheText) {
  Label* label = Label::createWithSystemFont("MMMM", "Arial", 40);
  // The node's colour multiplies the text's: white times green leaves no red, and opacity 128
  // brings the green from 255 down to 128 over black.
  label->setColor(Color3B{0, 255, 0});  // white text, green node: green
  label->setOpacity(128);
  Image* frame = renderAlone(label);
  int brightest = 0;
  for (int y = 0; y < frame->getHeight(); ++y)
    for (int x = 0; x < frame->getWidth(); ++x) {
      const Color4B p = at(frame, x, y);
      EXPECT_EQ(p.r, 0);
      // The brightest pixel is the one to compare, since the edges of the strokes are only partly
      // covered and so fainter.
      brightest = std::max<int>(brightest, p.g);
    }
  EXPECT_NEAR(brightest, 128, 2);
}

TEST_F(LabelTest, ChineseTextDrawsGlyphsFromTheFallbackFont) {
  Label* label = Label::createWithSystemFont("欢迎光临", "Arial", 40);
  // Full-width glyphs are one em each; the hex boxes of missing glyphs are not.
  EXPECT_NEAR(label->getTextSize().width, 160, 1);
  const Box ink = inkBox(renderAlone(label));
  ASSERT_FALSE(ink.empty());
  // Less than the measured 4 x 40 = 160, because glyphs leave some blank space at the sides of
  // their squares.
  EXPECT_GT(ink.width(), 140);
}

TEST_F(LabelTest, WrappingGrowsTheHeightDeterministically) {
  Label* oneLine = Label::createWithSystemFont(kLong, "Arial", 25);
  EXPECT_EQ(oneLine->getLineCount(), 1);
  // A height of 0 leaves the height to the text, while the width is fixed.
  Label* wrapped = Label::createWithSystemFont(kLong, "Arial", 25, Size(300, 0));
  EXPECT_GT(wrapped->getLineCount(), 1);
  EXPECT_EQ(wrapped->getContentSize().width, 300) << "the set width is the box's";
  // Just under 2, so that two lines suffice even if they are set slightly closer than two single
  // ones.
  EXPECT_GT(wrapped->getContentSize().height, oneLine->getContentSize().height * 1.9f);
  EXPECT_LE(wrapped->getTextSize().width, 300);

  // The same layout measures the same, wherever and however often it is made.
  Label* again = Label::createWithSystemFont("other", "Arial", 25, Size(300, 0));
  // Reaches the same text by another way: a layout left over from "other" would measure
  // differently.
  again->setString(kLong);
  EXPECT_EQ(again->getContentSize(), wrapped->getContentSize());
  EXPECT_EQ(again->getTextSize(), wrapped->getTextSize());

  // A fixed line height makes the height exact: lines x line height.
  wrapped->setLineHeight(35);
  // An exact comparison is sound here, as 35 times a small whole number has no rounding in a
  // float.
  EXPECT_EQ(wrapped->getContentSize().height, 35.0f * wrapped->getLineCount());

  // Later dimensions (w x (h + 50)) are taken as they are.
  const float h = wrapped->getContentSize().height;
  wrapped->setDimensions(300, h + 50);
  EXPECT_EQ(wrapped->getContentSize(), Size(300, h + 50));
}

TEST_F(LabelTest, MaxLineWidthWrapsAndTheBoxHugsTheText) {
  Label* label = Label::createWithBMFont("fonts/num.fnt", kLong);
  const Size unwrapped = label->getContentSize();
  // Only an upper limit, unlike the fixed width of setDimensions: the box may end up narrower than
  // 250.
  label->setMaxLineWidth(250);
  EXPECT_GT(label->getContentSize().height, unwrapped.height);
  EXPECT_LE(label->getContentSize().width, 250);
}

TEST_F(LabelTest, AlignmentPlacesTheInk) {
  struct Case {
    TextHAlignment h;
    TextVAlignment v;
    float expectX, expectY;  // ink centre as a fraction of the box
  } cases[] = {
      {TextHAlignment::LEFT, TextVAlignment::TOP, 0.1f, 0.8f},
      {TextHAlignment::CENTER, TextVAlignment::CENTER, 0.5f, 0.5f},
      {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 0.9f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.h));
    Label* label = Label::createWithSystemFont("IIII", "Arial", 20, Size(300, 150), c.h, c.v);
    const Box ink = inkBox(renderAlone(label, 400, 200));
    ASSERT_FALSE(ink.empty());
    // Takes off the margin of 20 and divides by the box: ink from x 40 to 60 has its centre at 50,
    // and (50 - 20) / 300 = 0.1. Rows count upwards, so TOP is expected at 0.8 and BOTTOM at 0.2.
    const float cx = ((ink.x0 + ink.x1) / 2.0f - 20) / 300, cy = ((ink.y0 + ink.y1) / 2.0f - 20) / 150;
    EXPECT_NEAR(cx, c.expectX, 0.1f);
    EXPECT_NEAR(cy, c.expectY, 0.15f);
  }
}

TEST_F(LabelTest, EmptyTextMeasuresNothingAndDrawsNothing) {
  Label* label = Label::createWithSystemFont("", "Arial", 25);
  EXPECT_EQ(label->getContentSize(), Size(0, 0));
  // A width set by the caller stands even without text, while the free height stays 0.
  label->setDimensions(640, 0);
  EXPECT_EQ(label->getContentSize(), Size(640, 0));
  // 700 is wide enough for the margin and the 640 box, so stray ink anywhere along it would be
  // seen.
  EXPECT_TRUE(inkBox(renderAlone(label, 700, 100)).empty());
}

#pragma once
// A text node, laid out by Pango.
//
// Two kinds:
//  - system font (createWithSystemFont): the font name is kept
//    (getSystemFontName) but every name is set in DejaVu Sans, so sizes
//    measure the same on every machine; the size is in pixels.
//  - bitmap font (createWithBMFont): we ship no bitmap fonts, so the .fnt
//    name is only kept (getBMFontFilePath, never opened) and the text is set
//    in DejaVu Sans Bold at getBMFontSize() pixels (32 unless set).
// Characters DejaVu lacks (Chinese, Japanese...) come from the font Pango
// falls back to (WenQuanYi Micro Hei on our machines), so they draw as glyphs.
//
// Metrics are deterministic: a fixed 72 dpi font map, no hinting, unrounded
// glyph positions. The content size is the measured text size, rounded up to
// whole pixels, except that a dimension set to more than 0 replaces the
// measured one (setDimensions(640, 0): 640 wide, as tall as the wrapped
// text). The wrap width is the dimensions' width when set, else the max line
// width when set, else none (only explicit line breaks). Empty text measures
// 0 x 0 (or the dimensions).
//
// getString returns exactly the bytes given to setString. Bytes that are not
// UTF-8 are drawn as replacement characters (logged once per string).
//
// The anchor starts at (0.5, 0.5).
//
// Drawing: the text colour times the node's colour, faded by the displayed
// opacity; lines are aligned horizontally inside the content width and the
// block vertically inside the content height.
#include <string>

#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"
#include "kvt/scene/Node.h"

namespace kvt {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
 public:
  enum class Kind { SystemFont, BMFont };

  static constexpr float kDefaultSystemFontSize = 12;
  static constexpr float kDefaultBMFontSize = 32;

  // An empty system-font label.
  static Label* create();
  static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                     const Size& dimensions = Size(0, 0),
                                     TextHAlignment hAlign = TextHAlignment::LEFT,
                                     TextVAlignment vAlign = TextVAlignment::TOP);
  static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                 TextHAlignment hAlign = TextHAlignment::LEFT, float maxLineWidth = 0);

  ~Label() override;

  Kind getKind() const { return _kind; }

  void setString(const std::string& text);
  const std::string& getString() const { return _text; }

  void setSystemFontName(const std::string& name) { _fontName = name; }
  const std::string& getSystemFontName() const { return _fontName; }
  // Pixels; values of 0 or below are taken as the default, sizes past 1024
  // as 1024.
  void setSystemFontSize(float size);
  float getSystemFontSize() const { return _fontSize; }

  // Only kept: see the header comment.
  void setBMFontFilePath(const std::string& fntFile) { _bmFile = fntFile; }
  const std::string& getBMFontFilePath() const { return _bmFile; }
  void setBMFontSize(float size);
  float getBMFontSize() const { return _bmFontSize; }

  void setTextColor(const Color4B& color) { _textColor = color; }
  const Color4B& getTextColor() const { return _textColor; }

  // Distance from one line's top to the next one's, in pixels; 0 (the
  // default) is the font's own line height.
  void setLineHeight(float height);
  float getLineHeight() const { return _lineHeight; }

  // System-font labels only; bitmap-font labels are always bold.
  void setBold(bool bold);
  bool isBold() const { return _bold; }

  void setDimensions(float width, float height);
  Size getDimensions() const { return _dimensions; }
  void setWidth(float width) { setDimensions(width, _dimensions.height); }
  void setHeight(float height) { setDimensions(_dimensions.width, height); }
  void setMaxLineWidth(float width);
  float getMaxLineWidth() const { return _maxLineWidth; }

  void setHorizontalAlignment(TextHAlignment a);
  TextHAlignment getHorizontalAlignment() const { return _hAlign; }
  void setVerticalAlignment(TextVAlignment a) { _vAlign = a; }
  TextVAlignment getVerticalAlignment() const { return _vAlign; }
  void setAlignment(TextHAlignment h, TextVAlignment v) { setHorizontalAlignment(h); setVerticalAlignment(v); }

  // The laid-out text's own size (unrounded), whatever the dimensions.
  Size getTextSize() const { return _textSize; }
  int getLineCount() const { return _lineCount; }

  void draw(DrawContext& ctx) override;

 protected:
  Label();

 private:
  struct Layout;
  void relayout();
  float currentFontSize() const { return _kind == Kind::BMFont ? _bmFontSize : _fontSize; }

  Kind _kind = Kind::SystemFont;
  std::string _text;
  std::string _fontName;
  float _fontSize = kDefaultSystemFontSize;
  std::string _bmFile;
  float _bmFontSize = kDefaultBMFontSize;
  Color4B _textColor;
  float _lineHeight = 0;
  bool _bold = false;
  Size _dimensions;
  float _maxLineWidth = 0;
  TextHAlignment _hAlign = TextHAlignment::LEFT;
  TextVAlignment _vAlign = TextVAlignment::TOP;

  Layout* _layout = nullptr;
  Size _textSize;
  float _textX = 0, _textY = 0;  // logical origin of the laid-out text
  int _lineCount = 0;
};

}  // namespace kvt

/*
 * Lays text out with Pango and paints it with cairo inside the node's content box. The setters
 * store their value and call relayout, which pushes all properties into the label's one
 * PangoLayout, measures it and sets the content size; draw then only places and paints the result.
 * Code that changes a field relayout reads must call it afterwards, or the old text stays on
 * screen. The create functions fill the fields directly so that layout runs once.
 */
#include "kvt/render/Label.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "TextLayout.h"
#include "kvt/base/Log.h"
#include "kvt/render/DrawContext.h"

namespace kvt {

struct Label::Layout {
  PangoLayout* pango = nullptr;
};

namespace {

PangoAlignment toPango(TextHAlignment a) {
  switch (a) {
    case TextHAlignment::CENTER: return PANGO_ALIGN_CENTER;
    case TextHAlignment::RIGHT: return PANGO_ALIGN_RIGHT;
    case TextHAlignment::LEFT: break;
  }
  return PANGO_ALIGN_LEFT;
}

// Beyond these Pango would spend its time (and memory) on glyphs no screen
// can show; bad numbers from a file must not get there.
constexpr float kMaxFontSize = 1024;
constexpr float kMaxLength = 65536;

// NaN fails the first test and infinity the second, so both give the fallback, as do zero and
// negative sizes. A size of 5000 becomes 1024.
float validSize(float size, float fallback) {
  return size > 0 && std::isfinite(size) ? std::min(size, kMaxFontSize) : fallback;
}
// Zero stands for "not set", and relayout then falls back on the measured text.
float validLength(float v) { return v > 0 && std::isfinite(v) ? std::min(v, kMaxLength) : 0; }

}  // namespace

Label::Label() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _layout = new Layout();
  _layout->pango = pango_layout_new(textContext());
  // Breaks between words where possible and inside a word only when it is too long for a line.
  pango_layout_set_wrap(_layout->pango, PANGO_WRAP_WORD_CHAR);
}

Label::~Label() {
  g_object_unref(_layout->pango);
  delete _layout;
}

Label* Label::create() {
  auto* l = new Label();
  l->relayout();
  l->autorelease();
  return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
  auto* l = new Label();
  l->_kind = Kind::SystemFont;
  l->_text = text;
  l->_fontName = fontName;
  l->_fontSize = validSize(fontSize, kDefaultSystemFontSize);
  l->_dimensions = Size(validLength(dimensions.width), validLength(dimensions.height));
  l->_hAlign = hAlign;
  l->_vAlign = vAlign;
  l->relayout();
  l->autorelease();
  return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               float maxLineWidth) {
  auto* l = new Label();
  l->_kind = Kind::BMFont;
  l->_bmFile = fntFile;
  l->_text = text;
  l->_hAlign = hAlign;
  l->_maxLineWidth = validLength(maxLineWidth);
  l->relayout();
  l->autorelease();
  return l;
}

void Label::setString(const std::string& text) {
  if (text == _text) return;
  _text = text;
  relayout();
}

void Label::setSystemFontSize(float size) {
  _fontSize = validSize(size, kDefaultSystemFontSize);
  relayout();
}

void Label::setBMFontSize(float size) {
  _bmFontSize = validSize(size, kDefaultBMFontSize);
  relayout();
}

void Label::setLineHeight(float height) {
  _lineHeight = validLength(height);
  relayout();
}

void Label::setBold(bool bold) {
  _bold = bold;
  relayout();
}

void Label::setDimensions(float width, float height) {
  _dimensions = Size(validLength(width), validLength(height));
  relayout();
}

void Label::setMaxLineWidth(float width) {
  _maxLineWidth = validLength(width);
  relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
  _hAlign = a;
  relayout();
}

void Label::relayout() {
  PangoLayout* layout = _layout->pango;
  // Pango needs valid UTF-8. With an explicit length this check also fails on embedded null bytes,
  // so such text takes the repair path too.
  if (g_utf8_validate(_text.data(), static_cast<gssize>(_text.size()), nullptr)) {
    pango_layout_set_text(layout, _text.data(), static_cast<int>(_text.size()));
  } else {
    log("Label: text is not UTF-8, drawn with replacement characters: \"%s\"", _text.c_str());
    gchar* valid = g_utf8_make_valid(_text.data(), static_cast<gssize>(_text.size()));
    // The repaired copy can differ in length from _text but ends with a null byte, hence -1. Pango
    // keeps its own copy, so this one can be freed at once.
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
  }

  PangoFontDescription* font = newTextFont(_kind == Kind::BMFont || _bold, currentFontSize());
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);

  PangoAttrList* attrs = pango_attr_list_new();
  if (_lineHeight > 0)
    pango_attr_list_insert(attrs, pango_attr_line_height_new_absolute(static_cast<int>(std::lround(_lineHeight * PANGO_SCALE))));
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);

  const float wrap = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
  // Pango measures in units of 1/1024, so a width of 100 is passed as 102400; -1 turns wrapping
  // off. A fixed box width takes precedence over _maxLineWidth.
  pango_layout_set_width(layout, wrap > 0 ? static_cast<int>(std::lround(wrap * PANGO_SCALE)) : -1);
  pango_layout_set_alignment(layout, toPango(_hAlign));

  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // Pango reports one line with a real height even for empty text, so that case is set to zero by
  // hand.
  _lineCount = _text.empty() ? 0 : pango_layout_get_line_count(layout);
  if (_text.empty()) {
    _textSize = Size();
    _textX = _textY = 0;
  } else {
    _textSize = Size(static_cast<float>(logical.width) / PANGO_SCALE, static_cast<float>(logical.height) / PANGO_SCALE);
    _textX = static_cast<float>(logical.x) / PANGO_SCALE;
    _textY = static_cast<float>(logical.y) / PANGO_SCALE;
  }
  // Each side not fixed by _dimensions is rounded up, so text 41.3 wide gets a box of 42 and is
  // not cut short.
  setContentSize(Size(_dimensions.width > 0 ? _dimensions.width : std::ceil(_textSize.width),
                      _dimensions.height > 0 ? _dimensions.height : std::ceil(_textSize.height)));
}

void Label::draw(DrawContext& ctx) {
  if (_text.empty() || ctx.isDegenerate()) return;
  const Color3B& tint = getColor();
  const float alpha = _textColor.a / 255.0f * ctx.getOpacity();
  if (alpha <= 0) return;
  const Size& box = getContentSize();

  // With a wrap width Pango aligns inside it and that is the box; without,
  // lines align against the widest one and the block starts at the box's left.
  const float x = _dimensions.width > 0 ? 0 : -_textX;
  float y = -_textY;
  // In a box 100 high, text 40 high moves down by 30 for CENTER and 60 for BOTTOM. Text taller
  // than the box gives a negative offset, so centred text sticks out equally at both ends.
  switch (_vAlign) {
    case TextVAlignment::TOP: break;
    case TextVAlignment::CENTER: y += (box.height - _textSize.height) / 2; break;
    case TextVAlignment::BOTTOM: y += box.height - _textSize.height; break;
  }

  cairo_t* cr = ctx.getCairo();
  ctx.save();
  // Pango's y grows downwards, so the space is switched before the position is set. The
  // surrounding save and restore keep this from reaching whatever is drawn next.
  ctx.useTopDownSpace(box.height);
  // Text colour and node tint multiply per channel: 255 with a tint of 51 gives 0.2.
  cairo_set_source_rgba(cr, _textColor.r / 255.0 * tint.r / 255.0, _textColor.g / 255.0 * tint.g / 255.0,
                        _textColor.b / 255.0 * tint.b / 255.0, alpha);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, _layout->pango);
  ctx.restore();
}

}  // namespace kvt

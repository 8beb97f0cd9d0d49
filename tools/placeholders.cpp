// Draws the content pack's placeholder images from the image manifest.
//
//   kvt_placeholders <images.json> <output folder>
//
// Every entry becomes a PNG at <output folder>/<path>: filled with its colour,
// a 2-pixel border in a darker shade, and its name centred on it. The manifest
// format is described in tools/README.md. Any error in the manifest stops the
// run before a file is written, and the exit status is non-zero.
#include <cairo.h>
#include <pango/pangocairo.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSide = 4096;
// A manifest is an array of objects whose "size" is an array: three levels.
// Anything deeper is not a manifest, and refusing it while reading keeps the
// cost of a hostile file bounded.
constexpr int kMaxDepth = 4;
constexpr int kBorder = 2;
// Keeps the text off the border, with a pixel of fill between them.
constexpr int kTextMargin = kBorder + 2;

struct Entry {
  std::string path;
  int width = 0;
  int height = 0;
  int r = 0, g = 0, b = 0;
  int alpha = 255;
  bool circle = false;
  bool dish = false;
  std::string text;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts exactly "#" and six hex digits in either case: "#ff8000" gives 255, 128, 0. The entry is
// written only after all six digits have passed.
bool parseColour(const std::string& s, Entry& e) {
  if (s.size() != 7 || s[0] != '#') return false;
  int v[6];
  for (int i = 0; i < 6; ++i)
    if ((v[i] = hexDigit(s[static_cast<size_t>(i) + 1])) < 0) return false;
  e.r = v[0] * 16 + v[1];
  e.g = v[2] * 16 + v[3];
  e.b = v[4] * 16 + v[5];
  return true;
}

// A path that stays inside the output folder and names a PNG.
bool safePath(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  // At least five characters means something must precede ".png"; the length test also has to come
  // first, so that size() - 4 cannot wrap around.
  if (p.size() < 5 || p.compare(p.size() - 4, 4, ".png") != 0) return false;
  // Compares whole path parts, so "a/../b.png" is refused while "a..b.png" is accepted.
  for (const auto& part : fs::path(p))
    if (part == ".." || part == ".") return false;
  return true;
}

bool parseEntry(const rapidjson::Value& v, Entry& e, std::string& error) {
  if (!v.IsObject()) {
    error = "an entry must be an object";
    return false;
  }
  static const std::set<std::string> known = {"path", "size", "color", "alpha", "shape", "text"};
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
    if (!known.count(it->name.GetString())) {
      error = std::string("unknown key \"") + it->name.GetString() + "\"";
      return false;
    }
  if (!v.HasMember("path") || !v["path"].IsString() || !safePath(v["path"].GetString())) {
    error = "\"path\" must be a relative path ending in .png, without . or .. parts";
    return false;
  }
  e.path = v["path"].GetString();
  const auto size = v.FindMember("size");
  if (size == v.MemberEnd() || !size->value.IsArray() || size->value.Size() != 2 ||
      !size->value[0].IsInt() || !size->value[1].IsInt()) {
    error = "\"size\" must be [width, height]";
    return false;
  }
  e.width = size->value[0].GetInt();
  e.height = size->value[1].GetInt();
  if (e.width < 1 || e.height < 1 || e.width > kMaxSide || e.height > kMaxSide) {
    error = "\"size\" must be within 1.." + std::to_string(kMaxSide);
    return false;
  }
  const auto colour = v.FindMember("color");
  if (colour == v.MemberEnd() || !colour->value.IsString() ||
      !parseColour(colour->value.GetString(), e)) {
    error = "\"color\" must be \"#rrggbb\"";
    return false;
  }
  if (const auto alpha = v.FindMember("alpha"); alpha != v.MemberEnd()) {
    if (!alpha->value.IsInt() || alpha->value.GetInt() < 0 || alpha->value.GetInt() > 255) {
      error = "\"alpha\" must be an integer 0..255";
      return false;
    }
    e.alpha = alpha->value.GetInt();
  }
  if (const auto shape = v.FindMember("shape"); shape != v.MemberEnd()) {
    const std::string s = shape->value.IsString() ? shape->value.GetString() : "";
    if (s != "rect" && s != "circle" && s != "dish") {
      error = "\"shape\" must be \"rect\", \"circle\" or \"dish\"";
      return false;
    }
    e.circle = s == "circle";
    e.dish = s == "dish";
  }
  e.text = fs::path(e.path).stem().string();
  if (const auto text = v.FindMember("text"); text != v.MemberEnd()) {
    if (!text->value.IsString()) {
      error = "\"text\" must be a string";
      return false;
    }
    e.text = text->value.GetString();
  }
  return true;
}

// Forwards the reader's events to the document, refusing to open a level
// deeper than kMaxDepth.
struct DepthLimit {
  rapidjson::Document& doc;
  int depth = 0;
  bool tooDeep = false;

  bool open() {
    if (++depth <= kMaxDepth) return true;
    tooDeep = true;
    return false;
  }
  bool Null() { return doc.Null(); }
  bool Bool(bool b) { return doc.Bool(b); }
  bool Int(int i) { return doc.Int(i); }
  bool Uint(unsigned u) { return doc.Uint(u); }
  bool Int64(int64_t i) { return doc.Int64(i); }
  bool Uint64(uint64_t u) { return doc.Uint64(u); }
  bool Double(double d) { return doc.Double(d); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
  bool StartObject() { return open() && doc.StartObject(); }
  bool EndObject(rapidjson::SizeType n) { --depth; return doc.EndObject(n); }
  bool StartArray() { return open() && doc.StartArray(); }
  bool EndArray(rapidjson::SizeType n) { --depth; return doc.EndArray(n); }
};

// The iterative reader keeps its own stack on the heap, so no nesting can
// exhaust the call stack; the depth limit stops it early.
struct ManifestReader {
  const std::string& json;
  rapidjson::ParseResult result;
  bool tooDeep = false;

  bool operator()(rapidjson::Document& doc) {
    DepthLimit limit{doc};
    rapidjson::StringStream in(json.c_str());
    rapidjson::Reader reader;
    result = reader.Parse<rapidjson::kParseIterativeFlag>(in, limit);
    tooDeep = limit.tooDeep;
    return !result.IsError();
  }
};

bool parseManifest(const std::string& json, std::vector<Entry>& entries, std::string& error) {
  // The reader stops at a NUL byte; whatever followed would go unread.
  if (json.find('\0') != std::string::npos) {
    error = "the manifest holds a NUL byte";
    return false;
  }
  rapidjson::Document doc;
  ManifestReader read{json, {}, false};
  doc.Populate(read);
  if (read.tooDeep) {
    error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  if (read.result.IsError()) {
    error = "offset " + std::to_string(read.result.Offset()) + ": " +
            rapidjson::GetParseError_En(read.result.Code());
    return false;
  }
  if (!doc.IsArray()) {
    error = "the manifest must be an array of entries";
    return false;
  }
  std::set<std::string> seen;
  for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
    Entry e;
    std::string why;
    if (!parseEntry(doc[i], e, why)) {
      error = "entry " + std::to_string(i) + ": " + why;
      return false;
    }
    if (!seen.insert(e.path).second) {
      error = "entry " + std::to_string(i) + ": \"" + e.path + "\" is listed twice";
      return false;
    }
    entries.push_back(std::move(e));
  }
  return true;
}

// Adds the outline, shrunk by inset on every side: a 100 x 60 entry with inset 2 gives a 96 x 56
// rectangle at (2, 2). A circle becomes an ellipse when the sides differ.
void shapePath(cairo_t* cr, const Entry& e, double inset) {
  const double w = e.width - 2 * inset, h = e.height - 2 * inset;
  if (!e.circle) {
    cairo_rectangle(cr, inset, inset, w, h);
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, e.width / 2.0, e.height / 2.0);
  cairo_scale(cr, w / 2.0, h / 2.0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * G_PI);
  cairo_restore(cr);
}

void drawText(cairo_t* cr, const Entry& e) {
  const int boxW = e.width - 2 * kTextMargin, boxH = e.height - 2 * kTextMargin;
  // With a margin of 4 on each side, an image less than 12 pixels wide or high gets no label.
  if (e.text.empty() || boxW < 4 || boxH < 4) return;

  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Unhinted metrics: the same text fits the same way on every machine.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  pango_layout_set_text(layout, e.text.c_str(), -1);

  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
  // The text is measured once at size 100 and the result scaled. If it measures 300 x 117 in a 200
  // x 80 image, the ratios are 192/300, 72/117 and 40/117; the smallest, 0.34, gives size 34.
  const double probe = 100;
  pango_font_description_set_absolute_size(font, probe * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // As large as fits the box, and no taller than half the image.
  const double scale = std::min({boxW / static_cast<double>(std::max(logical.width, 1)),
                                 boxH / static_cast<double>(std::max(logical.height, 1)),
                                 0.5 * e.height / std::max(logical.height, 1)});
  const double size = std::floor(probe * scale);
  // Below size 4 the label is left out, but the font and layout are still released below.
  if (size >= 4) {
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // Measured again, because centring needs the extents at the final size.
    pango_layout_get_pixel_extents(layout, &ink, &logical);

    // Weighted brightness picks black or white text for contrast: yellow (255, 255, 0) gives about
    // 226 and black text, pure blue about 29 and white text.
    const double lum = 0.299 * e.r + 0.587 * e.g + 0.114 * e.b;
    const double shade = lum > 140 ? 0.0 : 1.0;
    cairo_save(cr);
    // Clips to the text box, so ink that runs beyond the measured extents cannot touch the border.
    cairo_rectangle(cr, kTextMargin, kTextMargin, boxW, boxH);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, shade, shade, shade, e.alpha / 255.0);
    cairo_move_to(cr, (e.width - logical.width) / 2.0 - logical.x,
                  (e.height - logical.height) / 2.0 - logical.y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
}

PangoLayout* boldLayout(cairo_t* cr, const std::string& text, double size) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  pango_layout_set_text(layout, text.c_str(), -1);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Condensed Bold");
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  return layout;
}

// One line of bold text, as large as fits w x h, centred on (cx, cy), in
// `ink` with a contrasting outline so it reads on any colour behind it.
void outlinedLine(cairo_t* cr, const std::string& text, double cx, double cy, double w, double h, double ink,
                  double alpha) {
  if (text.empty() || w < 4 || h < 4) return;
  const double probe = 100;
  PangoLayout* layout = boldLayout(cr, text, probe);
  PangoRectangle inkBox, logical;
  pango_layout_get_pixel_extents(layout, &inkBox, &logical);
  g_object_unref(layout);
  const double size = std::floor(probe * std::min(w / std::max(inkBox.width, 1), h / std::max(inkBox.height, 1)));
  if (size < 4) return;
  layout = boldLayout(cr, text, size);
  pango_layout_get_pixel_extents(layout, &inkBox, &logical);
  cairo_move_to(cr, cx - inkBox.width / 2.0 - inkBox.x, cy - inkBox.height / 2.0 - inkBox.y);
  pango_cairo_layout_path(cr, layout);
  cairo_set_source_rgba(cr, 1 - ink, 1 - ink, 1 - ink, alpha);
  cairo_set_line_width(cr, std::max(1.5, size / 8));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, ink, ink, ink, alpha);
  cairo_fill(cr);
  g_object_unref(layout);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
}

// A dish: a white plate across the bottom, the piece in the entry's colour
// on it, and the text in two bold lines, the name on top and, when the text
// ends in a number, that number (the tier) large below it: a dish is told
// from its neighbours by its tier, even shrunk to half size in an order
// bubble. Outside the plate and the piece the image is transparent.
void drawDish(cairo_t* cr, const Entry& e) {
  const double w = e.width, h = e.height, a = e.alpha / 255.0;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h * 0.78);
  cairo_scale(cr, w / 2 - 1, h * 0.22 - 1);
  cairo_arc(cr, 0, 0, 1, 0, 2 * G_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 0.97, 0.97, 0.95, a);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, a);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);

  roundedRect(cr, w * 0.08, h * 0.04, w * 0.84, h * 0.78, std::min(w, h) * 0.12);
  cairo_set_source_rgba(cr, e.r / 255.0, e.g / 255.0, e.b / 255.0, a);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, e.r * 0.6 / 255.0, e.g * 0.6 / 255.0, e.b * 0.6 / 255.0, a);
  cairo_set_line_width(cr, kBorder);
  cairo_stroke(cr);

  std::string name = e.text, tier;
  if (const size_t space = e.text.rfind(' '); space != std::string::npos &&
      e.text.find_first_not_of("0123456789", space + 1) == std::string::npos && space + 1 < e.text.size()) {
    name = e.text.substr(0, space);
    tier = e.text.substr(space + 1);
  }
  const double lum = 0.299 * e.r + 0.587 * e.g + 0.114 * e.b;
  const double ink = lum > 140 ? 0.0 : 1.0;
  const double textW = w * 0.80;
  if (tier.empty()) {
    outlinedLine(cr, name, w / 2, h * 0.43, textW, h * 0.44, ink, a);
  } else {
    outlinedLine(cr, name, w / 2, h * 0.25, textW, h * 0.34, ink, a);
    outlinedLine(cr, tier, w / 2, h * 0.63, textW, h * 0.38, ink, a);
  }
}

bool render(const Entry& e, const fs::path& outDir, std::string& error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
  cairo_t* cr = cairo_create(surface);
  const double a = e.alpha / 255.0;
  if (e.dish) {
    drawDish(cr, e);
  } else {
    // SOURCE: the border replaces the fill instead of blending over it, so a
    // translucent image has one alpha everywhere.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, e.r * 0.6 / 255.0, e.g * 0.6 / 255.0, e.b * 0.6 / 255.0, a);
    shapePath(cr, e, 0);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, e.r / 255.0, e.g / 255.0, e.b / 255.0, a);
    shapePath(cr, e, kBorder);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    drawText(cr, e);
  }
  cairo_destroy(cr);

  const fs::path target = outDir / e.path;
  const fs::path temp = target.string() + ".part";
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  cairo_status_t status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, temp.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = target.string() + ": " + cairo_status_to_string(status);
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = target.string() + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <images.json> <output folder>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "placeholders: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::vector<Entry> entries;
  std::string error;
  if (!parseManifest(buffer.str(), entries, error)) {
    std::fprintf(stderr, "placeholders: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The whole manifest has been accepted by now. A failed write stops the run, and the images
  // before it stay in the output folder.
  for (const Entry& e : entries) {
    if (!render(e, argv[2], error)) {
      std::fprintf(stderr, "placeholders: cannot write %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("placeholders: %zu images in %s\n", entries.size(), argv[2]);
  return 0;
}

/*
 * Turns a JSON scene document into a node tree, and its optional timeline into a Timeline. One
 * Reader goes through a load, carrying the first error, the counters behind the limits and the
 * current place for messages; a failing step returns false or null and its callers pass that up. A
 * node goes through build, buildNode, its kind's make function and applyCommon, which calls build
 * again for children. A File node comes back to build through loadFile with the same Reader, so
 * the limits span nested files.
 */
#include "kvt/ui/SceneReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Label.h"
#include "kvt/render/LoadingBar.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Layer.h"
#include "kvt/scene/Node.h"
#include "kvt/ui/SceneNodes.h"
#include "kvt/ui/Timeline.h"

namespace kvt {

namespace {

using Value = rapidjson::Value;
// Compared exactly, for nested files as well as the outer one.
constexpr const char* kFormat = "kvt-scene/1";
constexpr int kMaxFileDepth = 8;  // nested "File" nodes; guards against a file including itself
// Nodes within nodes, counted through nested files (a File node counts for
// itself and for the root it loads). Building a node tree, and every walk
// over it later, recurses once a level: a deep enough file would overflow the
// stack. Real layouts stay within a dozen levels.
constexpr int kMaxNodeDepth = 256;
// Nodes one load may build, nested files included (a File node counts for
// itself and for the root it loads). Depth alone does not bound the work: a
// file that names another ten times, seven files deep, asks for ten million
// nodes. The largest layout of the game has some 120.
constexpr int kMaxNodes = 10000;

// The range each number of a file is brought into as it loads. A value far
// outside them is a broken file, not a design: 1e300 turns into an infinite
// float, and from there into transforms and layouts of no size or of NaN.
struct Range {
  // Both bounds are inclusive: a value equal to one is kept and not counted as out of range.
  double lo, hi;
};
constexpr Range kPosition{-100000, 100000};  // pixels
constexpr Range kAnchor{-100, 100};          // of the size
constexpr Range kSize{0, 65536};             // pixels, and a text's wrap box and line height
constexpr Range kScale{-1000, 1000};
constexpr Range kRotation{-36000, 36000};  // degrees
constexpr Range kFontSize{0, 1024};
constexpr Range kPercent{-100000, 100000};  // kept raw: the bar clamps it only to draw
// Used for timeline keys only; a node's own "opacity" goes through byteValue, which refuses
// instead of clamping.
constexpr Range kOpacity{0, 255};
// Out-of-range numbers logged one by one per load; past this, one line
// says how many more were brought into range.
constexpr int kMaxRangeLines = 8;
// The JSON parser keeps its own stack on the heap, so nesting never overflows
// the thread's.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// Collects the first problem found; later ones are not reported.
struct Reader {
  // The file the load started from. It stays the same through nested files and opens each log
  // line.
  std::string source;
  std::string error;
  // Raised by loadFile only while a nested root is being built, so the outer file counts as 0.
  int depth = 0;      // nested files
  int nodeDepth = 0;  // nested nodes, through nested files
  // Never lowered, unlike the two depths, so it bounds the total and not the nesting.
  int nodes = 0;      // nodes built so far
  std::string file;   // the file being read (a nested one names itself)
  std::string at;     // the node or track being read
  int outOfRange = 0;  // numbers brought into range
  bool quietRanges = false;  // numbers that will be read, and logged, again

  // Returns false so that a check can record its message and give up in one statement. Functions
  // that return a pointer write "fail(...), nullptr", where the comma operator drops the false.
  bool fail(const std::string& what) {
    if (error.empty()) error = what;
    return false;
  }

  // Clamps while the value is still a double, before it narrows to float: a rotation of 1e300
  // becomes 36000, not infinity. Being out of range never fails a load.
  float ranged(double v, const char* key, Range range) {
    const double c = std::clamp(v, range.lo, range.hi);
    // The order of the tests matters: with quietRanges set, the && stops before the increment, so
    // a quiet pass neither logs nor counts.
    if (c != v && !quietRanges && ++outOfRange <= kMaxRangeLines) {
      // The file's name is added only inside a nested file, since the line already opens with the
      // source.
      const std::string where = file == source ? at : "'" + file + "' " + at;
      log("scene file '%s': %s: '%s' %g is out of range, using %g", source.c_str(), where.c_str(), key, v, c);
    }
    return static_cast<float>(c);
  }
  // A wrong type fails the load, while a number outside the range is only brought into it.
  bool number(const Value& v, const char* key, float& out, Range range) {
    if (!v.IsNumber()) return fail(std::string("'") + key + "' must be a number");
    out = ranged(v.GetDouble(), key, range);
    return true;
  }
  bool pair(const Value& v, const char* key, float& a, float& b, Range range) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber())
      return fail(std::string("'") + key + "' must be [number, number]");
    a = ranged(v[0].GetDouble(), key, range);
    b = ranged(v[1].GetDouble(), key, range);
    return true;
  }
  // Said once at the end of a load, when the lines above were cut short.
  void reportOutOfRange() const {
    if (outOfRange > kMaxRangeLines)
      log("scene file '%s': %d more numbers out of range", source.c_str(), outOfRange - kMaxRangeLines);
  }
  // Strict where ranged is lenient: 256, -1 and 12.5 all fail. The text 255.0 fails too, because
  // rapidjson stores it as a double and IsInt is then false.
  bool byteValue(const Value& v, const char* key, uint8_t& out) {
    if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() > 255) return fail(std::string("'") + key + "' must be 0-255");
    out = static_cast<uint8_t>(v.GetInt());
    return true;
  }
  bool color(const Value& v, const char* key, Color3B& out) {
    if (!v.IsArray() || v.Size() != 3) return fail(std::string("'") + key + "' must be [r, g, b]");
    uint8_t c[3];
    for (unsigned i = 0; i < 3; ++i)
      if (!byteValue(v[i], key, c[i])) return false;
    // Written only once all three channels have passed, so a failure leaves the caller's color as
    // it was.
    out = {c[0], c[1], c[2]};
    return true;
  }
  bool string(const Value& v, const char* key, std::string& out) {
    if (!v.IsString()) return fail(std::string("'") + key + "' must be a string");
    // The length is passed along, so a string with an escaped zero character in it is not cut
    // short there.
    out.assign(v.GetString(), v.GetStringLength());
    return true;
  }

  Node* build(const Value& v, const std::string& path);
  Node* buildNode(const Value& v, const std::string& path);
  bool applyCommon(Node* n, const Value& v, const std::string& path, bool sizeFromContent);
};

// Keys every node kind accepts.
const std::set<std::string>& commonKeys() {
  static const std::set<std::string> k = {"type", "name", "tag", "position", "anchor", "size", "scale",
                                          "rotation", "visible", "opacity", "color", "z", "children"};
  return k;
}

// One row of the table in kinds(): what a node type adds to the common keys, and how it is made.
struct Kind {
  std::set<std::string> keys;  // kind-specific keys
  Vec2 anchor;                 // default anchor
  // Gives null when the node cannot be made. buildNode then reports a general message, which
  // counts only if make has not already recorded a more exact one.
  std::function<Node*(Reader&, const Value&)> make;
  bool sizeFromContent = false;  // the size comes from the image or the text, not from "size"
};

// An absent key counts as success and leaves `out` alone, so the caller's initial value is the
// default. False means the key was there with a wrong value and the error is recorded. optNumber,
// optBool and optChoice follow the same rule.
bool optString(Reader& r, const Value& v, const char* key, std::string& out) {
  return !v.HasMember(key) || r.string(v[key], key, out);
}
bool optNumber(Reader& r, const Value& v, const char* key, float& out, Range range) {
  return !v.HasMember(key) || r.number(v[key], key, out, range);
}
bool optBool(Reader& r, const Value& v, const char* key, bool& out) {
  if (!v.HasMember(key)) return true;
  if (!v[key].IsBool()) return r.fail(std::string("'") + key + "' must be true or false");
  out = v[key].GetBool();
  return true;
}
template <class E>
bool optChoice(Reader& r, const Value& v, const char* key, const std::map<std::string, E>& choices, E& out) {
  std::string s;
  if (!v.HasMember(key)) return true;
  if (!r.string(v[key], key, s)) return false;
  auto it = choices.find(s);
  // Matching is exact, so "Left" is not "left" and fails the load.
  if (it == choices.end()) return r.fail(std::string("'") + key + "' has no choice '" + s + "'");
  out = it->second;
  return true;
}

// An image that cannot be loaded does not fail the scene: an empty sprite takes its place. Only a
// property of the wrong type returns null.
Node* makeSprite(Reader& r, const Value& v) {
  std::string image;
  bool fx = false, fy = false;
  if (!optString(r, v, "image", image) || !optBool(r, v, "flipX", fx) || !optBool(r, v, "flipY", fy)) return nullptr;
  Sprite* s = nullptr;
  if (!image.empty()) s = Sprite::create(image);  // logs a missing image
  if (!s) {
    s = Sprite::create();
    // Keep the box the file gives, so the layout and hit tests still work.
    float w = 0, h = 0;
    if (v.HasMember("size") && !r.pair(v["size"], "size", w, h, kSize)) return nullptr;
    // Set here because applyCommon does not apply "size" to a Sprite, whose size normally comes
    // from its image.
    s->setContentSize(Size(w, h));
  }
  s->setFlippedX(fx);
  s->setFlippedY(fy);
  return s;
}

bool textColor(Reader& r, const Value& v, Label* l) {
  if (!v.HasMember("textColor")) return true;
  const Value& c = v["textColor"];
  if (!c.IsArray() || (c.Size() != 3 && c.Size() != 4)) return r.fail("'textColor' must be [r, g, b] or [r, g, b, a]");
  // Starts opaque, so a color of three numbers keeps alpha 255: [10, 20, 30] becomes (10, 20, 30,
  // 255).
  uint8_t b[4] = {255, 255, 255, 255};
  for (unsigned i = 0; i < c.Size(); ++i)
    if (!r.byteValue(c[i], "textColor", b[i])) return false;
  l->setTextColor({b[0], b[1], b[2], b[3]});
  return true;
}

// Reads every option into a local that already holds its default and creates the label only when
// all are valid. The text color comes last, since it is set on the finished label.
Node* makeText(Reader& r, const Value& v) {
  std::string text, font = "DejaVu Sans";
  float size = 24, width = 0, height = 0, lineHeight = 0;
  bool bold = false;
  TextHAlignment h = TextHAlignment::LEFT;
  TextVAlignment va = TextVAlignment::TOP;
  static const std::map<std::string, TextHAlignment> hs = {
      {"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER}, {"right", TextHAlignment::RIGHT}};
  static const std::map<std::string, TextVAlignment> vs = {
      {"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER}, {"bottom", TextVAlignment::BOTTOM}};
  if (!optString(r, v, "text", text) || !optString(r, v, "font", font) || !optNumber(r, v, "fontSize", size, kFontSize) ||
      !optNumber(r, v, "width", width, kSize) || !optNumber(r, v, "height", height, kSize) ||
      !optNumber(r, v, "lineHeight", lineHeight, kSize) || !optBool(r, v, "bold", bold) ||
      !optChoice(r, v, "hAlign", hs, h) || !optChoice(r, v, "vAlign", vs, va))
    return nullptr;
  Label* l = Label::createWithSystemFont(text, font, size, Size(width, height), h, va);
  // 0 stands for "not given", so the label keeps its own line height; an explicit 0 or a negative
  // number clamped to 0 has the same effect.
  if (lineHeight > 0) l->setLineHeight(lineHeight);
  l->setBold(bold);
  if (!textColor(r, v, l)) return nullptr;
  return l;
}

// Unlike makeText, "font" has no default name here; without the key an empty string is passed to
// the label.
Node* makeBitmapLabel(Reader& r, const Value& v) {
  std::string text, font;
  float size = Label::kDefaultBMFontSize;
  if (!optString(r, v, "text", text) || !optString(r, v, "font", font) ||
      !optNumber(r, v, "fontSize", size, kFontSize))
    return nullptr;
  Label* l = Label::createWithBMFont(font, text);
  l->setBMFontSize(size);
  if (!textColor(r, v, l)) return nullptr;
  return l;
}

Node* makeLoadingBar(Reader& r, const Value& v) {
  std::string image;
  float percent = 0;
  LoadingBar::Direction d = LoadingBar::Direction::LEFT;
  static const std::map<std::string, LoadingBar::Direction> ds = {{"left", LoadingBar::Direction::LEFT},
                                                                  {"right", LoadingBar::Direction::RIGHT}};
  if (!optString(r, v, "image", image) || !optNumber(r, v, "percent", percent, kPercent) ||
      !optChoice(r, v, "direction", ds, d))
    return nullptr;
  LoadingBar* b = image.empty() ? LoadingBar::create() : LoadingBar::create(image, d, percent);
  // The create call without an image is given neither value, so both are set here whichever way
  // the bar was made.
  b->setDirection(d);
  b->setPercent(percent);
  return b;
}

Node* makeParticle(Reader& r, const Value& v) {
  std::string file;
  // "file" is required. If it is present but not a string, r.string has already recorded that, and
  // fail keeps the earlier message.
  if (!v.HasMember("file") || !r.string(v["file"], "file", file)) return r.fail("a Particle node needs 'file'"), nullptr;
  Node* p = ParticleSystem::create(file);
  if (!p) return r.fail("particle file '" + file + "' cannot be used"), nullptr;
  return p;
}

// Declared ahead because the recursion closes here: the "File" row of kinds() calls loadFile,
// which builds a root through that same table.
Node* loadFile(Reader& r, const std::string& file);

// The table that drives buildNode: a type is known, and a kind-specific key allowed, only if
// listed here. A new key needs both its entry in the row and the code in the make function that
// reads it. Built once, on first use.
const std::map<std::string, Kind>& kinds() {
  static const std::map<std::string, Kind> k = {
      {"Node", {{}, {0, 0}, [](Reader&, const Value&) -> Node* { return Node::create(); }}},
      {"Layer", {{}, {0, 0}, [](Reader&, const Value&) -> Node* { return Layer::create(); }}},
      {"Sprite", {{"image", "flipX", "flipY"}, {0.5f, 0.5f}, makeSprite, true}},
      {"Text",
       {{"text", "font", "fontSize", "width", "height", "lineHeight", "bold", "hAlign", "vAlign", "textColor"},
        {0.5f, 0.5f},
        makeText,
        true}},
      {"BitmapLabel", {{"text", "font", "fontSize", "textColor"}, {0.5f, 0.5f}, makeBitmapLabel, true}},
      {"LoadingBar", {{"image", "percent", "direction"}, {0.5f, 0.5f}, makeLoadingBar, true}},
      {"Particle", {{"file"}, {0.5f, 0.5f}, makeParticle, true}},
      {"File",
       {{"file"},
        {0, 0},
        [](Reader& r, const Value& v) -> Node* {
          std::string file;
          if (!v.HasMember("file") || !r.string(v["file"], "file", file)) return r.fail("a File node needs 'file'"), nullptr;
          // The nested file's root itself becomes this node, with no wrapper around it. Properties
          // of the File entry are then applied on top, so its "position" replaces the one the
          // nested root gave, and its children are added after the root's own.
          return loadFile(r, file);
        }}},
  };
  return k;
}

// Applies the properties found in the entry and leaves the rest as the node has them. It stops at
// the first bad value, possibly with some properties already set, and buildNode then returns null.
bool Reader::applyCommon(Node* n, const Value& v, const std::string& path, bool sizeFromContent) {
  float a = 0, b = 0;
  std::string s;
  if (v.HasMember("name")) {
    if (!string(v["name"], "name", s)) return false;
    n->setName(s);
  }
  if (v.HasMember("tag")) {
    if (!v["tag"].IsInt()) return fail("'tag' must be an integer");
    n->setTag(v["tag"].GetInt());
  }
  if (v.HasMember("size")) {
    if (!pair(v["size"], "size", a, b, kSize)) return false;
    // For kinds sized by their content, "size" is still checked for form and range, but not
    // applied.
    if (!sizeFromContent) n->setContentSize(Size(a, b));
  }
  if (v.HasMember("anchor")) {
    if (!pair(v["anchor"], "anchor", a, b, kAnchor)) return false;
    n->setAnchorPoint(Vec2(a, b));
  }
  if (v.HasMember("position")) {
    if (!pair(v["position"], "position", a, b, kPosition)) return false;
    n->setPosition(a, b);
  }
  if (v.HasMember("scale")) {
    const Value& sc = v["scale"];
    // Either a single number or a pair is accepted. Anything else reaches pair, whose error
    // message is the one reported.
    if (sc.IsNumber()) n->setScale(ranged(sc.GetDouble(), "scale", kScale));
    else if (pair(sc, "scale", a, b, kScale)) n->setScale(a, b);
    else return false;
  }
  if (v.HasMember("rotation")) {
    if (!number(v["rotation"], "rotation", a, kRotation)) return false;
    n->setRotation(a);
  }
  if (v.HasMember("visible")) {
    if (!v["visible"].IsBool()) return fail("'visible' must be true or false");
    n->setVisible(v["visible"].GetBool());
  }
  if (v.HasMember("opacity")) {
    uint8_t o = 255;
    if (!byteValue(v["opacity"], "opacity", o)) return false;
    n->setOpacity(o);
  }
  if (v.HasMember("color")) {
    Color3B c;
    if (!color(v["color"], "color", c)) return false;
    n->setColor(c);
  }
  if (v.HasMember("z")) {
    if (!v["z"].IsInt()) return fail("'z' must be an integer");
    n->setLocalZOrder(v["z"].GetInt());
  }
  // Children come after all the other properties, because building them moves `at` on to their own
  // paths and range messages take their place from it.
  if (v.HasMember("children")) {
    const Value& cs = v["children"];
    if (!cs.IsArray()) return fail("'children' must be an array");
    for (unsigned i = 0; i < cs.Size(); ++i) {
      // The path is made of child indices: "root/0/2" is the third child of the root's first
      // child.
      Node* c = build(cs[i], path + "/" + std::to_string(i));
      if (!c) return false;
      // The child has been through its own applyCommon by now, so these are the values its entry
      // gave.
      n->addChild(c, c->getLocalZOrder(), c->getTag(), c->getName());
    }
  }
  return true;
}

// Checks both limits before anything is made, then wraps buildNode so that nodeDepth is lowered
// again on every return, failed or not.
Node* Reader::build(const Value& v, const std::string& path) {
  // The root enters at depth 0, so 256 levels are accepted and the 257th is refused.
  if (nodeDepth >= kMaxNodeDepth)
    return fail("nodes nested deeper than " + std::to_string(kMaxNodeDepth)), nullptr;
  if (++nodes > kMaxNodes) return fail("more than " + std::to_string(kMaxNodes) + " nodes"), nullptr;
  ++nodeDepth;
  Node* n = buildNode(v, path);
  --nodeDepth;
  return n;
}

// Works in a fixed order: find the type, refuse unknown keys, make the node, set the kind's
// default anchor, then apply the common properties.
Node* Reader::buildNode(const Value& v, const std::string& path) {
  if (!v.IsObject()) return fail("node " + path + " is not an object"), nullptr;
  at = "node " + path;
  // An entry without "type" is a plain Node.
  std::string type = "Node";
  if (v.HasMember("type") && !string(v["type"], "type", type)) return nullptr;
  auto kind = kinds().find(type);
  if (kind == kinds().end()) return fail("node " + path + " has unknown type '" + type + "'"), nullptr;
  // Unknown keys are errors and not skipped, so a misspelt "positon" is reported instead of
  // leaving the node at its default place.
  for (auto m = v.MemberBegin(); m != v.MemberEnd(); ++m) {
    const std::string key = m->name.GetString();
    if (!commonKeys().count(key) && !kind->second.keys.count(key))
      return fail("node " + path + " (" + type + ") has unknown property '" + key + "'"), nullptr;
  }
  Node* n = kind->second.make(*this, v);
  if (!n) return fail("node " + path + " (" + type + ") could not be built"), nullptr;
  // A nested file keeps its own anchor unless this entry sets one.
  if (type != "File") n->setAnchorPoint(kind->second.anchor);
  // Runs after the default anchor is set, so that an "anchor" in the entry wins over it.
  if (!applyCommon(n, v, path, kind->second.sizeFromContent)) return nullptr;
  return n;
}

// Checks only the outer shape shared by outer and nested files: the format, a root and no stray
// top-level keys. What is inside "root" and "timeline" is left to build and parseTimeline.
bool parseDocument(Reader& r, const std::string& json, rapidjson::Document& doc) {
  doc.Parse<kParseFlags>(json.data(), json.size());
  if (doc.HasParseError())
    return r.fail(std::string("bad JSON at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
                  rapidjson::GetParseError_En(doc.GetParseError()));
  if (!doc.IsObject()) return r.fail("the document is not an object");
  // The tests run left to right: the member must exist and be a string before GetString may be
  // called on it.
  if (!doc.HasMember("format") || !doc["format"].IsString() || std::string(doc["format"].GetString()) != kFormat)
    return r.fail(std::string("'format' must be \"") + kFormat + "\"");
  if (!doc.HasMember("root")) return r.fail("no 'root' node");
  for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
    const std::string key = m->name.GetString();
    if (key != "format" && key != "root" && key != "timeline") return r.fail("unknown top-level key '" + key + "'");
  }
  return true;
}

bool readFile(Reader& r, const std::string& file, std::string& out) {
  const std::string full = FileUtils::getInstance().fullPathForFilename(file);
  if (full.empty()) return r.fail("file not found");
  out = FileUtils::getInstance().getStringFromFile(full);
  // An empty string is the only sign of failure looked at, so an empty file and an unreadable one
  // share a message.
  if (out.empty()) return r.fail("file is empty or unreadable");
  return true;
}

// Builds the root of a nested file. Its "timeline" key is allowed, but not read here.
Node* loadFile(Reader& r, const std::string& file) {
  if (r.depth >= kMaxFileDepth) return r.fail("nested files deeper than " + std::to_string(kMaxFileDepth)), nullptr;
  std::string json;
  if (!readFile(r, file, json)) {
    // Assigned directly, since fail would keep the earlier text. Each level puts its name in front
    // on the way out, giving a chain from the outermost file inwards: nested file 'a': nested file
    // 'b': file not found.
    r.error = "nested file '" + file + "': " + r.error;
    return nullptr;
  }
  rapidjson::Document doc;
  if (!parseDocument(r, json, doc)) {
    r.error = "nested file '" + file + "': " + r.error;
    return nullptr;
  }
  ++r.depth;
  const std::string outer = r.file;
  r.file = file;
  Node* n = r.build(doc["root"], "root");
  // Put back so that range messages for the outer file's remaining nodes name that file again.
  r.file = outer;
  --r.depth;
  if (!n) r.error = "nested file '" + file + "': " + r.error;
  return n;
}

// Checks a timeline and fills fps, frames and tracks. On failure the outputs may be partly filled,
// and both callers drop them.
bool parseTimeline(Reader& r, const Value& t, double& fps, int& frames, std::vector<TimelineTrack>& tracks) {
  if (!t.IsObject()) return r.fail("'timeline' must be an object");
  fps = 60;
  frames = 0;
  for (auto m = t.MemberBegin(); m != t.MemberEnd(); ++m) {
    const std::string key = m->name.GetString();
    if (key != "fps" && key != "frames" && key != "tracks") return r.fail("timeline has unknown key '" + key + "'");
  }
  if (t.HasMember("fps")) {
    if (!t["fps"].IsNumber() || t["fps"].GetDouble() <= 0) return r.fail("timeline 'fps' must be a positive number");
    fps = t["fps"].GetDouble();
    // A frame shorter than the clock's epsilon cannot be stepped through.
    if (1.0 / fps < kTimeEpsilon) {
      char why[96];
      std::snprintf(why, sizeof why, "timeline 'fps' %g is too high (at most %g)", fps, 1.0 / kTimeEpsilon);
      return r.fail(why);
    }
  }
  // "frames" is required and may be 0; "fps" falls back to 60, and a timeline without "tracks" is
  // valid and has none.
  if (!t.HasMember("frames") || !t["frames"].IsInt() || t["frames"].GetInt() < 0)
    return r.fail("timeline 'frames' must be a whole number >= 0");
  frames = t["frames"].GetInt();
  if (!t.HasMember("tracks")) return true;
  const Value& ts = t["tracks"];
  if (!ts.IsArray()) return r.fail("timeline 'tracks' must be an array");
  static const std::map<std::string, TimelineTrack::Property> props = {
      {"position", TimelineTrack::Property::Position}, {"scale", TimelineTrack::Property::Scale},
      {"rotation", TimelineTrack::Property::Rotation}, {"opacity", TimelineTrack::Property::Opacity},
      {"visible", TimelineTrack::Property::Visible},   {"image", TimelineTrack::Property::FrameImage}};
  for (unsigned i = 0; i < ts.Size(); ++i) {
    const Value& tv = ts[i];
    const std::string where = "track " + std::to_string(i);
    // Range messages for this track's keys take their place from here, as they do from a node's
    // path.
    r.at = where;
    if (!tv.IsObject() || !tv.HasMember("property") || !tv["property"].IsString() || !tv.HasMember("keys") ||
        !tv["keys"].IsArray())
      return r.fail(where + " needs 'property' and 'keys'");
    TimelineTrack track;
    if (tv.HasMember("node") && !r.string(tv["node"], "node", track.node)) return false;
    // Only "property" and "keys" are required; other keys of a track are not checked.
    auto p = props.find(tv["property"].GetString());
    if (p == props.end()) return r.fail(where + " has unknown property '" + tv["property"].GetString() + "'");
    track.property = p->second;
    // Starting at -1 lets frame 0 be the first key.
    int last = -1;
    for (const Value& kv : tv["keys"].GetArray()) {
      if (!kv.IsArray() || kv.Size() != 2 || !kv[0].IsInt())
        return r.fail(where + ": a key is [frame, value]");
      TimelineKey key;
      key.frame = kv[0].GetInt();
      // Frames must rise strictly, so keys at 0, 10, 10 fail at the third. The last frame itself
      // is allowed: with "frames" 30, a key at 30 passes and one at 31 fails.
      if (key.frame <= last || key.frame < 0 || key.frame > frames)
        return r.fail(where + ": key frames must rise and lie within 0..frames");
      last = key.frame;
      const Value& val = kv[1];
      using P = TimelineTrack::Property;
      float a = 0, b = 0;
      // The property decides which part of the key is filled: numbers for position, scale,
      // rotation and opacity, the flag for visible, the text for an image.
      switch (track.property) {
        case P::Position:
          if (!r.pair(val, "position", a, b, kPosition)) return false;
          key.numbers = {a, b};
          break;
        case P::Scale:
          if (val.IsNumber()) {
            a = r.ranged(val.GetDouble(), "scale", kScale);
            // A single number is stored twice, so a scale key has two numbers whichever form the
            // file used.
            key.numbers = {a, a};
          } else if (r.pair(val, "scale", a, b, kScale)) {
            key.numbers = {a, b};
          } else {
            return false;
          }
          break;
        case P::Rotation:
          if (!r.number(val, "rotation", a, kRotation)) return false;
          key.numbers = {a};
          break;
        case P::Opacity:
          // Clamped, not refused: a key of 300 becomes 255, and fractions are accepted.
          if (!r.number(val, "opacity", a, kOpacity)) return false;
          key.numbers = {a};
          break;
        case P::Visible:
          if (!val.IsBool()) return r.fail(where + ": visible keys are true or false");
          key.flag = val.GetBool();
          break;
        case P::FrameImage:
          // Only the name is stored; whether such an image exists is not checked at this point.
          if (!r.string(val, "image", key.text)) return false;
          break;
      }
      track.keys.push_back(std::move(key));
    }
    tracks.push_back(std::move(track));
  }
  return true;
}

void report(const Reader& r) { log("scene file '%s': %s", r.source.c_str(), r.error.c_str()); }

}  // namespace

// Builds the tree first and checks the timeline only if that worked, so a node error is reported
// ahead of a timeline error. Returns null after logging when either fails.
Node* SceneReader::createNodeFromString(const std::string& json, const std::string& source) {
  Reader r;
  r.source = source;
  r.file = source;
  rapidjson::Document doc;
  Node* n = nullptr;
  if (parseDocument(r, json, doc)) {
    n = r.build(doc["root"], "root");
    // The timeline is checked too, so a bad one fails the whole file. Its
    // numbers are told about when the timeline itself is loaded.
    double fps;
    int frames;
    std::vector<TimelineTrack> tracks;
    // Quiets range messages only; a wrong type or a bad key order in the timeline still fails the
    // load.
    r.quietRanges = true;
    // fps, frames and tracks are thrown away afterwards: the parse is done for its verdict alone.
    if (n && doc.HasMember("timeline") && !parseTimeline(r, doc["timeline"], fps, frames, tracks)) n = nullptr;
  }
  r.reportOutOfRange();
  if (!n) report(r);
  return n;
}

// Null has two meanings here: a broken document or timeline, which is logged, and a document
// without a timeline, which is not. No nodes are built, so a mistake inside "root" does not stop
// the timeline from loading.
Timeline* SceneReader::createTimelineFromString(const std::string& json, const std::string& source) {
  Reader r;
  r.source = source;
  r.file = source;
  rapidjson::Document doc;
  if (!parseDocument(r, json, doc)) {
    report(r);
    return nullptr;
  }
  if (!doc.HasMember("timeline")) return nullptr;
  double fps;
  int frames;
  std::vector<TimelineTrack> tracks;
  const bool ok = parseTimeline(r, doc["timeline"], fps, frames, tracks);
  r.reportOutOfRange();
  if (!ok) {
    report(r);
    return nullptr;
  }
  return Timeline::create(fps, frames, std::move(tracks));
}

// This Reader serves only to read the file and report a failure to do so. Parsing starts with a
// fresh one in createNodeFromString, which gets the file name as its source so that messages name
// the file.
Node* SceneReader::createNode(const std::string& file) {
  Reader r;
  r.source = file;
  std::string json;
  if (!readFile(r, file, json)) {
    report(r);
    return nullptr;
  }
  return createNodeFromString(json, file);
}

// Works like createNode, and reads the file again on its own; nothing is kept from an earlier
// createNode call.
Timeline* SceneReader::createTimeline(const std::string& file) {
  Reader r;
  r.source = file;
  std::string json;
  if (!readFile(r, file, json)) {
    report(r);
    return nullptr;
  }
  return createTimelineFromString(json, file);
}

void setNodeFrameImage(Node* node, const std::string& image) {
  // The cast gives null for a null node or one that is not a Sprite, and the call then does
  // nothing.
  if (auto* s = dynamic_cast<Sprite*>(node)) s->setTexture(image);
}

}  // namespace kvt

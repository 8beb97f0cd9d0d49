// The placeholder images the build draws from assets/images.json, and the
// generator's refusal of bad manifests.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kvt/render/Image.h"

using namespace kvt;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, which the callers then see as a parse error
// or as a missing message.
std::string readText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Expects a leading # and six hex digits. "#ff8000" becomes 0xff8000: shifted by 16 it gives 255,
// shifted by 8 and cut to a byte 128, and its low byte is 0. Alpha is set to 255. Text without hex
// digits makes std::stoul throw.
Color4B parseHex(const std::string& s) {
  const auto v = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
}

}  // namespace

// The expected values are written out here instead of being read from the manifest, so a wrong
// entry shows as well as a wrong drawing.
TEST(Placeholders, RedTestImageHasTheManifestsSizeAndColour) {
  Image red;
  ASSERT_TRUE(red.initWithImageFile(KVT_ASSET_DIR "/test/red.png"));
  EXPECT_EQ(red.getWidth(), 32);
  EXPECT_EQ(red.getHeight(), 32);
  // Inside the border, clear of the centred text.
  EXPECT_EQ(red.getPixel(2, 2), (Color4B{255, 0, 0, 255}));
  EXPECT_EQ(red.getPixel(29, 29), (Color4B{255, 0, 0, 255}));
  const Color4B border = red.getPixel(0, 0);
  // The border only has to be darker than the fill, but it must be opaque.
  EXPECT_LT(border.r, 255);
  EXPECT_EQ(border.a, 255);
  // The name is drawn: some pixel in the middle row is not the fill.
  bool text = false;
  // Columns 4 to 27 keep clear of the border on both sides, so only the text can differ from the
  // fill here.
  for (int x = 4; x < 28; ++x) text |= red.getPixel(x, 16) != Color4B{255, 0, 0, 255};
  EXPECT_TRUE(text);
}

// images.json and every part manifest in images.d/.
std::vector<fs::path> manifests() {
  std::vector<fs::path> out{fs::path(KVT_SOURCE_DIR "/assets/images.json")};
  // With the error code a missing images.d directory yields an empty range instead of an
  // exception, and the list is then images.json alone.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(KVT_SOURCE_DIR "/assets/images.d", ec))
    if (entry.path().extension() == ".json") out.push_back(entry.path());
  return out;
}

TEST(Placeholders, EveryManifestEntryIsDrawnAtItsSize) {
  for (const fs::path& manifest : manifests()) {
    SCOPED_TRACE(manifest.string());
    rapidjson::Document doc;
    const std::string json = readText(manifest.string());
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsArray());
    for (const auto& e : doc.GetArray()) {
      const std::string path = e["path"].GetString();
      SCOPED_TRACE(path);
      Image image;
      ASSERT_TRUE(image.initWithImageFile(KVT_ASSET_DIR "/" + path));
      EXPECT_EQ(image.getWidth(), e["size"][0].GetInt());
      EXPECT_EQ(image.getHeight(), e["size"][1].GetInt());
      const int alpha = e.HasMember("alpha") ? e["alpha"].GetInt() : 255;
      const std::string shape = e.HasMember("shape") ? e["shape"].GetString() : "rect";
      if (shape == "dish") {
        // Transparent around the plate; the piece's colour left of its text.
        EXPECT_EQ(image.getPixel(0, 0).a, 0);
        EXPECT_EQ(image.getPixel(image.getWidth() * 12 / 100, image.getHeight() * 47 / 100),
                  parseHex(e["color"].GetString()));
      } else if (shape == "circle") {
        EXPECT_EQ(image.getPixel(0, 0).a, 0);  // outside the ellipse
      } else if (alpha == 255) {
        EXPECT_EQ(image.getPixel(2, 2), parseHex(e["color"].GetString()));
      } else {
        EXPECT_NEAR(image.getPixel(2, 2).a, alpha, 1);
      }
    }
  }
}

// Dishes are told apart by a name and a tier that a player reads, at the
// counter's size and at half of it in an order bubble: the two tiers of one
// family differ where the tier is written, in strokes of dark and light.
TEST(Placeholders, DishesShowTheirTierInBoldStrokes) {
  Image three, four;
  ASSERT_TRUE(three.initWithImageFile(KVT_ASSET_DIR "/PNG/guanqia/zhangjie_1/shousi/sanwenyu_3.png"));
  ASSERT_TRUE(four.initWithImageFile(KVT_ASSET_DIR "/PNG/guanqia/zhangjie_1/shousi/sanwenyu_4.png"));
  ASSERT_EQ(three.getWidth(), four.getWidth());
  const int w = three.getWidth(), h = three.getHeight();
  int differ = 0, dark = 0, light = 0;
  // The tier's band: the middle of the piece.
  for (int y = h * 45 / 100; y < h * 80 / 100; ++y)
    for (int x = w * 30 / 100; x < w * 70 / 100; ++x) {
      const Color4B p = four.getPixel(x, y);
      differ += p != three.getPixel(x, y);
      const int lum = (p.r * 299 + p.g * 587 + p.b * 114) / 1000;
      dark += lum < 60;
      light += lum > 200;
    }
  // Pixels of a digit some 25 pixels tall, not a line of small print.
  EXPECT_GT(differ, 60);
  EXPECT_GT(dark, 40);
  EXPECT_GT(light, 20);
}

TEST(Placeholders, BadManifestsFailWithoutWritingAnything) {
  const fs::path dir = fs::temp_directory_path() / ("kvt_placeholders_" + std::to_string(::getpid()));
  const struct {
    const char* name;
    std::string manifest;
    const char* message;
  } cases[] = {
      {"not JSON", "[{\"path\": ", "offset"},
      {"not an array", "{\"path\": \"a.png\"}", "array"},
      {"no size", R"([{"path": "a.png", "color": "#ffffff"}])", "size"},
      {"zero size", R"([{"path": "a.png", "size": [0, 4], "color": "#ffffff"}])", "size"},
      {"bad colour", R"([{"path": "a.png", "size": [4, 4], "color": "red"}])", "color"},
      {"escaping path", R"([{"path": "../a.png", "size": [4, 4], "color": "#ffffff"}])", "path"},
      {"absolute path", R"([{"path": "/tmp/a.png", "size": [4, 4], "color": "#ffffff"}])", "path"},
      {"not a png", R"([{"path": "a.jpg", "size": [4, 4], "color": "#ffffff"}])", "path"},
      {"unknown key", R"([{"path": "a.png", "size": [4, 4], "colour": "#ffffff"}])", "colour"},
      {"alpha out of range", R"([{"path": "a.png", "size": [4, 4], "color": "#ffffff", "alpha": 300}])", "alpha"},
      {"listed twice", R"([{"path": "a.png", "size": [4, 4], "color": "#ffffff"},
                           {"path": "a.png", "size": [8, 8], "color": "#000000"}])", "twice"},
      // Five levels: one more than an entry's size array needs.
      {"nested too deep", R"([{"path": "a.png", "size": [[[4]], 4], "color": "#ffffff"}])", "deeper than 4"},
      // A recursive parser would need a stack frame per bracket.
      {"a million brackets", std::string(1000000, '['), "deeper than 4"},
      {"a NUL byte", std::string(R"([{"path": "a.png", "size": [4, 4], "color": "#ffffff"}])") + '\0' + "]", "NUL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    std::ofstream(dir / "images.json") << c.manifest;
    // The generator may be a sanitizer build; pango's caches are not leaks.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " KVT_BINARY_DIR "/tools/kvt_placeholders " +
                                (dir / "images.json").string() + " " + (dir / "out").string() +
                                " 2>" + (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    EXPECT_NE(readText(dir / "err.txt").find(c.message), std::string::npos) << readText(dir / "err.txt");
    EXPECT_TRUE(fs::is_empty(dir / "out"));
  }
  fs::remove_all(dir);
}

/*
 * Checks that Image turns PNG and JPEG bytes into RGBA8 pixels, writes them out again, and refuses
 * bad input without losing the picture it held. The inputs are built in memory with libpng and
 * libjpeg, so the expected pixels are known from the recipe that made them. Some are then cut
 * short or patched to reach one particular check, such as a header with a false size but a
 * matching checksum. Tests that need files get a directory of their own from TempDir, and
 * LogCapture shows whether a refusal was logged.
 */
#include "kvt/render/Image.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kvt/base/Log.h"

using namespace kvt;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- encoders used to make test inputs; their inputs are always valid ----

struct PngRecipe {
  // The defaults describe a one-pixel, 8-bit RGBA file, so a recipe sets only what differs. Rows
  // must hold exactly height rows of equal length, because encodePng() derives the row length by
  // division.
  int width = 1, height = 1;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  int depth = 8;
  bool interlaced = false;
  Bytes rows;  // packed rows as they go into the file, top first
  std::vector<png_color> palette;
  // May be shorter than the palette; entries beyond its end are opaque.
  Bytes trnsAlpha;               // palette alphas
  png_color_16 trnsColor = {};   // grey or RGB key
  // A separate flag is needed because an all-zero trnsColor is itself a valid key: black.
  bool hasTrnsColor = false;
};

// The write callback of libpng. The io pointer is the Bytes object that encodePng() registered, so
// the file grows in memory chunk by chunk.
void appendToBytes(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

Bytes encodePng(const PngRecipe& s) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendToBytes, nullptr);
  // The header goes first, because libpng checks the palette and transparency set below against
  // its colour type and depth.
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty())
    png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.trnsAlpha.empty())
    png_set_tRNS(png, info, s.trnsAlpha.data(), static_cast<int>(s.trnsAlpha.size()), nullptr);
  if (s.hasTrnsColor) png_set_tRNS(png, info, nullptr, 0, &s.trnsColor);
  png_write_info(png, info);
  // Taken from the byte count and not from the width, since several pixels may share a byte: four
  // 2-bit pixels make a row of one byte.
  const size_t stride = s.rows.size() / static_cast<size_t>(s.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < s.height; ++y)
    rows.push_back(const_cast<uint8_t*>(s.rows.data()) + stride * static_cast<size_t>(y));
  // For an interlaced file libpng makes all seven passes over these rows itself, so they are given
  // once, in plain order.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A JPEG written in memory: `configure` may set more options before the
// compression starts; `fill` writes row y (width x components bytes).
template <class Configure, class Fill>
Bytes encodeJpeg(int width, int height, int components, J_COLOR_SPACE space, Configure configure, Fill fill) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error manager must be in place before jpeg_create_compress(), which may already report
  // through it.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory and may replace it as the file grows. Pointer
  // and size are final only after jpeg_finish_compress(), and the caller has to free the buffer.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  // Has to follow jpeg_set_defaults(), which would overwrite the options set here.
  configure(cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row(static_cast<size_t>(width) * static_cast<size_t>(components));
  // The library advances next_scanline with each row written, which is what ends the loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    fill(row, static_cast<int>(cinfo.next_scanline));
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Destroying the compressor does not release the output buffer, so it is copied first and freed
  // afterwards.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// One flat value throughout, so any decoded pixel can be compared with it.
Bytes encodeGreyJpeg(int width, int height, uint8_t value) {
  return encodeJpeg(
      width, height, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
      [value](Bytes& row, int) { std::fill(row.begin(), row.end(), value); });
}

// A photograph-like colour JPEG (smooth light, edges, grain), baseline or
// progressive, with every optimisation a camera or editor may use.
Bytes encodePhotoJpeg(int width, int height, bool progressive) {
  // The fixed seed gives the same grain on every run, so baseline and progressive files of one
  // size encode the same picture.
  std::mt19937 rng(7);
  return encodeJpeg(
      width, height, 3, JCS_RGB,
      [progressive](jpeg_compress_struct& cinfo) {
        jpeg_set_quality(&cinfo, 85, TRUE);
        cinfo.optimize_coding = TRUE;
        // Splits the coefficients over several scans, which gives the cut tests a place between
        // scans to stop at.
        if (progressive) jpeg_simple_progression(&cinfo);
      },
      [&rng, width](Bytes& row, int y) {
        for (int x = 0; x < width; ++x) {
          // A disc around (60, 40) with a radius of about 24 pixels, whose rim supplies the hard
          // edges.
          const bool disc = (x - 60) * (x - 60) + (y - 40) * (y - 40) < 600;
          const int grain = static_cast<int>(rng() % 24);
          // At 120 x 80 nothing wraps round a byte: red reaches at most 40 + 119 + 23 = 182 and
          // green 60 + 158 + 23 = 241.
          row[x * 3 + 0] = static_cast<uint8_t>(disc ? 220 : 40 + x + grain);
          row[x * 3 + 1] = static_cast<uint8_t>(disc ? 180 : 60 + y * 2 + grain);
          row[x * 3 + 2] = static_cast<uint8_t>(disc ? 40 : 150 + grain);
        }
      });
}

// The same seed gives the same bytes. Noise hardly compresses, so a PNG made from it is about as
// long as its pixels and a cut in the middle lands in image data.
Bytes noise(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<uint8_t>(rng());
  return b;
}

// A file that cannot be opened gives an empty result, not an error.
Bytes readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The checksum PNG uses, one bit at a time. 0u - (c & 1u) is all ones when the lowest bit is set
// and zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
uint32_t crc32(const uint8_t* data, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= data[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// PNG stores numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
void putBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// A real PNG whose IHDR claims another size, with a valid CRC so only the
// size check can refuse it.
Bytes withIhdrSize(Bytes png, uint32_t width, uint32_t height) {
  // signature (8), length (4), "IHDR" (4), then width, height ... CRC.
  putBE32(&png[16], width);
  putBE32(&png[20], height);
  // Must come after both size fields are written. The checksum covers the chunk's type and its 13
  // data bytes, 17 in all from offset 12 to 28, but not the length before them.
  putBE32(&png[29], crc32(&png[12], 17));
  return png;
}

Bytes rgbaNoisePng(int side, uint32_t seed) {
  PngRecipe s;
  s.width = s.height = side;
  s.rows = noise(static_cast<size_t>(side) * side * 4, seed);
  return encodePng(s);
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the test name keeps tests apart, so TearDown
    // can delete the whole directory.
    dir_ = fs::temp_directory_path() /
           ("kvt_image_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

}  // namespace

// ---- PNG round trip ---------------------------------------------------------

using ImagePng = TempDir;

TEST_F(ImagePng, WrittenAndReadBackIsTheSameToTheByte) {
  // Straight alpha must survive: colour under alpha 0 and partial alphas are
  // lost by any premultiplying step.
  Image src;
  ASSERT_TRUE(src.initWithRawData(7, 5, nullptr));
  // Noise fills every channel, so a swapped channel or a shifted row would show in the byte
  // comparison.
  Bytes pixels = noise(src.getDataLen(), 7);
  std::memcpy(src.getData(), pixels.data(), pixels.size());
  // At alpha 1, premultiplying turns 200 into 200 / 255, which rounds to 1; dividing back cannot
  // give 200 again. At alpha 0 the colour would be gone altogether.
  src.setPixel(0, 0, {200, 100, 50, 0});
  src.setPixel(1, 0, {200, 100, 50, 1});
  src.setPixel(2, 0, {200, 100, 50, 128});
  src.setPixel(6, 4, {1, 2, 3, 255});
  const std::string file = path("round.png");
  ASSERT_TRUE(src.saveToFile(file));
  // No partial file may stay behind next to the finished one.
  EXPECT_FALSE(fs::exists(file + ".part"));

  Image back;
  ASSERT_TRUE(back.initWithRawData(3, 3, nullptr));  // reloading replaces it whole
  ASSERT_TRUE(back.initWithImageFile(file));
  EXPECT_EQ(back.getWidth(), 7);
  EXPECT_EQ(back.getHeight(), 5);
  EXPECT_EQ(back.getFilePath(), file);
  ASSERT_EQ(back.getDataLen(), src.getDataLen());
  EXPECT_EQ(std::memcmp(back.getData(), src.getData(), src.getDataLen()), 0);
  EXPECT_EQ(back.getPixel(0, 0), (Color4B{200, 100, 50, 0}));

  const Bytes bytes = readAll(file);
  // Decoding from memory must give the same pixels, but there is no file path to remember.
  Image fromBytes;
  ASSERT_TRUE(fromBytes.initWithImageData(bytes.data(), bytes.size()));
  EXPECT_EQ(std::memcmp(fromBytes.getData(), src.getData(), src.getDataLen()), 0);
  EXPECT_TRUE(fromBytes.getFilePath().empty());
}

TEST_F(ImagePng, SaveFailsCleanly) {
  Image empty;
  LogCapture log;
  // An image that was never initialised has nothing to write, and the attempt must not leave an
  // empty file.
  EXPECT_FALSE(empty.saveToFile(path("empty.png")));
  EXPECT_FALSE(fs::exists(path("empty.png")));

  Image image;
  ASSERT_TRUE(image.initWithRawData(2, 2, nullptr));
  // Saving does not create missing folders; it fails and names the path in the log.
  EXPECT_FALSE(image.saveToFile(path("no/such/folder/x.png")));
  EXPECT_TRUE(log.contains("no/such/folder/x.png"));
}

// ---- expansion to RGBA8 -----------------------------------------------------

namespace {
struct ExpandCase {
  const char* name;
  PngRecipe recipe;
  std::vector<Color4B> expected;  // row by row
};

// Covers the kinds that need no palette or colour key; the other cases add those to the result.
PngRecipe recipe(int w, int h, int type, int depth, Bytes rows) {
  PngRecipe s;
  s.width = w;
  s.height = h;
  s.colorType = type;
  s.depth = depth;
  s.rows = std::move(rows);
  return s;
}
}  // namespace

TEST(ImageExpand, EveryPngKindBecomesRgba8) {
  std::vector<ExpandCase> cases;
  cases.push_back({"grey 8", recipe(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200}),
                   {{0, 0, 0, 255}, {200, 200, 200, 255}}});
  // One-bit pixels fill a byte from its highest bit, so 101 reads as white, black, white and the
  // other five bits are padding. A set bit must widen to 255, not stay 1.
  cases.push_back({"grey 1", recipe(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}),
                   {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}});
  cases.push_back({"grey alpha", recipe(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {50, 128}),
                   {{50, 50, 50, 128}}});
  cases.push_back({"rgb 8", recipe(1, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}),
                   {{1, 2, 3, 255}, {4, 5, 6, 255}}});
  // Both bytes of each 16-bit sample are equal, so dropping the low byte and rounding give the
  // same 8-bit value: 0x1212 becomes 0x12 either way.
  cases.push_back({"rgb 16", recipe(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x12, 0xAB, 0xAB, 0xFF, 0xFF}),
                   {{0x12, 0xAB, 0xFF, 255}}});
  cases.push_back({"rgba 16", recipe(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0, 0, 0xFF, 0xFF, 0, 0, 0x80, 0x80}),
                   {{0, 255, 0, 128}}});
  {
    ExpandCase c{"palette + tRNS", recipe(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}), {}};
    c.recipe.palette = {{255, 0, 0}, {0, 0, 255}, {10, 20, 30}};
    c.recipe.trnsAlpha = {0x40, 0};  // the third entry has no alpha: opaque
    c.expected = {{255, 0, 0, 0x40}, {0, 0, 255, 0}, {10, 20, 30, 255}};
    cases.push_back(c);
  }
  {
    // The byte splits from the top into 00, 01, 10 and 11, which are the palette entries 0 to 3 in
    // order.
    ExpandCase c{"palette 2-bit", recipe(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011011}), {}};
    c.recipe.palette = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    c.expected = {{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}, {4, 4, 4, 255}};
    cases.push_back(c);
  }
  {
    // The key makes just the pixel equal to 7 transparent. Its colour has to survive under alpha
    // 0, and its neighbour 8 stays opaque.
    ExpandCase c{"grey + tRNS key", recipe(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 8}), {}};
    c.recipe.trnsColor.gray = 7;
    c.recipe.hasTrnsColor = true;
    c.expected = {{7, 7, 7, 0}, {8, 8, 8, 255}};
    cases.push_back(c);
  }
  {
    // The second pixel differs from the key in blue alone, so a match on one or two channels would
    // wrongly make it transparent.
    ExpandCase c{"rgb + tRNS key", recipe(2, 1, PNG_COLOR_TYPE_RGB, 8, {9, 9, 9, 9, 9, 8}), {}};
    c.recipe.trnsColor.red = c.recipe.trnsColor.green = c.recipe.trnsColor.blue = 9;
    c.recipe.hasTrnsColor = true;
    c.expected = {{9, 9, 9, 0}, {9, 9, 8, 255}};
    cases.push_back(c);
  }
  {
    // Interlaced: each row must come back in its place after all seven passes.
    ExpandCase c{"interlaced rgba", recipe(9, 9, PNG_COLOR_TYPE_RGB_ALPHA, 8, {}), {}};
    // Adam7 works on 8 x 8 tiles, so a side of 9 also exercises the incomplete tiles at the right
    // and bottom edges.
    c.recipe.interlaced = true;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        // Red and green encode the column and row, so each pixel is unique and a misplaced one is
        // found. Alpha runs only from 0 to 16, where premultiplied colour would be badly damaged.
        const Color4B px{static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20), 7,
                         static_cast<uint8_t>(x + y)};
        c.recipe.rows.insert(c.recipe.rows.end(), {px.r, px.g, px.b, px.a});
        c.expected.push_back(px);
      }
    cases.push_back(c);
  }

  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = encodePng(c.recipe);
    Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
    ASSERT_EQ(image.getWidth(), c.recipe.width);
    ASSERT_EQ(image.getHeight(), c.recipe.height);
    ASSERT_EQ(image.getDataLen(), static_cast<size_t>(c.recipe.width * c.recipe.height * 4));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // Turns the list index back into a position: with a width of 9, index 10 is column 1 of row
      // 1.
      const int x = static_cast<int>(i) % c.recipe.width, y = static_cast<int>(i) / c.recipe.width;
      const Color4B got = image.getPixel(x, y);
      EXPECT_EQ(got, c.expected[i]) << "pixel " << x << "," << y << " got " << int(got.r) << " "
                                    << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
  }
}

// ---- JPEG -------------------------------------------------------------------

using ImageJpeg = TempDir;

TEST_F(ImageJpeg, ColourAndGreyJpegsDecodeToTheirSize) {
  Image src;
  ASSERT_TRUE(src.initWithRawData(40, 24, nullptr));
  // A smooth gradient: JPEG keeps it closely, and rows or channels out of
  // place would not be.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x)
      src.setPixel(x, y, {static_cast<uint8_t>(100 + x * 3), static_cast<uint8_t>(y * 8), 30, 77});
  // The file type follows from the ending, which has to work in upper case and in its longer
  // spelling too.
  for (const char* name : {"c.jpg", "c.JPEG"}) {
    SCOPED_TRACE(name);
    const std::string file = path(name);
    ASSERT_TRUE(src.saveToFile(file));
    const Bytes written = readAll(file);
    // Looks at the bytes themselves, because a PNG saved under a JPEG name could load back without
    // complaint.
    EXPECT_EQ(Image::detectFormat(written.data(), written.size()), Image::Format::Jpeg);
    Image back;
    ASSERT_TRUE(back.initWithImageFile(file));
    EXPECT_EQ(back.getWidth(), 40);
    EXPECT_EQ(back.getHeight(), 24);
    double error = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 40; ++x) {
        const Color4B a = src.getPixel(x, y), b = back.getPixel(x, y);
        // Sums the difference of the three colour channels. Divided by 40 x 24 x 3 it is the mean
        // error per channel, which must stay below 3 of 255.
        error += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        // The source had alpha 77, which is not carried over.
        ASSERT_EQ(b.a, 255);  // JPEG has no alpha
      }
    EXPECT_LT(error / (40 * 24 * 3), 3.0);
  }

  const Bytes grey = encodeGreyJpeg(17, 9, 90);
  Image image;
  ASSERT_TRUE(image.initWithImageData(grey.data(), grey.size()));
  EXPECT_EQ(image.getWidth(), 17);
  EXPECT_EQ(image.getHeight(), 9);
  // The last pixel of a size that is no multiple of the 8 x 8 block, so it comes from a partly
  // used block.
  const Color4B px = image.getPixel(16, 8);
  EXPECT_NEAR(px.r, 90, 2);
  EXPECT_EQ(px.r, px.g);
  EXPECT_EQ(px.r, px.b);
  EXPECT_EQ(px.a, 255);
}

// A file whose end marker got cut off after its last pixel data is a whole
// picture (as a PNG without its end chunk is); one that stops earlier, or a
// progressive one that stops between scans, is not.
TEST(ImageJpegCut, AMissingEndMarkerAfterCompletePixelsIsAccepted) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const Bytes whole = encodePhotoJpeg(120, 80, progressive);
    // Confirms that the file ends in the two-byte end marker FF D9, since the cuts below count
    // back from it.
    ASSERT_EQ(whole[whole.size() - 2], 0xFF);
    ASSERT_EQ(whole[whole.size() - 1], 0xD9);
    Image full;
    ASSERT_TRUE(full.initWithImageData(whole.data(), whole.size()));
    size_t lastScan = 0;  // where the last scan's header starts
    // FF DA starts a scan. Inside compressed pixel data an FF byte is followed by a stuffed 00, so
    // the pair does not turn up there by chance. The last hit wins: a baseline file has one scan
    // here, a progressive one several.
    for (size_t i = 0; i + 1 < whole.size(); ++i)
      if (whole[i] == 0xFF && whole[i + 1] == 0xDA) lastScan = i;
    ASSERT_GT(lastScan, 0u);

    const struct {
      const char* name;
      size_t length;
      bool accepted;
    } cuts[] = {
        {"without its end marker", whole.size() - 2, true},
        {"without the end marker's last byte", whole.size() - 1, true},
        {"short of its last 40 bytes", whole.size() - 40, false},
        {"cut before its last scan", lastScan, false},
    };
    for (const auto& cut : cuts) {
      SCOPED_TRACE(cut.name);
      LogCapture log;
      Image image;
      const bool ok = image.initWithImageData(whole.data(), cut.length);
      ASSERT_EQ(ok, cut.accepted) << (log.lines().empty() ? "" : log.lines()[0]);
      if (ok) {
        // The missing marker must not even cause a log line.
        EXPECT_TRUE(log.lines().empty());
        ASSERT_EQ(image.getDataLen(), full.getDataLen());
        EXPECT_EQ(std::memcmp(image.getData(), full.getData(), full.getDataLen()), 0) << "the same pixels";
      } else {
        EXPECT_TRUE(log.contains("Image: cannot decode"));
      }
    }
    // Wherever the file is cut, what is accepted is the whole picture.
    int accepted = 0;
    // Tries each prefix from empty to one byte short. Where exactly the decoder starts to accept
    // is left open; a picture with wrong or missing pixels is not.
    for (size_t length = 0; length < whole.size(); ++length) {
      LogCapture quiet;
      Image image;
      if (!image.initWithImageData(whole.data(), length)) continue;
      ++accepted;
      ASSERT_EQ(std::memcmp(image.getData(), full.getData(), full.getDataLen()), 0) << "cut at " << length;
    }
    // The cuts by one and by two bytes were accepted above, so fewer than 2 would mean the loop
    // tested nothing.
    EXPECT_GE(accepted, 2);
  }
}

// ---- bad input ----------------------------------------------------------------

TEST(ImageDecode, BadBytesFailWithALogLineAndLeaveTheImageAsItWas) {
  const Bytes png = rgbaNoisePng(64, 1);
  Image jpegSource;
  // Image picks the encoder by file ending, so the JPEG bytes are obtained through a temporary
  // file, which is read back and removed at once.
  ASSERT_TRUE(jpegSource.initWithRawData(64, 64, noise(64 * 64 * 4, 2).data()));
  const fs::path jpegFile = fs::temp_directory_path() / ("kvt_bad_" + std::to_string(::getpid()) + ".jpg");
  ASSERT_TRUE(jpegSource.saveToFile(jpegFile.string()));
  const Bytes jpeg = readAll(jpegFile);
  fs::remove(jpegFile);
  const Bytes pngMagic(png.begin(), png.begin() + 8);
  Bytes randomWithMagic = noise(1024, 4);
  // Lays the 8-byte signature over the noise, so the bytes pass as PNG by their start and must
  // fail later, at the first chunk.
  std::copy(pngMagic.begin(), pngMagic.end(), randomWithMagic.begin());
  Bytes badIdatCrc = png;
  // Changes one byte halfway through the file, in the stretch taken up by image data, without
  // updating the checksum.
  badIdatCrc[badIdatCrc.size() / 2] ^= 0x55;

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"1 byte", {0x89}},
      {"PNG magic only", pngMagic},
      {"PNG cut halfway", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"PNG cut before its image data", Bytes(png.begin(), png.begin() + 33)},
      {"PNG with a corrupt data chunk", badIdatCrc},
      {"random 1 KiB", noise(1024, 3)},
      {"random 1 KiB after PNG magic", randomWithMagic},
      {"PNG claiming 20000 x 20000", withIhdrSize(png, 20000, 20000)},
      {"PNG claiming 2^31-1 x 1", withIhdrSize(png, 0x7FFFFFFF, 1)},
      {"PNG claiming 0 x 64", withIhdrSize(png, 0, 64)},
      {"JPEG magic only", {0xFF, 0xD8, 0xFF}},
      {"JPEG cut halfway", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
  };
  Image image;
  ASSERT_TRUE(image.initWithRawData(2, 2, nullptr));
  // A marked pixel, so that an image quietly cleared or rebuilt at the same size would differ from
  // the copy below.
  image.setPixel(1, 1, {1, 2, 3, 4});
  const Bytes before(image.getData(), image.getData() + image.getDataLen());
  // The same image goes through every case, so it has to survive the whole row of failures and not
  // just one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
    EXPECT_TRUE(log.contains("Image: cannot decode")) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(Bytes(image.getData(), image.getData() + image.getDataLen()), before);
    // The factory reports the same failure as a null pointer.
    EXPECT_EQ(Image::createWithImageData(c.bytes.data(), c.bytes.size()), nullptr);
  }
}

TEST(ImageDecode, MissingFileAndBadRawSizesAreRefused) {
  LogCapture log;
  Image image;
  EXPECT_FALSE(image.initWithImageFile("/no/such/dir/pic.png"));
  EXPECT_TRUE(log.contains("/no/such/dir/pic.png"));
  EXPECT_TRUE(image.isEmpty());
  EXPECT_EQ(Image::createWithImageFile("/no/such/dir/pic.png"), nullptr);

  // Zero, negative and one past the limit are refused, on either side.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {Image::kMaxSide + 1, 1}, {1, Image::kMaxSide + 1}})
    EXPECT_FALSE(image.initWithRawData(w, h, nullptr)) << w << "x" << h;
  EXPECT_EQ(Image::create(0, 1), nullptr);
  // The limit itself is allowed. Without source data the pixels start out as transparent black,
  // checked at the far end of the row.
  ASSERT_TRUE(image.initWithRawData(Image::kMaxSide, 1, nullptr));
  EXPECT_EQ(image.getPixel(Image::kMaxSide - 1, 0), (Color4B{0, 0, 0, 0}));
}

// ---- size from the header -------------------------------------------------------

// What the header says, before any pixel is decoded: a caller refuses a
// picture too large for its use by this, so it must agree with the decoder.
TEST(ImageReadSize, TellsTheHeadersSizeAndRefusesWhatIsNoHeader) {
  const Bytes png = rgbaNoisePng(64, 1);
  const Bytes jpeg = encodePhotoJpeg(120, 80, false);
  const Bytes progressive = encodePhotoJpeg(33, 17, true);
  const Bytes grey = encodeGreyJpeg(17, 9, 90);
  // The size is reported as the header states it, even 20000 x 3, so judging it is left to the
  // caller. Zero and 2^31 are refused because PNG allows sides from 1 to 2^31 - 1 only.
  const struct {
    const char* name;
    Bytes bytes;
    bool ok;
    int width, height;
  } cases[] = {
      {"PNG 64 x 64", png, true, 64, 64},
      {"PNG header alone (33 bytes)", Bytes(png.begin(), png.begin() + 33), true, 64, 64},
      {"PNG saying 8192 x 8192", withIhdrSize(png, 8192, 8192), true, 8192, 8192},
      {"PNG saying 20000 x 3", withIhdrSize(png, 20000, 3), true, 20000, 3},
      {"PNG saying 0 x 64", withIhdrSize(png, 0, 64), false, 0, 0},
      {"PNG saying 2^31 x 1", withIhdrSize(png, 0x80000000u, 1), false, 0, 0},
      {"PNG cut inside its header", Bytes(png.begin(), png.begin() + 20), false, 0, 0},
      {"PNG magic only", Bytes(png.begin(), png.begin() + 8), false, 0, 0},
      {"JPEG 120 x 80", jpeg, true, 120, 80},
      {"progressive JPEG 33 x 17", progressive, true, 33, 17},
      {"grey JPEG 17 x 9", grey, true, 17, 9},
      {"JPEG cut before its frame header", Bytes(jpeg.begin(), jpeg.begin() + 20), false, 0, 0},
      {"JPEG magic only", {0xFF, 0xD8, 0xFF}, false, 0, 0},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false, 0, 0},
      {"empty", {}, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Values that no picture has, so a success that forgets to write them is noticed.
    int w = -1, h = -1;
    EXPECT_EQ(Image::readSize(c.bytes.data(), c.bytes.size(), &w, &h), c.ok);
    // After a refusal the two outputs are not looked at; callers should go by the return value.
    if (!c.ok) continue;
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    // Where the whole picture is there, the decoder agrees.
    Image image;
    // The order matters: the size limits keep the false 8192 x 8192 from being decoded, and the
    // length test skips the 33-byte header, which has no pixels. Only then is the decoder asked,
    // and its sizes are compared if it succeeds.
    if (w <= 200 && h <= 200 && c.bytes.size() > 100 && image.initWithImageData(c.bytes.data(), c.bytes.size())) {
      EXPECT_EQ(image.getWidth(), w);
      EXPECT_EQ(image.getHeight(), h);
    }
  }
}

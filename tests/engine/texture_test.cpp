/*
 * Checks textures, their cache and the PNG header reader against real files written to a temporary
 * directory. The cache is one instance shared by the whole process, so the fixture gives it a path
 * resolver before each test and empties it afterwards. Loading a PNG through the cache takes its
 * size first and its pixels on the first read, which is why several tests rewrite or delete a file
 * between those two steps. Failure cases are checked through captured log lines as well as null
 * results.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kvt/base/AutoreleasePool.h"
#include "kvt/base/Log.h"
#include "kvt/render/Image.h"
#include "kvt/render/Texture.h"
#include "kvt/render/TextureCache.h"

using namespace kvt;
namespace fs = std::filesystem;

namespace {

// The ASSERT macros return from this helper only, so after a failed write the calling test still
// runs on, already marked as failed.
void writeSolidPng(const fs::path& file, int w, int h, Color4B colour) {
  Image image;
  ASSERT_TRUE(image.initWithRawData(w, h, nullptr));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, colour);
  ASSERT_TRUE(image.saveToFile(file.string()));
}

class TextureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name separates
    // tests within one process.
    dir_ = fs::temp_directory_path() /
           ("kvt_texture_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "pics");
    writeSolidPng(dir_ / "pics/a.png", 3, 2, {10, 20, 30, 255});
    writeSolidPng(dir_ / "pics/b.png", 5, 4, {0, 0, 255, 128});
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before a
    // test opens the file.
    std::ofstream(dir_ / "pics/bad.png") << "this is not an image";
    // Game names resolve under pics/; anything else is not found.
    TextureCache::getInstance().setPathResolver([this](const std::string& name) {
      // Joining with an absolute path discards the left side, so file("a.png") resolves to itself
      // and ends at the same key as the bare name "a.png".
      const fs::path p = dir_ / "pics" / name;
      return fs::exists(p) ? p.string() : std::string();
    });
  }
  void TearDown() override {
    TextureCache::getInstance().removeAllTextures();
    // The resolver captures this fixture, while the cache outlives it. Left in place, it would use
    // a destroyed dir_ on the next lookup.
    TextureCache::getInstance().setPathResolver(nullptr);
    AutoreleasePool::getInstance().drain();
    fs::remove_all(dir_);
  }
  std::string file(const std::string& name) const { return (dir_ / "pics" / name).string(); }
  fs::path dir_;
};

}  // namespace

using TextureTest = TextureFiles;

TEST_F(TextureTest, IsASnapshotOfTheImageWhenMade) {
  Image image;
  ASSERT_TRUE(image.initWithImageFile(file("a.png")));
  Texture* texture = Texture::createWithImage(&image);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPath(), file("a.png"));
  EXPECT_EQ(texture->getContentSize(), Size(3, 2));

  image.setPixel(0, 0, {255, 255, 255, 0});
  // With four bytes a pixel, byte 5 is the green of the second pixel (4 * 1 + 1), hence the 20
  // expected from the texture below.
  image.getData()[5] = 99;
  EXPECT_EQ(texture->getPixel(0, 0), (Color4B{10, 20, 30, 255}));
  EXPECT_EQ(texture->getData()[5], 20);
  ASSERT_TRUE(image.initWithImageFile(file("b.png")));  // even a reload
  EXPECT_EQ(texture->getWidth(), 3);
  EXPECT_EQ(texture->getHeight(), 2);
  // 24 bytes, where the reloaded 5 by 4 image would need 80.
  EXPECT_EQ(texture->getDataLen(), 3u * 2 * 4);
  EXPECT_EQ(texture->getPixel(2, 1), (Color4B{10, 20, 30, 255}));

  Image drawn;
  ASSERT_TRUE(drawn.initWithRawData(1, 1, nullptr));
  EXPECT_TRUE(Texture::createWithImage(&drawn)->getPath().empty());

  LogCapture log;
  EXPECT_EQ(Texture::createWithImage(nullptr), nullptr);
  EXPECT_FALSE(log.lines().empty());
}

using TextureCacheTest = TextureFiles;

TEST_F(TextureCacheTest, LoadsOnceAndKeysByResolvedPath) {
  TextureCache& cache = TextureCache::getInstance();
  Texture* a = cache.addImage("a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getPath(), file("a.png"));
  EXPECT_EQ(a->getPixel(1, 1), (Color4B{10, 20, 30, 255}));
  // The same file by its name, its absolute path, or a later lookup.
  EXPECT_EQ(cache.addImage("a.png"), a);
  EXPECT_EQ(cache.addImage(file("a.png")), a);
  EXPECT_EQ(cache.getTextureForKey("a.png"), a);
  EXPECT_EQ(cache.getTextureForKey(file("a.png")), a);
  EXPECT_EQ(cache.getTextureCount(), 1u);
  // The cache's reference is the only one: nothing is left for the pool.
  EXPECT_EQ(a->getReferenceCount(), 1u);

  // A change on disk is not seen until the cache lets the texture go.
  writeSolidPng(file("a.png"), 1, 1, {1, 1, 1, 255});
  EXPECT_EQ(cache.addImage("a.png")->getWidth(), 3);
  // b.png does exist on disk, so null here means it was not loaded, not that it was not found.
  EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);  // lookups never load
}

TEST_F(TextureCacheTest, MissingOrUndecodableFilesGiveNullAndNameTheFile) {
  TextureCache& cache = TextureCache::getInstance();
  // Three ways to fail: a name the resolver cannot find, a file that is found but holds no image,
  // and an absolute path to nothing.
  for (const char* name : {"missing.png", "bad.png", "/no/such/abs.png"}) {
    SCOPED_TRACE(name);
    // Made anew for each name, so a line logged for an earlier one cannot satisfy the check.
    LogCapture log;
    EXPECT_EQ(cache.addImage(name), nullptr);
    EXPECT_TRUE(log.contains(name));
  }
  EXPECT_EQ(cache.getTextureCount(), 0u);
  // A failure is not remembered: once the file is good it loads.
  writeSolidPng(file("bad.png"), 2, 2, {0, 0, 0, 255});
  EXPECT_NE(cache.addImage("bad.png"), nullptr);
}

TEST_F(TextureCacheTest, PurgeEmptiesItWhileHeldTexturesLiveOn) {
  TextureCache& cache = TextureCache::getInstance();
  // This reference is what sets a.png apart from b.png when unused textures are removed.
  RefPtr<Texture> held = cache.addImage("a.png");
  ASSERT_NE(cache.addImage("b.png"), nullptr);

  cache.removeUnusedTextures();  // b is held by the cache alone
  EXPECT_EQ(cache.getTextureCount(), 1u);
  EXPECT_EQ(cache.getTextureForKey("a.png"), held.get());
  EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);

  cache.removeAllTextures();
  EXPECT_EQ(cache.getTextureCount(), 0u);
  EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
  EXPECT_EQ(held->getWidth(), 3);
  EXPECT_EQ(held->getReferenceCount(), 1u);
  // The next request loads afresh.
  Texture* again = cache.addImage("a.png");
  ASSERT_NE(again, nullptr);
  // Comparing addresses is sound only because held still keeps the old texture alive; a freed one
  // could have its address used again.
  EXPECT_NE(again, held.get());
}

TEST_F(TextureCacheTest, ImagesFromMemoryAreCachedUnderTheirKey) {
  TextureCache& cache = TextureCache::getInstance();
  Image image;
  ASSERT_TRUE(image.initWithRawData(4, 4, nullptr));
  Texture* t = cache.addImage(&image, "download:icon1");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(cache.getTextureForKey("download:icon1"), t);
  EXPECT_TRUE(cache.removeTextureForKey("download:icon1"));
  EXPECT_EQ(cache.getTextureCount(), 0u);

  LogCapture log;
  EXPECT_EQ(cache.addImage(nullptr, "k"), nullptr);
  // The image is valid here, so it is the empty key that is refused. The two refused calls leave
  // two log lines in all.
  EXPECT_EQ(cache.addImage(&image, ""), nullptr);
  EXPECT_EQ(log.lines().size(), 2u);
}

// A PNG texture knows its size from the header and decodes on the first pixel
// read; until then the file's body is not looked at.
TEST_F(TextureCacheTest, PngPixelsAreDecodedOnFirstReadAndKeptOnce) {
  TextureCache& cache = TextureCache::getInstance();
  Texture* b = cache.addImage("b.png");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getContentSize(), Size(5, 4));
  // Nothing is read before the first pixel read: the pixels are the file's
  // as it is then (same size here); after that a change is not seen.
  writeSolidPng(file("b.png"), 5, 4, {7, 8, 9, 255});
  EXPECT_EQ(b->getPixel(4, 3), (Color4B{7, 8, 9, 255}));
  EXPECT_EQ(b->getDataLen(), 5u * 4 * 4);
  writeSolidPng(file("b.png"), 5, 4, {1, 1, 1, 255});
  // First byte is the red of the first pixel: 7 from the file as first read, not 1 from the later
  // rewrite.
  EXPECT_EQ(b->getData()[0], 7);
}

// Whatever happens to the file between the header and the first read, the
// texture keeps the header's size and never reads out of bounds.
TEST_F(TextureCacheTest, AFileThatNoLongerMatchesItsHeaderReadsTransparentWithALogLine) {
  struct Case {
    const char* what;
    std::string replacement;  // "" for a file removed
  };
  std::string png;
  {
    writeSolidPng(file("c.png"), 2, 2, {1, 2, 3, 255});
    std::ifstream in(file("c.png"), std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Forty bytes cover the 8-byte signature and the 25-byte IHDR chunk, plus 7 bytes of what
  // follows. "resize" is a marker tested in the loop, not file content.
  const std::vector<Case> cases = {
      {"removed", ""},
      {"cut after its header", png.substr(0, 40)},
      {"another size", "resize"},
  };
  TextureCache& cache = TextureCache::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the cache would hand back the previous case's texture, whose pixels have
    // already been read.
    cache.removeAllTextures();
    writeSolidPng(file("a2.png"), 3, 2, {10, 20, 30, 255});
    Texture* t = cache.addImage("a2.png");
    ASSERT_NE(t, nullptr);
    // The file must change after addImage has taken the size and before getPixel asks for the
    // pixels.
    if (c.replacement.empty()) fs::remove(file("a2.png"));
    else if (c.replacement == "resize") writeSolidPng(file("a2.png"), 9, 9, {10, 20, 30, 255});
    else std::ofstream(file("a2.png"), std::ios::binary) << c.replacement;
    LogCapture log;
    // The 9 by 9 replacement has the original colour, so pixels wrongly taken from it would show
    // up as 10, 20, 30.
    EXPECT_EQ(t->getPixel(2, 1), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(t->getDataLen(), 3u * 2 * 4);
    EXPECT_EQ(t->getWidth(), 3);
    EXPECT_TRUE(log.contains("a2.png"));
    const size_t lines = log.lines().size();
    t->getPixel(0, 0);
    EXPECT_EQ(log.lines().size(), lines) << "logged once";
  }
}

TEST(ImageHeader, PngSizeComesFromTheHeaderAlone) {
  const fs::path dir = fs::temp_directory_path() / ("kvt_pngsize_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  writeSolidPng(dir / "ok.png", 7, 3, {1, 2, 3, 4});
  std::string png;
  {
    std::ifstream in(dir / "ok.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Overwrites bytes in a copy of the good file. The length stays the same, so every later field
  // keeps its offset.
  auto with = [&](size_t at, std::string bytes) {
    std::string s = png;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int w, h;
  };
  // Offsets follow the PNG layout: chunk type at 12, big-endian width at 16, height at 20, bit
  // depth at 24. A cut at 20 therefore loses the height, and bytes 00 00 40 01 make 16385, one
  // over the limit. Strings with zero bytes need an explicit length, or they would end at the
  // first zero.
  const std::vector<Case> cases = {
      {"whole file", png, true, 7, 3},
      {"header only, no pixels", png.substr(0, 33), true, 7, 3},
      {"cut inside the header", png.substr(0, 20), false, 0, 0},
      {"not a PNG", "GIF89a and some more bytes here", false, 0, 0},
      {"no IHDR first", with(12, "IDAT"), false, 0, 0},
      {"zero width", with(16, std::string("\0\0\0\0", 4)), false, 0, 0},
      {"wider than 16384", with(16, std::string("\0\0\x40\x01", 4)), false, 0, 0},
      {"bad depth", with(24, std::string("\x03", 1)), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir / "t.png", std::ios::binary) << c.bytes;
    // Reset for each case, so a refused file must leave both at zero.
    int w = 0, h = 0;
    EXPECT_EQ(Image::readPngSize((dir / "t.png").string(), &w, &h), c.ok);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
  int w = 0, h = 0;
  EXPECT_FALSE(Image::readPngSize((dir / "missing.png").string(), &w, &h));
  fs::remove_all(dir);
}

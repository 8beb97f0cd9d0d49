/*
 * Converts pixels between straight-alpha RGBA bytes and cairo's premultiplied ARGB32 words, and
 * keeps converted copies of textures for drawing. textureSurface looks a texture up in one shared
 * map, drops copies that no longer match its identity or generation, and builds the wanted one
 * through makeSurface and copyRgba. Entries stay in the map until sweepTextureSurfaces finds their
 * texture expired or dropTextureSurfaces empties it.
 */
#include "CairoPixels.h"

#include <cstring>
#include <unordered_map>

#include "kvt/render/Image.h"
#include "kvt/render/Texture.h"

namespace kvt {

namespace {

inline uint32_t mul255(uint32_t a, uint32_t b) {
  // a * b / 255, rounded, exact for all byte inputs.
  const uint32_t t = a * b + 128;
  // Adding t >> 8 turns a division by 256 into one by 255: for 255 * 128, t is 32768, and (32768 +
  // 128) >> 8 gives 128.
  return (t + (t >> 8)) >> 8;
}

void copyRgba(const uint8_t* rgba, int width, int height, cairo_surface_t* surface, const Color3B& tint) {
  // Direct pixel access has to sit between this flush, which finishes pending drawing, and the
  // mark_dirty below, which tells cairo to forget what it cached of the old pixels.
  cairo_surface_flush(surface);
  uint8_t* dst = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool tinted = tint != Color3B::white();
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = rgba + static_cast<size_t>(y) * width * 4;
    auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x, s += 4) {
      const uint32_t a = s[3];
      // Alpha is multiplied in first and the tint only scales the result down, so no channel
      // exceeds alpha, as premultiplied pixels require.
      uint32_t r = mul255(s[0], a), g = mul255(s[1], a), b = mul255(s[2], a);
      if (tinted) {
        r = mul255(r, tint.r);
        g = mul255(g, tint.g);
        b = mul255(b, tint.b);
      }
      // Shifting into a whole word gives cairo's native-endian layout on any byte order.
      d[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(surface);
}

// Holds at most one tinted copy; `tint` means something only while `tinted` is set.
struct CachedTexture {
  WeakRef<Texture> texture;
  uint32_t generation = 0;
  cairo_surface_t* plain = nullptr;
  cairo_surface_t* tinted = nullptr;
  Color3B tint;

  void dropSurfaces() {
    if (plain) cairo_surface_destroy(plain);
    if (tinted) cairo_surface_destroy(tinted);
    plain = tinted = nullptr;
  }
};

// Keyed by address; the weak reference tells a live texture from a new one
// that happens to reuse a freed one's address.
std::unordered_map<const Texture*, CachedTexture>& cache() {
  // Allocated once and never deleted, so no destructor runs on it at exit.
  static auto* c = new std::unordered_map<const Texture*, CachedTexture>();
  return *c;
}

cairo_surface_t* makeSurface(const Texture* t, const Color3B& tint) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t->getWidth(), t->getHeight());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    // cairo returns an error object rather than null, and that is released too.
    cairo_surface_destroy(s);
    return nullptr;
  }
  copyRgba(t->getData(), t->getWidth(), t->getHeight(), s, tint);
  return s;
}

}  // namespace

void copyRgbaToSurface(const uint8_t* rgba, int width, int height, cairo_surface_t* surface) {
  copyRgba(rgba, width, height, surface, Color3B::white());
}

void copySurfaceToRgba(cairo_surface_t* surface, uint8_t* rgba) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* src = cairo_image_surface_get_data(surface);
  for (int y = 0; y < height; ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
    uint8_t* d = rgba + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, d += 4) {
      const uint32_t p = s[x];
      const uint32_t a = p >> 24;
      if (a == 255) {
        d[0] = static_cast<uint8_t>(p >> 16);
        d[1] = static_cast<uint8_t>(p >> 8);
        d[2] = static_cast<uint8_t>(p);
        d[3] = 255;
      } else if (a == 0) {
        // Colour cannot be recovered at zero alpha, and the branch below would divide by zero.
        std::memset(d, 0, 4);
      } else {
        auto un = [a](uint32_t c) {
          // Rounded division by alpha: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. A
          // channel above its alpha would pass 255, hence the cap.
          const uint32_t v = (c * 255 + a / 2) / a;
          return static_cast<uint8_t>(v > 255 ? 255 : v);
        };
        d[0] = un((p >> 16) & 0xff);
        d[1] = un((p >> 8) & 0xff);
        d[2] = un(p & 0xff);
        d[3] = static_cast<uint8_t>(a);
      }
    }
  }
}

Image* imageFromSurface(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  Image* image = Image::create(width, height);
  if (!image) return nullptr;
  copySurfaceToRgba(surface, image->getData());
  return image;
}

cairo_surface_t* textureSurface(const Texture* texture, const Color3B& tint) {
  if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0) return nullptr;
  CachedTexture& entry = cache()[texture];
  if (entry.texture.get() != texture || entry.generation != texture->getGeneration()) {
    entry.dropSurfaces();
    entry.texture.reset(const_cast<Texture*>(texture));
    entry.generation = texture->getGeneration();
  }
  if (tint == Color3B::white()) {
    // A failed build leaves null here, so the next call tries again.
    if (!entry.plain) entry.plain = makeSurface(texture, tint);
    return entry.plain;
  }
  // Alternating between two tints rebuilds the copy on each change.
  if (!entry.tinted || entry.tint != tint) {
    if (entry.tinted) cairo_surface_destroy(entry.tinted);
    entry.tinted = makeSurface(texture, tint);
    entry.tint = tint;
  }
  return entry.tinted;
}

void sweepTextureSurfaces() {
  auto& c = cache();
  for (auto it = c.begin(); it != c.end();) {
    if (it->second.texture.expired()) {
      it->second.dropSurfaces();
      it = c.erase(it);
    } else {
      ++it;
    }
  }
}

void dropTextureSurfaces() {
  auto& c = cache();
  for (auto& [texture, entry] : c) entry.dropSurfaces();
  c.clear();
}

}  // namespace kvt

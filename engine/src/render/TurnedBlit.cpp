#include "TurnedBlit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kvt {

namespace {

// Texel positions are 16.16 fixed point, shifted by half a texel so that
// texel centres fall on whole numbers; bilinear weights keep the top 7 bits
// of the fraction, which keeps every product inside 16 bits.
constexpr double kOne = 65536.0;
constexpr int kWeightShift = 9;  // 16 fraction bits -> 7

struct Source {
  const uint8_t* data;  // the rect's top left pixel
  int stride, w, h;

  const uint8_t* row(int y) const { return data + static_cast<ptrdiff_t>(y) * stride; }
  uint32_t at(int x, int y) const {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(w) || static_cast<unsigned>(y) >= static_cast<unsigned>(h))
      return 0;
    return reinterpret_cast<const uint32_t*>(row(y))[x];
  }
};

#if defined(__SSE2__)

using Weight = __m128i;
inline Weight makeWeight(uint32_t s256) { return _mm_set1_epi16(static_cast<int16_t>(s256)); }

// The four taps as two pairs: top = (p00, p10), bottom = (p01, p11), 8 bits
// a channel. Result: the premultiplied sample, 16 bits a channel, low half.
inline __m128i bilinear(__m128i top, __m128i bottom, int32_t fu, int32_t fv) {
  const __m128i zero = _mm_setzero_si128();
  const int wx = (fu & 0xffff) >> kWeightShift, wy = (fv & 0xffff) >> kWeightShift;
  top = _mm_unpacklo_epi8(top, zero);
  bottom = _mm_unpacklo_epi8(bottom, zero);
  // top * 128 + (bottom - top) * wy: at most 255 * 128.
  __m128i col = _mm_add_epi16(_mm_slli_epi16(top, 7),
                              _mm_mullo_epi16(_mm_sub_epi16(bottom, top), _mm_set1_epi16(static_cast<int16_t>(wy))));
  // Left and right column side by side per channel, then weighted in pairs.
  col = _mm_unpacklo_epi16(col, _mm_srli_si128(col, 8));
  const __m128i wxs = _mm_set1_epi32((wx << 16) | (128 - wx));
  __m128i px = _mm_srli_epi32(_mm_madd_epi16(col, wxs), 14);
  return _mm_packs_epi32(px, zero);
}

// Scales samples (16 bits a channel, one pixel per half) by s256 / 256 and
// composites them over the pixels they belong to (same layout): premultiplied
// OVER, dst * (255 - alpha) / 255 rounded, plus the sample. No branch on
// alpha: 255 - 0 keeps dst exactly, 255 - 255 drops it.
inline __m128i over(__m128i px, __m128i dst, Weight s256, bool scaled) {
  if (scaled) px = _mm_srli_epi16(_mm_mullo_epi16(px, s256), 8);
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xff), 0xff);
  __m128i d = _mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha));
  d = _mm_add_epi16(d, _mm_set1_epi16(128));
  d = _mm_srli_epi16(_mm_add_epi16(d, _mm_srli_epi16(d, 8)), 8);
  return _mm_add_epi16(px, d);
}

inline void store(__m128i px, Weight s256, bool scaled, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*out)), zero);
  *out = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(over(px, dst, s256, scaled), zero)));
}

inline void store2(__m128i a, __m128i b, Weight s256, bool scaled, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i dst = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), zero);
  const __m128i px = over(_mm_unpacklo_epi64(a, b), dst, s256, scaled);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(px, zero));
}

// The sample of a pixel whose four taps lie inside the rect.
inline __m128i sampleInside(const Source& src, int32_t fu, int32_t fv) {
  const uint8_t* p = src.row(fv >> 16) + (fu >> 16) * 4;
  const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + src.stride));
  return bilinear(top, bottom, fu, fv);
}

// A run of pixels whose taps all lie inside the rect, two at a time.
inline void blendInside(const Source& src, int32_t& fu, int32_t& fv, int32_t du, int32_t dv, int n, Weight s256,
                        bool scaled, uint32_t* out) {
  for (; n >= 2; n -= 2, out += 2) {
    const __m128i a = sampleInside(src, fu, fv);
    const __m128i b = sampleInside(src, fu + du, fv + dv);
    store2(a, b, s256, scaled, out);
    fu += 2 * du;
    fv += 2 * dv;
  }
  if (n == 1) {
    store(sampleInside(src, fu, fv), s256, scaled, out);
    fu += du;
    fv += dv;
  }
}

// A pixel at the rect's edge: taps outside it are transparent.
inline void blendEdge(const Source& src, int32_t fu, int32_t fv, Weight s256, bool scaled, uint32_t* out) {
  const int x = fu >> 16, y = fv >> 16;
  const __m128i top = _mm_set_epi32(0, 0, static_cast<int>(src.at(x + 1, y)), static_cast<int>(src.at(x, y)));
  const __m128i bottom =
      _mm_set_epi32(0, 0, static_cast<int>(src.at(x + 1, y + 1)), static_cast<int>(src.at(x, y + 1)));
  store(bilinear(top, bottom, fu, fv), s256, scaled, out);
}

#else

// The same on plain integers: red and blue, then alpha and green, as two
// 16-bit lanes of a 32-bit word.
constexpr uint32_t kLanes = 0x00ff00ff;
using Weight = uint32_t;
inline Weight makeWeight(uint32_t s256) { return s256; }

// a + (b - a) * w / 128 per channel, w in 0..128.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t iw = 128 - w;
  const uint32_t rb = (((a & kLanes) * iw + (b & kLanes) * w) >> 7) & kLanes;
  const uint32_t ag = ((((a >> 8) & kLanes) * iw + ((b >> 8) & kLanes) * w) >> 7) & kLanes;
  return rb | (ag << 8);
}

inline void blendEdge(const Source& src, int32_t fu, int32_t fv, Weight s256, bool scaled, uint32_t* out) {
  const int x = fu >> 16, y = fv >> 16;
  const uint32_t wx = (fu & 0xffff) >> kWeightShift, wy = (fv & 0xffff) >> kWeightShift;
  uint32_t p = lerp(lerp(src.at(x, y), src.at(x + 1, y), wx), lerp(src.at(x, y + 1), src.at(x + 1, y + 1), wx), wy);
  if (scaled) {
    const uint32_t rb = (((p & kLanes) * s256) >> 8) & kLanes;
    const uint32_t ag = ((((p >> 8) & kLanes) * s256) >> 8) & kLanes;
    p = rb | (ag << 8);
  }
  if (p == 0) return;
  const uint32_t inv = 255 - (p >> 24), dst = *out;
  uint32_t rb = (dst & kLanes) * inv + 0x00800080;
  rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
  uint32_t ag = ((dst >> 8) & kLanes) * inv + 0x00800080;
  ag = (ag + ((ag >> 8) & kLanes)) & ~kLanes;
  *out = p + (rb | ag);
}

inline void blendInside(const Source& src, int32_t& fu, int32_t& fv, int32_t du, int32_t dv, int n, Weight s256,
                        bool scaled, uint32_t* out) {
  for (int i = 0; i < n; ++i, fu += du, fv += dv) blendEdge(src, fu, fv, s256, scaled, out + i);
}

#endif

// Narrows [from, to] to the x where lo < k * x + c < hi.
void narrow(double k, double c, double lo, double hi, double& from, double& to) {
  if (k == 0) {
    if (!(c > lo && c < hi)) to = from - 1;
    return;
  }
  double a = (lo - c) / k, b = (hi - c) / k;
  if (a > b) std::swap(a, b);
  from = std::max(from, a);
  to = std::min(to, b);
}

// A pixel index from a coordinate that may lie far outside any canvas (a
// sprite sent off to 1e20): clamped first, so the conversion stays defined.
int toInt(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e8, 1e8)); }

// False unless every rectangle lies on whole pixels.
bool wholePixelBoxes(const cairo_rectangle_list_t* clip) {
  if (clip->status != CAIRO_STATUS_SUCCESS) return false;
  for (int i = 0; i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    if (r.x != std::floor(r.x) || r.y != std::floor(r.y) || r.width != std::floor(r.width) ||
        r.height != std::floor(r.height))
      return false;
  }
  return true;
}

}  // namespace

bool blitTurned(cairo_t* cr, cairo_surface_t* source, int sx, int sy, int sw, int sh,
                const cairo_matrix_t& m, float alpha) {
  // Inside a pushed group the target is the group's own image, placed by its
  // device offset: canvas pixel (x, y) is its pixel (x + offX, y + offY).
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
      cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(source) != CAIRO_FORMAT_ARGB32 || sw <= 0 || sh <= 0 || sw > 16384 ||
      sh > 16384)
    return false;
  // Positions must fit 16.16 for every pixel stepped over: a rect shrunk by
  // more than 256 times is left to cairo.
  if (!(std::fabs(m.xx) + std::fabs(m.yx) <= 256)) return false;
  double offX = 0, offY = 0;
  cairo_surface_get_device_offset(target, &offX, &offY);
  if (offX != std::floor(offX) || offY != std::floor(offY)) return false;
  const int ox = static_cast<int>(offX), oy = static_cast<int>(offY);
  cairo_matrix_t back = m;
  if (cairo_matrix_invert(&back) != CAIRO_STATUS_SUCCESS) return false;

  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  cairo_restore(cr);
  if (!wholePixelBoxes(clip)) {
    cairo_rectangle_list_destroy(clip);
    return false;
  }

  const auto s256 = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 256));
  const Weight weight = makeWeight(s256);
  const bool scaled = s256 < 256;
  cairo_surface_flush(source);
  const Source src{cairo_image_surface_get_data(source) +
                       static_cast<ptrdiff_t>(sy) * cairo_image_surface_get_stride(source) + sx * 4,
                   cairo_image_surface_get_stride(source), sw, sh};

  // A sample is not wholly transparent only while the texel position is
  // within half a texel of the rect. Rows: that region's bounding box.
  double top = HUGE_VAL, bottom = -HUGE_VAL;
  for (double u : {-0.5, sw + 0.5})
    for (double v : {-0.5, sh + 0.5}) {
      double x = u, y = v;
      cairo_matrix_transform_point(&back, &x, &y);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }

  cairo_surface_flush(target);
  uint8_t* out = cairo_image_surface_get_data(target);
  const int outStride = cairo_image_surface_get_stride(target);
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  const auto du = static_cast<int32_t>(std::lround(m.xx * kOne)), dv = static_cast<int32_t>(std::lround(m.yx * kOne));
  for (int i = 0; i < clip->num_rectangles && s256 > 0; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    // In canvas pixels: the clip box, within the target's pixels.
    const int bx0 = std::max(-ox, static_cast<int>(r.x)), bx1 = std::min(width - ox, static_cast<int>(r.x + r.width));
    const int by0 = std::max({-oy, static_cast<int>(r.y), toInt(std::floor(top))});
    const int by1 =
        std::min({height - oy, static_cast<int>(r.y + r.height), toInt(std::ceil(bottom))});
    if (bx0 >= bx1 || by0 >= by1) continue;
    for (int y = by0; y < by1; ++y) {
      // At the centre (x + 0.5, y + 0.5) of pixel x: u = xx * (x + 0.5) + cu.
      const double py = y + 0.5;
      const double cu = m.xy * py + m.x0 - 0.5, cv = m.yy * py + m.y0 - 0.5;
      // Pixels with any tap inside, then those with all four inside (a
      // pixel's taps are texels floor(u) and floor(u) + 1).
      double from = -HUGE_VAL, to = HUGE_VAL;
      narrow(m.xx, cu, -1, sw, from, to);
      narrow(m.yx, cv, -1, sh, from, to);
      if (!(from <= to)) continue;
      double inFrom = from, inTo = to;
      narrow(m.xx, cu, 0, sw - 1, inFrom, inTo);
      narrow(m.yx, cv, 0, sh - 1, inFrom, inTo);
      // Centres to pixel indices, with a pixel of slack at the outer ends
      // (edge pixels check every tap) and a pixel kept off the inner run, so
      // rounding never lets an inside pixel read past the rect.
      const int x0 = std::max(bx0, toInt(std::floor(from - 0.5)) - 1);
      const int x1 = std::min(bx1, toInt(std::ceil(to - 0.5)) + 2);
      if (x0 >= x1) continue;
      int in0 = x1, in1 = x1;
      if (inFrom <= inTo) {
        in0 = std::clamp(toInt(std::ceil(inFrom - 0.5)) + 1, x0, x1);
        in1 = std::clamp(toInt(std::floor(inTo - 0.5)), in0, x1);
      }
      auto* row = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(y + oy) * outStride) + ox;
      int32_t fu = static_cast<int32_t>(std::lround((m.xx * (x0 + 0.5) + cu) * kOne));
      int32_t fv = static_cast<int32_t>(std::lround((m.yx * (x0 + 0.5) + cv) * kOne));
      // The stepped positions are linear in x, so the inner run reads inside
      // the rect if both its ends do; where rounding says otherwise, every
      // pixel of the row takes the checked path.
      if (in0 < in1) {
        auto inside = [&](int x) {
          const int64_t u = fu + static_cast<int64_t>(du) * (x - x0), v = fv + static_cast<int64_t>(dv) * (x - x0);
          return u >= 0 && v >= 0 && (u >> 16) + 1 < sw && (v >> 16) + 1 < sh;
        };
        if (!inside(in0) || !inside(in1 - 1)) in0 = in1 = x1;
      }
      int x = x0;
      for (; x < in0; ++x, fu += du, fv += dv) blendEdge(src, fu, fv, weight, scaled, row + x);
      blendInside(src, fu, fv, du, dv, in1 - in0, weight, scaled, row + x);
      x = in1;
      for (; x < x1; ++x, fu += du, fv += dv) blendEdge(src, fu, fv, weight, scaled, row + x);
    }
    cairo_surface_mark_dirty_rectangle(target, bx0 + ox, by0 + oy, bx1 - bx0, by1 - by0);
  }
  cairo_rectangle_list_destroy(clip);
  return true;
}

}  // namespace kvt

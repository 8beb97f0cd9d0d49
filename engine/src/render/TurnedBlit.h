#pragma once
// Engine-internal: draws a turned (rotated or skewed) image rect without
// cairo's general path.
//
// pixman composites a rotated bilinear source one pixel at a time through
// generic fetchers, at about ten times the cost per pixel of an upright one;
// a few rotated sprites then take most of a frame. This does the same sampling
// (bilinear, transparent outside the rect, so no neighbour in an atlas shows
// and the edges fade over half a texel) and composites OVER in one pass over
// the rows the rect covers.
#include <cairo.h>

namespace kvt {

// Composites the pixels (sx, sy, sw, sh) of `source` (a premultiplied ARGB32
// image surface) over cr's target, or the group pushed on it, multiplied by
// `alpha` (0..1). `deviceToTexel` maps a canvas pixel position to a position
// in the rect's texels ((0, 0) its top left corner, (sw, sh) its bottom
// right). Draws only where the clip allows. False, having drawn nothing, when
// the target is not an ARGB32 image on whole pixels, the clip is not
// whole-pixel boxes or the rect is shrunk beyond 1/256: the caller then lets
// cairo draw it.
bool blitTurned(cairo_t* cr, cairo_surface_t* source, int sx, int sy, int sw, int sh,
                const cairo_matrix_t& deviceToTexel, float alpha);

}  // namespace kvt

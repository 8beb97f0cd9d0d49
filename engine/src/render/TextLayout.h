#pragma once
// Engine-internal: the one Pango context every text layout comes from. Its
// font map is fixed at 72 dpi and its font options turn hinting off and keep
// glyph positions unrounded, so text measures the same on every machine and
// under any transform.
#include <pango/pangocairo.h>

namespace kvt {

// Made on first use, never destroyed (like the engine's singletons).
PangoContext* textContext();
// DejaVu Sans (bold or book) at `pixels`; the caller frees it.
PangoFontDescription* newTextFont(bool bold, float pixels);

}  // namespace kvt

#pragma once
// Engine-internal glue between our straight-alpha RGBA pixels (Image,
// Texture: top row first) and cairo's premultiplied native-endian ARGB32
// surfaces, plus the cache of drawable copies of textures.
#include <cairo.h>

#include <cstdint>

#include "kvt/base/Color.h"

namespace kvt {

class Image;
class Texture;

// Straight RGBA rows -> premultiplied ARGB32 surface of the same size.
// `rgba` holds width * height * 4 bytes.
void copyRgbaToSurface(const uint8_t* rgba, int width, int height, cairo_surface_t* surface);
// The reverse; `rgba` receives width * height * 4 bytes.
void copySurfaceToRgba(cairo_surface_t* surface, uint8_t* rgba);
// A new autoreleased Image holding the surface's pixels (null if cairo failed).
Image* imageFromSurface(cairo_surface_t* surface);

// A surface showing `texture`'s pixels, each multiplied by `tint` (white: the
// pixels as they are). The cache owns the surface; it stays valid until the
// next call for the same texture or the next sweep. A texture rebuilt with
// initWithImage, or freed and replaced at the same address, is noticed and
// its copy remade. Null for an empty texture.
cairo_surface_t* textureSurface(const Texture* texture, const Color3B& tint);
// Drops the copies of textures that no longer exist.
void sweepTextureSurfaces();
// Drops every copy.
void dropTextureSurfaces();

}  // namespace kvt

#include "kvt/render/Image.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kvt/base/Log.h"

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's extended colour spaces are needed (JCS_EXT_RGBA)"
#endif

// Both codecs report errors by longjmp. Each function below that calls setjmp
// keeps no object with a destructor in its own frame: every buffer it fills
// is owned by the caller and reached through a pointer, so a jump out of the
// codec only skips C frames and plain locals.

namespace kvt {
namespace {

constexpr size_t kErrorLength = 200;

// Both sides are checked before they are multiplied, and in 64 bits, so the product cannot
// overflow. Zero and negative sides are refused, which lets later code turn the values into
// size_t.
bool sizeInRange(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
         width * height <= Image::kMaxPixels;
}

// Resizes without letting bad_alloc escape into a codec's frames.
template <class T>
bool tryResize(std::vector<T>* v, size_t n) noexcept {
  try {
    v->resize(n);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The target must hold kErrorLength bytes. Longer text is cut and still gets its closing null
// byte.
void copyMessage(char* to, const char* from) { std::snprintf(to, kErrorLength, "%s", from); }

// ---- PNG decode --------------------------------------------------------------

struct PngSource {
  const uint8_t* data;
  size_t length;
  size_t offset;
  char error[kErrorLength];
};

// The error pointer of every PNG struct is a kErrorLength char buffer.
void pngOnError(png_structp png, png_const_charp message) {
  copyMessage(static_cast<char*>(png_get_error_ptr(png)), message);
  // libpng requires that an error handler does not return. The jump lands in the setjmp block of
  // decodePng or encodePng, with the message already stored for their caller.
  png_longjmp(png, 1);
}

// Given to libpng so that it does not fall back on its default handler, which prints warnings to
// stderr.
void pngOnWarning(png_structp, png_const_charp) {}

void pngReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // offset never passes length, so this subtraction cannot wrap, whereas offset + count could.
  if (count > src->length - src->offset) png_error(png, "data ends early");
  std::memcpy(out, src->data + src->offset, count);
  src->offset += count;
}

struct DecodedSize {
  int width = 0;
  int height = 0;
};

struct PngPixels {
  std::vector<uint8_t> bytes;
  std::vector<png_bytep> rows;  // interlaced images need every row at hand for each pass
};

// size is written only on success, but pixels may hold a partly decoded image after a failure, so
// the caller must look at the result before using them.
bool decodePng(PngSource* src, PngPixels* pixels, DecodedSize* size) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, src->error, pngOnError, pngOnWarning);
  if (!png) {
    copyMessage(src->error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    copyMessage(src->error, "out of memory");
    return false;
  }
  // png and info get their values before this point and keep them until they are destroyed, so
  // both are still defined when a jump lands here and can be freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, src, pngReadBytes);
  // libpng refuses a larger IHDR itself, before any allocation.
  png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // The limits given to libpng cover each side on its own; this also bounds the total number of
  // pixels. png_error does not return, so nothing below runs for a refused size.
  if (!sizeInRange(width, height)) png_error(png, "image too large");

  // Each image gets its alpha from just one place: its own channel, the tRNS chunk or a constant
  // 0xFF filler. A 2-bit grey image without tRNS, for instance, is widened to 8 bits, spread to
  // three channels and then given the filler, which makes four bytes per pixel.
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Has to be asked for before png_read_update_info fixes the output layout. It lets
  // png_read_image merge the passes of an interlaced file into whole rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t stride = static_cast<size_t>(width) * 4;
  // The pixel buffer is sized from stride, so any other row length must stop here, before libpng
  // writes rows into it. An image 5 pixels wide needs exactly 20 bytes per row.
  if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row layout");

  if (!tryResize(&pixels->bytes, stride * height) || !tryResize(&pixels->rows, height))
    png_error(png, "out of memory");
  // The row pointers are taken only now because resizing bytes may move its storage; it must not
  // be resized again before the read ends.
  for (png_uint_32 y = 0; y < height; ++y) pixels->rows[y] = pixels->bytes.data() + stride * y;
  png_read_image(png, pixels->rows.data());
  // Trailing chunks are not read: an image whose pixels all arrived is good
  // even when its end marker got cut off.
  png_destroy_read_struct(&png, &info, nullptr);
  size->width = static_cast<int>(width);
  size->height = static_cast<int>(height);
  return true;
}

// ---- JPEG decode and encode ---------------------------------------------------

struct JpegErrors {
  jpeg_error_mgr mgr;  // first, so the codec's err pointer is ours too
  jmp_buf jump;
  char error[kErrorLength];
  bool endOfData;   // the data ran out before the end marker
  bool hitMarker;   // the decoder needed bits where the data stopped
};

// Takes the place of libjpeg's default error_exit, which would end the process. Like the PNG
// handler it must not return, so it saves the text first and then jumps to the setjmp of the
// running codec function.
void jpegOnError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  copyMessage(e->error, message);
  std::longjmp(e->jump, 1);
}

// libjpeg pads cut-off data with an end marker and carries on with grey
// pixels. Running out of data is also what a file whose end marker alone is
// missing does, as the decoder reads ahead: the two are told apart once the
// pixels are decoded (see pixelsComplete).
void jpegOnMessage(j_common_ptr cinfo, int level) {
  // Negative levels are warnings about damaged data; zero and above are trace messages. The two
  // flags only collect evidence here, and decodeJpeg judges it after the last row.
  if (level >= 0) return;
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) e->endOfData = true;
  if (cinfo->err->msg_code == JWRN_HIT_MARKER) e->hitMarker = true;
}

// After the last row of a file whose data ran out: did every pixel get all
// of its data? The Huffman decoder warns when it had to make up bits; the
// arithmetic one does not, so such a file stays refused. A progressive file
// may also stop cleanly between scans: its coefficients then still lack
// refinement (coef_bits holds the precision still missing, -1 for none yet).
bool pixelsComplete(const jpeg_decompress_struct& cinfo, const JpegErrors& errors) {
  if (errors.hitMarker || cinfo.arith_code) return false;
  // A sequential file with several scans can lose a whole scan without hitMarker being set, so
  // once its data ran out it counts as incomplete.
  if (!cinfo.progressive_mode) return !jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo));
  if (!cinfo.coef_bits) return false;
  // Every coefficient of every component must have reached full precision. A single entry of 1
  // means one bit is still to come, and -1 means nothing has arrived, so either refuses the file.
  for (int c = 0; c < cinfo.num_components; ++c)
    for (int k = 0; k < DCTSIZE2; ++k)
      if (cinfo.coef_bits[c][k] != 0) return false;
  return true;
}

bool decodeJpeg(const uint8_t* data, size_t length, JpegErrors* errors,
                std::vector<uint8_t>* pixels, DecodedSize* size) {
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);  // jpeg_destroy on it is then safe at any point
  // jpeg_std_error fills in the whole manager, so our own handlers have to be put in after it.
  cinfo.err = jpeg_std_error(&errors->mgr);
  errors->mgr.error_exit = jpegOnError;
  errors->mgr.emit_message = jpegOnMessage;
  // Set before jpeg_create_decompress because that call can already report an error, and the
  // handler would then need a valid place to jump to.
  if (setjmp(errors->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
  jpeg_read_header(&cinfo, TRUE);
  if (!sizeInRange(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    copyMessage(errors->error, "image too large");
    return false;
  }
  // The codec can turn these three into RGBA, filling alpha with 255. CMYK and YCCK files take the
  // default branch. The output space has to be chosen between the two calls around this switch:
  // reading the header resets it, and starting the decompressor fixes the layout.
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_RGB:
    case JCS_YCbCr:
      cinfo.out_color_space = JCS_EXT_RGBA;
      break;
    default:
      jpeg_destroy_decompress(&cinfo);
      copyMessage(errors->error, "unsupported colour space (only grey and colour JPEGs are read)");
      return false;
  }
  jpeg_start_decompress(&cinfo);
  const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
  // The rows are decoded straight into this buffer, so both the four bytes per pixel and the full
  // size must be settled before the first scanline is read.
  if (cinfo.output_components != 4 || !tryResize(pixels, stride * cinfo.output_height)) {
    jpeg_destroy_decompress(&cinfo);
    copyMessage(errors->error, "cannot hold the decoded pixels");
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    // The codec advances output_scanline itself, so the row address follows from it and no table
    // of row pointers is needed, unlike in decodePng.
    JSAMPROW row = pixels->data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  // Has to come before the decompressor is destroyed, since coef_bits belongs to it.
  if (errors->endOfData && !pixelsComplete(cinfo, *errors)) {
    jpeg_destroy_decompress(&cinfo);
    copyMessage(errors->error, "the data stops before the last pixels");
    return false;
  }
  size->width = static_cast<int>(cinfo.output_width);
  size->height = static_cast<int>(cinfo.output_height);
  // Not finished: as with PNG, a missing end marker after complete pixels is fine.
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Reads the markers up to the first frame header: the size the decoder
// would allocate for, without decoding.
bool readJpegHeader(const uint8_t* data, size_t length, JpegErrors* errors, DecodedSize* size) {
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&errors->mgr);
  errors->mgr.error_exit = jpegOnError;
  errors->mgr.emit_message = jpegOnMessage;
  if (setjmp(errors->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
  const int got = jpeg_read_header(&cinfo, TRUE);
  // Data that ends inside the markers is padded with an end marker, which
  // reads as a header-only stream.
  const bool ok = got == JPEG_HEADER_OK && !errors->endOfData && cinfo.image_width > 0 && cinfo.image_height > 0;
  size->width = static_cast<int>(cinfo.image_width);
  size->height = static_cast<int>(cinfo.image_height);
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

struct JpegOutput {
  unsigned char* buffer = nullptr;  // malloc'd by libjpeg; the caller frees it
  unsigned long size = 0;
};

bool encodeJpeg(const uint8_t* rgba, int width, int height, JpegErrors* errors, JpegOutput* out) {
  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&errors->mgr);
  errors->mgr.error_exit = jpegOnError;
  if (setjmp(errors->jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out->buffer, &out->size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;  // the alpha byte is skipped
  // Reads in_color_space, so that must be set already. It also resets the quality, which is why
  // jpeg_set_quality follows.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const size_t stride = static_cast<size_t>(width) * 4;
  while (cinfo.next_scanline < cinfo.image_height) {
    // The cast is there only because libjpeg's row type is not const; the encoder just reads the
    // pixels.
    JSAMPROW row = const_cast<uint8_t*>(rgba) + stride * cinfo.next_scanline;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// ---- PNG encode ----------------------------------------------------------------

struct PngSink {
  std::vector<uint8_t>* bytes;
  char error[kErrorLength];
};

// Reports a lack of memory as false because pngWriteBytes runs inside libpng, and an exception
// must not pass through its C frames.
bool appendBytes(std::vector<uint8_t>* v, const uint8_t* data, size_t n) noexcept {
  try {
    v->insert(v->end(), data, data + n);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void pngWriteBytes(png_structp png, png_bytep data, size_t count) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (!appendBytes(sink->bytes, data, count)) png_error(png, "out of memory");
}

// Without a flush function libpng would use its default one, which treats the io pointer as a
// FILE, and here that pointer is a PngSink.
void pngFlush(png_structp) {}

bool encodePng(const uint8_t* rgba, int width, int height, PngSink* sink) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, sink->error, pngOnError, pngOnWarning);
  if (!png) {
    copyMessage(sink->error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    copyMessage(sink->error, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, pngWriteBytes, pngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<uint8_t*>(rgba) + stride * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- files -----------------------------------------------------------------------

bool readFile(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *error = std::strerror(errno);
    return false;
  }
  bool ok = true;
  uint8_t chunk[65536];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n > 0 && !appendBytes(out, chunk, n)) {
      *error = "out of memory";
      ok = false;
      break;
    }
    if (n < sizeof chunk) {
      // A short read means either the end of the file or a failure, and only ferror tells them
      // apart.
      if (std::ferror(f)) {
        *error = "read error";
        ok = false;
      }
      break;
    }
  }
  std::fclose(f);
  return ok;
}

// Writes a neighbouring ".part" file and renames it over the target only once it is complete, so a
// failed write leaves an existing file at path untouched. Being in the same directory keeps the
// rename within one file system.
bool writeFileReplacing(const std::string& path, const uint8_t* data, size_t length,
                        std::string* error) {
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    *error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(data, 1, length, f) == length;
  // fclose writes out what is still buffered, so a full disk may show up only here. It runs even
  // after a short fwrite, so that the file is closed before it is removed.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    *error = "write error";
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    *error = std::strerror(errno);
    // Comes after errno was turned into text, because remove may change errno.
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// suffix must be given in lower case, as only the characters of s are lowered. The cast matters
// because tolower is undefined for negative char values, which non-ASCII paths can contain.
bool endsWithNoCase(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

// Decodes into `pixels`; on failure `error` says why.
bool decode(const uint8_t* data, size_t length, std::vector<uint8_t>* pixels, DecodedSize* size,
            std::string* error) {
  switch (Image::detectFormat(data, length)) {
    case Image::Format::Png: {
      PngSource src{data, length, 0, {}};
      PngPixels decoded;
      if (decodePng(&src, &decoded, size)) {
        pixels->swap(decoded.bytes);
        return true;
      }
      *error = std::string("bad PNG: ") + src.error;
      return false;
    }
    case Image::Format::Jpeg: {
      // The braces clear endOfData and hitMarker; the message handler only ever sets them to true.
      JpegErrors errors{};
      if (decodeJpeg(data, length, &errors, pixels, size)) return true;
      *error = std::string("bad JPEG: ") + errors.error;
      return false;
    }
    case Image::Format::Unknown:
      break;
  }
  *error = length == 0 ? "no data" : "not a PNG or JPEG";
  return false;
}

}  // namespace

// Null or short data gives Unknown instead of being read past its end. For JPEG the third byte is
// the 0xFF that opens the marker following the start-of-image marker.
Image::Format Image::detectFormat(const uint8_t* data, size_t length) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data && length >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) return Format::Png;
  if (data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return Format::Jpeg;
  return Format::Unknown;
}

bool Image::readSize(const uint8_t* data, size_t length, int* width, int* height) {
  switch (detectFormat(data, length)) {
    case Format::Png: {
      // The first chunk must be IHDR (libpng refuses anything else): its
      // 13 bytes start with the width and the height, big-endian.
      if (length < 24 || std::memcmp(data + 8, "\0\0\0\x0dIHDR", 8) != 0) return false;
      auto be32 = [](const uint8_t* b) {
        return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
      };
      const uint32_t w = be32(data + 16), h = be32(data + 20);
      // PNG limits both to 2^31 - 1.
      if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
      *width = static_cast<int>(w);
      *height = static_cast<int>(h);
      return true;
    }
    case Format::Jpeg: {
      JpegErrors errors{};
      DecodedSize size;
      if (!readJpegHeader(data, length, &errors, &size)) return false;
      *width = size.width;
      *height = size.height;
      return true;
    }
    case Format::Unknown:
      break;
  }
  return false;
}

bool Image::readPngSize(const std::string& path, int* width, int* height) {
  // Signature (8), IHDR length (4) and type (4), width (4), height (4), bit
  // depth (1), colour type (1).
  uint8_t head[26];
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  int w = 0, h = 0;
  if (n != sizeof head || detectFormat(head, n) != Format::Png || !readSize(head, n, &w, &h)) return false;
  const int depth = head[24], colorType = head[25];
  // The combinations a PNG may have; anything else the decoder refuses.
  const bool depthOk = colorType == 0   ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                       : colorType == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                       : (colorType == 2 || colorType == 4 || colorType == 6) && (depth == 8 || depth == 16);
  if (!depthOk || !sizeInRange(w, h)) return false;
  *width = w;
  *height = h;
  return true;
}

void Image::moveDataTo(std::vector<uint8_t>* out) {
  out->swap(_data);
  _data.clear();
  _data.shrink_to_fit();
  _width = _height = 0;
  _filePath.clear();
}

// Gives a transparent black image, because a null pixel pointer leaves the zero-filled buffer as
// it is. Returns null when the size is refused or memory runs out.
Image* Image::create(int width, int height) {
  auto* image = new Image();
  if (!image->initWithRawData(width, height, nullptr)) {
    image->release();
    return nullptr;
  }
  image->autorelease();
  return image;
}

Image* Image::createWithImageFile(const std::string& path) {
  auto* image = new Image();
  if (!image->initWithImageFile(path)) {
    image->release();
    return nullptr;
  }
  image->autorelease();
  return image;
}

Image* Image::createWithImageData(const uint8_t* data, size_t length) {
  auto* image = new Image();
  if (!image->initWithImageData(data, length)) {
    image->release();
    return nullptr;
  }
  image->autorelease();
  return image;
}

// The only init method that records a path; the other two clear it, so a stored path always names
// the file the current pixels were read from.
bool Image::initWithImageFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!readFile(path, &bytes, &error)) {
    log("Image: cannot read %s: %s", path.c_str(), error.c_str());
    return false;
  }
  std::vector<uint8_t> pixels;
  DecodedSize size;
  if (!decode(bytes.data(), bytes.size(), &pixels, &size, &error)) {
    log("Image: cannot decode %s: %s", path.c_str(), error.c_str());
    return false;
  }
  _data.swap(pixels);
  _width = size.width;
  _height = size.height;
  _filePath = path;
  return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
  std::vector<uint8_t> pixels;
  DecodedSize size;
  std::string error;
  if (!decode(data, length, &pixels, &size, &error)) {
    log("Image: cannot decode %zu bytes of image data: %s", length, error.c_str());
    return false;
  }
  _data.swap(pixels);
  _width = size.width;
  _height = size.height;
  _filePath.clear();
  return true;
}

// rgba, when not null, must point to width * height * 4 bytes without padding between rows: 100 by
// 50 pixels need 20000 bytes.
bool Image::initWithRawData(int width, int height, const uint8_t* rgba) {
  if (!sizeInRange(width, height)) {
    log("Image: refused raw size %dx%d", width, height);
    return false;
  }
  const size_t length = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::vector<uint8_t> pixels;
  if (!tryResize(&pixels, length)) {
    log("Image: out of memory for %dx%d", width, height);
    return false;
  }
  // Copied before the swap, so rgba may even point into this image's current pixels.
  if (rgba) std::memcpy(pixels.data(), rgba, length);
  _data.swap(pixels);
  _width = width;
  _height = height;
  _filePath.clear();
  return true;
}

// Paths ending in .jpg or .jpeg, in either case, are written as JPEG and lose their alpha. Any
// other path, including one without an extension, is written as PNG.
bool Image::saveToFile(const std::string& path) const {
  if (isEmpty()) {
    log("Image: nothing to save to %s (empty image)", path.c_str());
    return false;
  }
  std::string error;
  if (endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg")) {
    JpegErrors errors{};
    JpegOutput out;
    const bool encoded = encodeJpeg(_data.data(), _width, _height, &errors, &out);
    const bool saved = encoded && writeFileReplacing(path, out.buffer, out.size, &error);
    std::free(out.buffer);
    // After a failed encoding nothing was written and error is still empty, so the codec's own
    // message is put in for the log line.
    if (!encoded) error = std::string("JPEG encoder: ") + errors.error;
    if (!saved) log("Image: cannot save %s: %s", path.c_str(), error.c_str());
    return saved;
  }
  std::vector<uint8_t> bytes;
  PngSink sink{&bytes, {}};
  if (!encodePng(_data.data(), _width, _height, &sink)) {
    log("Image: cannot save %s: PNG encoder: %s", path.c_str(), sink.error);
    return false;
  }
  if (!writeFileReplacing(path, bytes.data(), bytes.size(), &error)) {
    log("Image: cannot save %s: %s", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

Color4B Image::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
  // Rows follow each other without padding: in an image 10 wide, pixel (3, 2) starts at byte (2 *
  // 10 + 3) * 4 = 92. Widening y first keeps the arithmetic in size_t.
  const uint8_t* p = _data.data() + (static_cast<size_t>(y) * _width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Writes outside the image are dropped silently, matching getPixel, which answers them with
// transparent black.
void Image::setPixel(int x, int y, const Color4B& color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* p = _data.data() + (static_cast<size_t>(y) * _width + x) * 4;
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

}  // namespace kvt

#pragma once
// Parses JSON that comes from outside (web replies, config files, manifests)
// at a bounded cost.
//
// rapidjson's default parser recurses once per nesting level, so a reply of a
// few hundred thousand '[' overflows the thread's stack. parseJson first
// measures the nesting in one pass over the bytes (strings skipped, escapes
// honoured) and refuses text nested deeper than `maxDepth`; what passes is
// parsed with the iterative parser, which keeps its stack on the heap. The
// document then holds at most `maxDepth` levels, so callers may walk it
// recursively.
//
// On failure the document is left null and `error` (when given) says why in
// words fit for a log line; the caller logs it once with the name of what
// failed.
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace kvt {

// Deeper than any document the game reads or writes (they stay within a
// handful of levels), far below what would cost real time or memory.
constexpr int kJsonMaxDepth = 64;

bool parseJson(rapidjson::Document& doc, std::string_view text, int maxDepth = kJsonMaxDepth,
               std::string* error = nullptr);

// The deepest nesting of arrays and objects in `text` (0 for a scalar),
// stopping early once it passes `limit`. Malformed text is measured as far as
// it goes; the parser reports the malformation itself.
int jsonDepth(std::string_view text, int limit);

}  // namespace kvt

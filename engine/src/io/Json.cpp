/*
 * Parses JSON text into a document, refusing text nested too deeply. parseJson has jsonDepth scan
 * the raw characters first, so the parser never sees text over the limit.
 */
#include "kvt/io/Json.h"

#include <rapidjson/error/en.h>

namespace kvt {

int jsonDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      // Brackets inside a string do not count: {"a":"[["} has depth 1.
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          // Stops at the first level too many: with limit 2, "[[[[" returns 3, not 4.
          if (deepest > limit) return deepest;
        }
        break;
      case ']':
      case '}':
        // Stray closers are left for the parser to reject.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

bool parseJson(rapidjson::Document& doc, std::string_view text, int maxDepth, std::string* error) {
  doc.SetNull();
  if (jsonDepth(text, maxDepth) > maxDepth) {
    if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError()) {
    if (error)
      *error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at offset " +
               std::to_string(doc.GetErrorOffset());
    doc.SetNull();
    return false;
  }
  return true;
}

}  // namespace kvt

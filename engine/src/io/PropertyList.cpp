/*
 * Turns XML property lists into flat string dictionaries. Text is passed in or loaded by name
 * through FileUtils, and both ways meet in parseDocument(), which yields a list: one dictionary
 * for a top-level dict, one per dict item for an array. Malformed entries are skipped and summed
 * up in one log line, while bad XML or an unexpected top level gives an empty result.
 */
#include "kvt/io/PropertyList.h"

#include <tinyxml2.h>

#include <cstring>

#include "kvt/base/Log.h"
#include "kvt/io/FileUtils.h"

namespace kvt {
namespace {

using Dictionary = PropertyList::Dictionary;

// A list with one dictionary may come from a dict or an array; this tells parseDictionary() which.
enum class TopLevel { None, Dict, Array };

// Collects skipped entries so a sloppy file costs one log line, not hundreds.
struct Problems {
  int count = 0;
  std::string first;
  void add(std::string what) {
    if (count++ == 0) first = std::move(what);
  }
};

// Null, which GetText() gives for an empty element, becomes an empty string; a 42 between line
// breaks and spaces becomes "42".
std::string trimmed(const char* text) {
  if (!text) return "";
  const char* begin = text;
  const char* end = text + std::strlen(text);
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (begin < end && space(*begin)) ++begin;
  while (end > begin && space(end[-1])) --end;
  return std::string(begin, end);
}

// Pairs each key with the element after it. The elements key a, key b, true give b = "1" and one
// problem, as a was left without a value.
Dictionary readDict(const tinyxml2::XMLElement* dict, Problems& problems) {
  Dictionary out;
  const char* pendingKey = nullptr;
  for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* name = e->Name();
    if (std::strcmp(name, "key") == 0) {
      if (pendingKey) problems.add(std::string("key '") + pendingKey + "' has no value");
      // An empty key element still counts as a key, so null keeps its single meaning of no key
      // waiting.
      pendingKey = e->GetText() ? e->GetText() : "";
      continue;
    }
    if (!pendingKey) {
      problems.add(std::string("<") + name + "> on line " + std::to_string(e->GetLineNum()) +
                   " has no key");
      continue;
    }
    const std::string key = pendingKey;
    // Used up before the value is looked at, so an unknown value does not pass its key on to the
    // next element.
    pendingKey = nullptr;
    if (std::strcmp(name, "string") == 0) {
      // Strings keep their surrounding spaces, unlike the types in the next branch. A repeated key
      // overwrites the earlier value.
      out[key] = e->GetText() ? e->GetText() : "";
    } else if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0 ||
               std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
      out[key] = trimmed(e->GetText());
    } else if (std::strcmp(name, "true") == 0) {
      out[key] = "1";
    } else if (std::strcmp(name, "false") == 0) {
      out[key] = "0";
    } else if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
      // Nested containers are not part of the flat dictionaries we hand out.
      out.erase(key);
    } else {
      problems.add("key '" + key + "' has an unknown value <" + name + ">");
    }
  }
  // A key at the very end has no following element to expose it in the loop.
  if (pendingKey) problems.add(std::string("key '") + pendingKey + "' has no value");
  return out;
}

std::vector<Dictionary> parseDocument(const std::string& xml, const std::string& source,
                                      TopLevel& top) {
  // Set ahead of the early returns, so that a failure leaves None and not an undefined value.
  top = TopLevel::None;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
    log("plist: %s: bad XML: %s", source.c_str(), doc.ErrorStr());
    return {};
  }
  const tinyxml2::XMLElement* root = doc.RootElement();
  // The plist wrapper is optional: a bare dict or array as the document root is read as well.
  if (root && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
  if (!root) {
    log("plist: %s: the property list is empty", source.c_str());
    return {};
  }
  Problems problems;
  std::vector<Dictionary> list;
  if (std::strcmp(root->Name(), "dict") == 0) {
    top = TopLevel::Dict;
    list.push_back(readDict(root, problems));
  } else if (std::strcmp(root->Name(), "array") == 0) {
    top = TopLevel::Array;
    // Items that are not dicts leave no gap: dict, string, dict gives two dictionaries, so
    // positions in the result can differ from those in the array.
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (std::strcmp(e->Name(), "dict") == 0) {
        list.push_back(readDict(e, problems));
      } else {
        problems.add(std::string("array item <") + e->Name() + "> on line " +
                     std::to_string(e->GetLineNum()) + " is not a dict");
      }
    }
  } else {
    log("plist: %s: the top level is <%s>, expected <dict> or <array>", source.c_str(), root->Name());
    return {};
  }
  if (problems.count > 0) {
    log("plist: %s: skipped %d malformed entr%s; first: %s", source.c_str(), problems.count,
        problems.count == 1 ? "y" : "ies", problems.first.c_str());
  }
  return list;
}

// The file's text through the search paths; false (logged) when missing.
bool load(const std::string& name, std::string& xml, std::string& path) {
  FileUtils& files = FileUtils::getInstance();
  path = files.fullPathForFilename(name);
  if (path.empty()) {
    log("plist: %s: file not found", name.c_str());
    return false;
  }
  // The path is already absolute, so no second search happens. A read error gives empty text,
  // which the parser then rejects as bad XML.
  xml = files.getStringFromFile(path);
  return true;
}

}  // namespace

// An empty list can mean a failure or an array without dicts; source serves only the log messages.
std::vector<Dictionary> PropertyList::parse(const std::string& xml, const std::string& source) {
  TopLevel top;
  return parseDocument(xml, source, top);
}

std::vector<Dictionary> PropertyList::read(const std::string& name) {
  std::string xml, path;
  if (!load(name, xml, path)) return {};
  return parse(xml, path);
}

Dictionary PropertyList::parseDictionary(const std::string& xml, const std::string& source) {
  TopLevel top;
  std::vector<Dictionary> list = parseDocument(xml, source, top);
  // None needs no message here, since parseDocument() has already logged the reason.
  if (top == TopLevel::Array) {
    log("plist: %s: expected a top-level <dict>, found an <array>", source.c_str());
    return {};
  }
  return list.empty() ? Dictionary{} : std::move(list.front());
}

Dictionary PropertyList::readDictionary(const std::string& name) {
  std::string xml, path;
  if (!load(name, xml, path)) return {};
  return parseDictionary(xml, path);
}

}  // namespace kvt

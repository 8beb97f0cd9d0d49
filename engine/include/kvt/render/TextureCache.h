#pragma once
// The one texture cache: every image file is loaded once and shared by the
// sprites that show it (a PNG's pixels are decoded on their first read, see
// Texture), keyed by the file's resolved path. The director purges
// it (removeAllTextures) when asked to drop cached data. Like every engine
// singleton it is made on first use and never destroyed.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "kvt/base/Ref.h"

namespace kvt {

class Image;
class Texture;

class TextureCache {
 public:
  // Turns a name as the game writes it ("PNG/ui/start.png", "hui.png") into a
  // file path; an empty result means "not found". FileUtils installs its
  // search-path lookup here.
  using PathResolver = std::function<std::string(const std::string&)>;

  static TextureCache& getInstance();

  // Null restores the default, which takes every name as a path.
  void setPathResolver(PathResolver resolver);
  // Absolute paths are taken as they are; other names go through the resolver.
  std::string resolvePath(const std::string& name) const;

  // The cached texture for `name`, loading and caching it on first use.
  // Null, with a log line naming `name`, when the file is missing, or is not
  // a PNG with a good header and cannot be decoded either (nothing is cached
  // then, so a later call tries again). The cache
  // holds its own reference; the caller retains the texture to keep it past
  // a purge.
  Texture* addImage(const std::string& name);
  // Caches a snapshot of `image` under `key` (replacing what the key held),
  // for pixels that come from somewhere other than a file, e.g. a download.
  Texture* addImage(const Image* image, const std::string& key);

  // Looks `key` up as given, then as resolved. Never loads.
  Texture* getTextureForKey(const std::string& key) const;

  bool removeTextureForKey(const std::string& key);
  void removeTexture(const Texture* texture);
  // Drops every cached texture. Textures still retained elsewhere live on.
  void removeAllTextures();
  // Drops the textures nobody but the cache holds.
  void removeUnusedTextures();

  size_t getTextureCount() const { return _textures.size(); }

 private:
  TextureCache() = default;

  PathResolver _resolver;
  std::unordered_map<std::string, RefPtr<Texture>> _textures;
};

}  // namespace kvt

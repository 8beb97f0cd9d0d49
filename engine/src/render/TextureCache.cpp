/*
 * Keeps textures in one map, keyed by resolved path for files and by the caller's own key for
 * images made in memory. Lookup and removal by key try the key as given and then its resolved
 * path, so both sorts are found. The map's RefPtr owns each entry; the raw pointers handed out
 * carry no reference for the caller.
 */
#include "kvt/render/TextureCache.h"

#include "kvt/base/Log.h"
#include "kvt/render/Image.h"
#include "kvt/render/Texture.h"

namespace kvt {

TextureCache& TextureCache::getInstance() {
  static TextureCache* cache = new TextureCache();
  return *cache;
}

void TextureCache::setPathResolver(PathResolver resolver) { _resolver = std::move(resolver); }

std::string TextureCache::resolvePath(const std::string& name) const {
  // Absolute paths pass through unchanged, as does any name while no resolver is set. An empty
  // result means not found to addImage.
  if (name.empty() || name.front() == '/' || !_resolver) return name;
  return _resolver(name);
}

Texture* TextureCache::addImage(const std::string& name) {
  const std::string path = resolvePath(name);
  if (path.empty()) {
    log("TextureCache: image not found: %s", name.c_str());
    return nullptr;
  }
  if (auto it = _textures.find(path); it != _textures.end()) return it->second.get();

  // A PNG is decoded when first drawn or read; anything else now.
  auto* texture = new Texture();
  // False here means no PNG size could be read, so the file is decoded in full instead.
  if (!texture->initWithPngFile(path)) {
    Image image;
    if (!image.initWithImageFile(path)) {
      texture->release();
      log("TextureCache: cannot load image %s", name.c_str());
      return nullptr;
    }
    texture->initWithImage(&image);
  }
  RefPtr<Texture>& slot = _textures[path];
  slot = texture;
  texture->release();  // the cache's RefPtr is now the only owner
  return texture;
}

Texture* TextureCache::addImage(const Image* image, const std::string& key) {
  if (!image || key.empty()) {
    log("TextureCache: addImage needs an image and a key (key \"%s\")", key.c_str());
    return nullptr;
  }
  auto* texture = new Texture();
  texture->initWithImage(image);
  // Replaces a texture already under this key, whereas addImage by name returns the existing one.
  _textures[key] = texture;
  texture->release();
  return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
  if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
  const std::string path = resolvePath(key);
  if (path != key)
    if (auto it = _textures.find(path); it != _textures.end()) return it->second.get();
  return nullptr;
}

bool TextureCache::removeTextureForKey(const std::string& key) {
  if (_textures.erase(key) > 0) return true;
  const std::string path = resolvePath(key);
  return path != key && _textures.erase(path) > 0;
}

void TextureCache::removeTexture(const Texture* texture) {
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (it->second.get() == texture) it = _textures.erase(it);
    else ++it;
  }
}

void TextureCache::removeAllTextures() {
  // Swap first: a texture's destructor must not find the map half cleared.
  std::unordered_map<std::string, RefPtr<Texture>> old;
  old.swap(_textures);
}

void TextureCache::removeUnusedTextures() {
  for (auto it = _textures.begin(); it != _textures.end();) {
    // A count of 1 is the map's own reference, so nobody else holds the texture.
    if (it->second->getReferenceCount() == 1) it = _textures.erase(it);
    else ++it;
  }
}

}  // namespace kvt

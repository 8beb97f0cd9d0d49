/*
 * Keeps the books on one music track and a list of effects: play, pause and stop here change
 * recorded states and decode or output no sound. Both play calls run the file name through
 * resolve(), which caches its answers, failures included. playEffect() appends a record and
 * returns its id, and the later calls on single effects look the record up by that id. Music and
 * effects share the path cache but have separate states.
 */
#include "kvt/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "kvt/base/Log.h"

namespace kvt {

AudioEngine& AudioEngine::getInstance() {
  static AudioEngine* instance = new AudioEngine();
  return *instance;
}

void AudioEngine::setPathResolver(PathResolver resolver) {
  // Cached paths came from the old resolver, so they must go with it.
  _resolver = std::move(resolver);
  _lookedUp.clear();
}

std::string AudioEngine::resolve(const std::string& file) {
  if (file.empty()) return {};
  if (auto it = _lookedUp.find(file); it != _lookedUp.end()) return it->second;
  std::string path = _resolver ? _resolver(file) : file;
  // The existence check also covers resolvers that hand the name back
  // unchanged when they cannot find it.
  std::error_code ec;
  // With the error code passed in, a failing file check counts as missing instead of throwing. The
  // empty path is cached as well, so a missing file is logged once and not on each play, until the
  // cache is cleared.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    log("audio: missing '%s'", file.c_str());
    path.clear();
    if (_missing.size() < kKeptNames) _missing.push_back(file);
  }
  // The game names a few dozen sounds; a caller making up names without end
  // only costs fresh lookups.
  if (_lookedUp.size() >= kKeptNames) _lookedUp.clear();
  _lookedUp.emplace(file, path);
  return path;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (file.empty()) return;
  // Called for its log line and cache entry; the path is not used, and a missing file still
  // becomes the playing track.
  resolve(file);
  _musicFile = file;
  _musicLoop = loop;
  _musicState = AudioState::Playing;
}

void AudioEngine::stopBackgroundMusic() { _musicState = AudioState::Stopped; }

void AudioEngine::pauseBackgroundMusic() {
  if (_musicState == AudioState::Playing) _musicState = AudioState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
  // Works from Paused alone, so music that was stopped stays stopped.
  if (_musicState == AudioState::Paused) _musicState = AudioState::Playing;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  // NaN fails both comparisons of the clamp below and would be stored as it is.
  if (std::isnan(volume)) {
    log("audio: background volume is not a number, using 0");
    volume = 0.0f;
  }
  _musicVolume = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
}

// Returns 0 for an empty name. A missing file still gets a record and an id, with an empty path.
unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  if (file.empty()) return 0;
  std::string path = resolve(file);
  EffectRecord r;
  r.id = _nextId++;
  r.file = file;
  r.path = std::move(path);
  r.loop = loop;
  r.pitch = pitch;
  r.pan = pan;
  r.gain = gain;
  r.state = AudioState::Playing;
  _effects.push_back(std::move(r));
  // Read before trim(), which may erase this very record when all the older ones are sounding
  // loops and this is a one-shot.
  const unsigned id = _effects.back().id;
  trim();
  return id;
}

void AudioEngine::trim() {
  if (_effects.size() <= kKeptEffects) return;
  // The oldest record that no longer sounds, or is a one-shot, goes; the
  // loops still sounding are few, so the search ends near the front.
  for (auto it = _effects.begin(); it != _effects.end(); ++it)
    if (!it->loop || it->state == AudioState::Stopped) {
      _effects.erase(it);
      return;
    }
}

// Ids are handed out from 1 in play order, so the records are sorted by id.
EffectRecord* AudioEngine::find(unsigned id) {
  if (id == 0 || _effects.empty()) return nullptr;
  auto it = std::lower_bound(_effects.begin(), _effects.end(), id,
                             [](const EffectRecord& r, unsigned v) { return r.id < v; });
  return it != _effects.end() && it->id == id ? &*it : nullptr;
}

const EffectRecord* AudioEngine::getEffect(unsigned id) const {
  return const_cast<AudioEngine*>(this)->find(id);
}

AudioState AudioEngine::getEffectState(unsigned id) const {
  const EffectRecord* r = getEffect(id);
  // An id whose record was trimmed away reads as Stopped, like one never handed out.
  return r ? r->state : AudioState::Stopped;
}

void AudioEngine::stopEffect(unsigned id) {
  if (EffectRecord* r = find(id)) r->state = AudioState::Stopped;
}

void AudioEngine::pauseEffect(unsigned id) {
  EffectRecord* r = find(id);
  if (r && r->state == AudioState::Playing) r->state = AudioState::Paused;
}

void AudioEngine::resumeEffect(unsigned id) {
  EffectRecord* r = find(id);
  if (r && r->state == AudioState::Paused) r->state = AudioState::Playing;
}

void AudioEngine::stopAllEffects() {
  for (EffectRecord& r : _effects) r.state = AudioState::Stopped;
}

void AudioEngine::pauseAllEffects() {
  for (EffectRecord& r : _effects)
    if (r.state == AudioState::Playing) r.state = AudioState::Paused;
}

// Also resumes effects that were paused one by one through pauseEffect().
void AudioEngine::resumeAllEffects() {
  for (EffectRecord& r : _effects)
    if (r.state == AudioState::Paused) r.state = AudioState::Playing;
}

std::vector<unsigned> AudioEngine::getPlayingEffects() const {
  std::vector<unsigned> ids;
  for (const EffectRecord& r : _effects)
    if (r.state == AudioState::Playing) ids.push_back(r.id);
  return ids;
}

void AudioEngine::reset() {
  _musicFile.clear();
  _musicLoop = false;
  _musicState = AudioState::Stopped;
  _musicVolume = 1.0f;
  _effects.clear();
  _lookedUp.clear();
  _missing.clear();
  // Ids start over, so one kept from before the reset may name a new effect. The path resolver
  // stays in place.
  _nextId = 1;
}

}  // namespace kvt

#pragma once
// The headless audio engine: it plays nothing and keeps the state a real one
// would have, so tests and the host can read what is (or would be) sounding.
//
// One background track and any number of effects. Files are looked up through
// a resolver (the game sets it to FileUtils' full-path lookup), each name once
// per resolver: the answer is kept, so playing a sound again touches no file
// (and a file that appears later is seen once the resolver is set again).
// A name that does not resolve to an existing file is logged then ("audio:
// missing '<name>'") and remembered in missingFiles(). No sounds ship with the
// content pack, so a missing file is still recorded as what would play (with
// an empty path): the game's sound logic stays observable.
//
// No file is decoded, so nothing has a duration: a non-looping effect stays
// "playing" until it is stopped, and so does a non-looping track.
//
// The record is bounded for a run of any length: the last kKeptEffects
// effects are kept, and beyond them only loops still sounding (a one-shot
// effect would long have ended in a real engine). At most kKeptNames names
// are remembered as looked up.
//
// Game-thread only.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvt {

enum class AudioState { Stopped, Playing, Paused };

struct EffectRecord {
  unsigned id = 0;
  std::string file;  // as the caller named it
  std::string path;  // what the resolver made of it
  bool loop = false;
  float pitch = 1.0f;
  float pan = 0.0f;
  float gain = 1.0f;
  AudioState state = AudioState::Stopped;
};

class AudioEngine {
 public:
  static AudioEngine& getInstance();

  static constexpr size_t kKeptEffects = 4096;
  static constexpr size_t kKeptNames = 1024;

  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Maps a name to a full path; an empty result or a path that does not exist
  // means missing. Null restores the default: the name itself, if it exists.
  // Names are looked up anew (and reported anew when missing) after a change.
  using PathResolver = std::function<std::string(const std::string&)>;
  void setPathResolver(PathResolver resolver);

  // Background track.
  // Replaces the current track, which stops.
  void playBackgroundMusic(const std::string& file, bool loop = true);
  // Stops and keeps the track's name and loop flag.
  void stopBackgroundMusic();
  void pauseBackgroundMusic();   // only a playing track
  void resumeBackgroundMusic();  // only a paused track
  // Clamped to 0..1; kept across tracks.
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return _musicVolume; }
  // The last track played (also once stopped); empty before the first.
  const std::string& getBackgroundMusic() const { return _musicFile; }
  bool isBackgroundMusicPlaying() const { return _musicState == AudioState::Playing; }
  bool isBackgroundMusicLooping() const { return _musicLoop; }
  AudioState getBackgroundMusicState() const { return _musicState; }

  // Effects. Returns a nonzero id (0 only for an empty name).
  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f);
  // 0 and unknown ids are ignored, as is pausing what is not playing and
  // resuming what is not paused. A stopped effect stays stopped.
  void stopEffect(unsigned id);
  void pauseEffect(unsigned id);
  void resumeEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();   // the playing ones
  void resumeAllEffects();  // the paused ones (also those paused one by one)
  // Nothing is decoded, so these only exist for callers that expect them.
  void preloadEffect(const std::string& file) {}
  void unloadEffect(const std::string& file) {}

  // State for tests and the host.
  // Null for 0 and unknown (or no longer kept) ids. Valid until the next
  // playEffect() or reset().
  const EffectRecord* getEffect(unsigned id) const;
  // Stopped for 0 and unknown ids.
  AudioState getEffectState(unsigned id) const;
  // The effects played, in order, with their current state: all of them up
  // to kKeptEffects, then the most recent ones and the loops still sounding.
  const std::deque<EffectRecord>& getEffects() const { return _effects; }
  // Ids of the effects currently playing, in play order.
  std::vector<unsigned> getPlayingEffects() const;
  // Each name that did not resolve (effects and tracks), in order: once per
  // resolver set, at most kKeptNames in all.
  const std::vector<std::string>& missingFiles() const { return _missing; }

  // Back to the start state: no track, volume 1, no effects, ids from 1 again.
  // The resolver is kept.
  void reset();

 private:
  AudioEngine() = default;
  ~AudioEngine() = default;

  std::string resolve(const std::string& file);
  EffectRecord* find(unsigned id);

  PathResolver _resolver;
  std::string _musicFile;
  bool _musicLoop = false;
  AudioState _musicState = AudioState::Stopped;
  float _musicVolume = 1.0f;
  // Drops old records past kKeptEffects, keeping loops that still sound.
  void trim();

  std::deque<EffectRecord> _effects;  // in id order
  // Name -> resolved path ("" for missing), for the resolver in use.
  std::unordered_map<std::string, std::string> _lookedUp;
  std::vector<std::string> _missing;
  unsigned _nextId = 1;
};

}  // namespace kvt

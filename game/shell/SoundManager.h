#pragma once
// The game's sounds, played through the engine's AudioEngine. Names are
// resolved through the search paths, so "doudou.mp3" is found in sound/.
#include <string>

class SoundManager {
 public:
  static SoundManager* getInstance();
  virtual ~SoundManager() = default;

  // Plays `file` once when effects are on; returns the effect id, or 0 when
  // nothing played (effects off).
  virtual unsigned playEffect(const std::string& file);
  // The standard button tap of every screen and popup.
  virtual unsigned playClickToolDouDou();
  // Ends every effect, looping ones included.
  virtual void stopAllEffect();

  bool getEffectOn() const { return _effectOn; }

 private:
  SoundManager() = default;
  bool _effectOn = true;
};

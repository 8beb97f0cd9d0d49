#pragma once
// A point-particle emitter read from an XML property list (the usual particle
// designer keys; see assets/README.md). By default a particle stays where it
// was emitted when the emitter moves afterwards, so a flying emitter leaves a
// trail; grouped particles move with the emitter. The emitter draws its randomness from a generator of its own, so
// particles never disturb the game's rand() sequence.
#include <random>
#include <string>
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

namespace kvt {

class Texture;

// Free (0, the property lists' default): particles keep the world place of
// their emission. Relative (1): they keep the place in the emitter's parent,
// so they follow the parent but not the emitter. Grouped (2): they live in
// the emitter's own space and follow it.
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleConfig {
  ParticlePositionType positionType = ParticlePositionType::Free;
  int maxParticles = 50;
  double duration = -1;  // seconds; -1 emits for ever
  double life = 1, lifeVariance = 0;
  double emissionRate = 0;  // per second; 0 = maxParticles / life
  float speed = 100, speedVariance = 0;
  float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x
  Vec2 gravity;
  Vec2 positionVariance;
  Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
  float startSize = 10, startSizeVariance = 0, endSize = -1;  // -1: same as the start size
  std::string texture;  // optional; round dots without one
};

class ParticleSystem : public Node {
 public:
  // Null (with a log line) when the file is missing or not a property list.
  static ParticleSystem* create(const std::string& plistFile);
  static ParticleSystem* createWithConfig(const ParticleConfig& config);

  const ParticleConfig& getConfig() const { return _config; }
  const std::string& getFile() const { return _file; }
  size_t getParticleCount() const { return _particles.size(); }
  // Emitting (a finite duration has not run out, or stopSystem was not called).
  bool isActive() const { return _active; }
  void stopSystem() { _active = false; }
  void resetSystem();
  // A finite system leaves its parent when its last particle dies (on by default).
  void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
  void seed(unsigned s) { _rng.seed(s); }

  // Advances the simulation; the system's timer calls it every frame.
  void update(float dt);

  void onEnter() override;
  void onExit() override;
  void draw(DrawContext& ctx) override;

 private:
  ParticleSystem() = default;
  struct Particle {
    Vec2 pos, velocity;
    Vec2 born;  // the emitter's origin at emission: world (free) or parent space (relative)
    Color4F color, colorDelta;
    float size = 0, sizeDelta = 0;
    double life = 0;
  };
  float spread(float variance);
  void emit();
  // Where the emitter's origin is now, in the space its particles keep.
  Vec2 anchorOrigin() const;

  ParticleConfig _config;
  std::string _file;
  std::vector<Particle> _particles;
  std::mt19937 _rng{20261227u};
  double _elapsed = 0, _emitDebt = 0;
  bool _active = true, _autoRemove = true;
  RefPtr<Texture> _texture;
};

}  // namespace kvt

#include "kvt/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kvt/base/Log.h"
#include "kvt/io/PropertyList.h"
#include "kvt/render/DrawContext.h"
#include "kvt/render/Texture.h"
#include "kvt/render/TextureCache.h"

namespace kvt {

namespace {

// The range every number of a particle file is brought into as it loads. A
// value far outside them is a broken file, not a design: a count past int
// overflows, a huge rate turns into work per frame, a huge size or spread
// makes the renderer tessellate circles the size of a city.
struct Range {
  double lo, hi;
};
constexpr Range kCount{0, 5000};             // particles alive at once
constexpr Range kDuration{-1, 86400};        // seconds; -1 (or below) emits for ever
constexpr Range kLife{0, 100};               // seconds
constexpr Range kLifeVariance{-100, 100};
constexpr Range kRate{0, 100000};            // particles per second
constexpr Range kSpeed{-5000, 5000};         // pixels per second, and its variance
constexpr Range kAngle{-3600, 3600};         // degrees, and its variance
constexpr Range kGravity{-5000, 5000};       // pixels per second squared
constexpr Range kSpread{-5000, 5000};        // pixels around the emitter
constexpr Range kColor{0, 1};
constexpr Range kColorVariance{-1, 1};
constexpr Range kSize{0, 1000};              // pixels
constexpr Range kSizeVariance{-1000, 1000};
constexpr Range kEndSize{-1, 1000};          // -1 (or below): the start size
constexpr Range kPositionType{-1000, 1000};  // 1 relative, 2 grouped, any other free

// Reads one number of the file, brought into `range`; a value out of range or
// not a number is logged with the file's name.
class Reader {
 public:
  Reader(const PropertyList::Dictionary& d, const std::string& file) : _d(d), _file(file) {}

  double num(const std::string& key, double fallback, Range range) {
    auto it = _d.find(key);
    if (it == _d.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    const double v = std::strtod(it->second.c_str(), &end);
    if (!end || *end != '\0' || std::isnan(v)) {
      log("particle: '%s': %s '%s' is not a number, using %g", _file.c_str(), key.c_str(), it->second.c_str(),
          fallback);
      return fallback;
    }
    const double c = std::clamp(v, range.lo, range.hi);
    if (c != v) log("particle: '%s': %s %g is out of range, using %g", _file.c_str(), key.c_str(), v, c);
    return c;
  }
  float numf(const std::string& key, double fallback, Range range) {
    return static_cast<float>(num(key, fallback, range));
  }
  Color4F color(const std::string& prefix, Color4F fallback, Range range) {
    return {numf(prefix + "Red", fallback.r, range), numf(prefix + "Green", fallback.g, range),
            numf(prefix + "Blue", fallback.b, range), numf(prefix + "Alpha", fallback.a, range)};
  }

 private:
  const PropertyList::Dictionary& _d;
  const std::string& _file;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Far more than a system can hold: owing more changes nothing.
constexpr double kMaxDue = 1e9;
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  const PropertyList::Dictionary d = PropertyList::readDictionary(plistFile);
  if (d.empty()) {
    log("particle: cannot use '%s'", plistFile.c_str());
    return nullptr;
  }
  Reader r(d, plistFile);
  ParticleConfig c;
  const int type = static_cast<int>(r.num("positionType", 0, kPositionType));
  c.positionType = type == 1 ? ParticlePositionType::Relative
                   : type == 2 ? ParticlePositionType::Grouped
                               : ParticlePositionType::Free;
  c.maxParticles = static_cast<int>(r.num("maxParticles", 50, kCount));
  c.duration = r.num("duration", -1, kDuration);
  c.life = r.num("particleLifespan", 1, kLife);
  c.lifeVariance = r.num("particleLifespanVariance", 0, kLifeVariance);
  c.emissionRate = r.num("emissionRate", 0, kRate);
  c.speed = r.numf("speed", 100, kSpeed);
  c.speedVariance = r.numf("speedVariance", 0, kSpeed);
  c.angle = r.numf("angle", 90, kAngle);
  c.angleVariance = r.numf("angleVariance", 0, kAngle);
  c.gravity = {r.numf("gravityx", 0, kGravity), r.numf("gravityy", 0, kGravity)};
  c.positionVariance = {r.numf("sourcePositionVariancex", 0, kSpread), r.numf("sourcePositionVariancey", 0, kSpread)};
  c.startColor = r.color("startColor", {1, 1, 1, 1}, kColor);
  c.startColorVariance = r.color("startColorVariance", {0, 0, 0, 0}, kColorVariance);
  c.endColor = r.color("finishColor", {1, 1, 1, 0}, kColor);
  c.endColorVariance = r.color("finishColorVariance", {0, 0, 0, 0}, kColorVariance);
  c.startSize = r.numf("startParticleSize", 10, kSize);
  c.startSizeVariance = r.numf("startParticleSizeVariance", 0, kSizeVariance);
  c.endSize = r.numf("finishParticleSize", -1, kEndSize);
  if (auto it = d.find("textureFileName"); it != d.end()) c.texture = it->second;
  ParticleSystem* p = createWithConfig(c);
  p->_file = plistFile;
  return p;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  auto* p = new ParticleSystem();
  p->_config = config;
  p->setAnchorPoint(Vec2(0.5f, 0.5f));
  if (!config.texture.empty()) p->_texture = TextureCache::getInstance().addImage(config.texture);
  p->autorelease();
  return p;
}

void ParticleSystem::resetSystem() {
  _particles.clear();
  _elapsed = 0;
  _emitDebt = 0;
  _active = true;
}

float ParticleSystem::spread(float variance) {
  if (variance == 0) return 0;
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  return variance * u(_rng);
}

void ParticleSystem::emit() {
  const ParticleConfig& c = _config;
  Particle p;
  p.life = std::max(0.0, c.life + spread(static_cast<float>(c.lifeVariance)));
  if (p.life <= 0) return;
  p.pos = {spread(c.positionVariance.x), spread(c.positionVariance.y)};
  p.born = anchorOrigin();
  const double a = (c.angle + spread(c.angleVariance)) * M_PI / 180.0;
  const float s = c.speed + spread(c.speedVariance);
  p.velocity = {static_cast<float>(std::cos(a)) * s, static_cast<float>(std::sin(a)) * s};
  auto pick = [&](const Color4F& base, const Color4F& var) {
    return Color4F{clamp01(base.r + spread(var.r)), clamp01(base.g + spread(var.g)), clamp01(base.b + spread(var.b)),
                   clamp01(base.a + spread(var.a))};
  };
  p.color = pick(c.startColor, c.startColorVariance);
  const Color4F end = pick(c.endColor, c.endColorVariance);
  const float life = static_cast<float>(p.life);
  p.colorDelta = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                  (end.a - p.color.a) / life};
  p.size = std::max(0.0f, c.startSize + spread(c.startSizeVariance));
  const float endSize = c.endSize < 0 ? p.size : c.endSize;
  p.sizeDelta = (endSize - p.size) / life;
  _particles.push_back(p);
}

Vec2 ParticleSystem::anchorOrigin() const {
  switch (_config.positionType) {
    case ParticlePositionType::Free: return convertToWorldSpace(Vec2(0, 0));
    case ParticlePositionType::Relative: return getNodeToParentTransform().apply(Vec2(0, 0));
    case ParticlePositionType::Grouped: break;
  }
  return Vec2(0, 0);
}

void ParticleSystem::update(float dt) {
  if (_active) {
    const double rate = _config.emissionRate > 0 ? _config.emissionRate
                        : _config.life > 0      ? _config.maxParticles / _config.life
                                                : 0;
    // Emissions due while the system is full are dropped, so the work of a
    // frame is bounded by the free slots, whatever the rate or the step.
    _emitDebt += rate * dt;
    if (!(_emitDebt < kMaxDue)) _emitDebt = kMaxDue;  // an endless rate (or NaN) owes no more than this
    const double due = std::floor(_emitDebt);
    _emitDebt -= due;
    const size_t room = _config.maxParticles > static_cast<int>(_particles.size())
                            ? static_cast<size_t>(_config.maxParticles) - _particles.size()
                            : 0;
    const size_t n = due < static_cast<double>(room) ? static_cast<size_t>(due) : room;
    for (size_t i = 0; i < n; ++i) emit();
    _elapsed += dt;
    if (_config.duration >= 0 && _elapsed >= _config.duration) _active = false;
  }
  for (Particle& p : _particles) {
    p.life -= dt;
    p.velocity += _config.gravity * dt;
    p.pos += p.velocity * dt;
    p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt, p.color.b + p.colorDelta.b * dt,
               p.color.a + p.colorDelta.a * dt};
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
  }
  _particles.erase(std::remove_if(_particles.begin(), _particles.end(), [](const Particle& p) { return p.life <= 0; }),
                   _particles.end());
  if (!_active && _particles.empty() && _autoRemove && _config.duration >= 0 && getParent()) {
    unschedule("kvt.particles");
    removeFromParent();
  }
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  schedule([this](float dt) { update(dt); }, 0, "kvt.particles");
}

void ParticleSystem::onExit() {
  unschedule("kvt.particles");
  Node::onExit();
}

void ParticleSystem::draw(DrawContext& ctx) {
  if (_particles.empty()) return;
  // A particle's place in this system's space now: its offset from the
  // emission plus where that emission point lies from here.
  AffineTransform back = AffineTransform::identity();
  switch (_config.positionType) {
    case ParticlePositionType::Free: back = getWorldToNodeTransform(); break;
    case ParticlePositionType::Relative: back = getParentToNodeTransform(); break;
    case ParticlePositionType::Grouped: break;
  }
  for (const Particle& part : _particles) {
    Particle p = part;
    p.pos += back.apply(part.born);
    const Color4F c{clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a)};
    if (_texture) {
      const float h = p.size;
      const Color3B tint{static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255)};
      ctx.drawImage(_texture.get(), Rect(0, 0, static_cast<float>(_texture->getWidth()), static_cast<float>(_texture->getHeight())),
                      Rect(p.pos.x - h / 2, p.pos.y - h / 2, h, h), c.a, tint);
    } else {
      ctx.fillCircle(p.pos, p.size / 2, c);
    }
  }
}

}  // namespace kvt

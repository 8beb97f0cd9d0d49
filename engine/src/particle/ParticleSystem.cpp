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
float num(const PropertyList::Dictionary& d, const char* key, float fallback) {
  auto it = d.find(key);
  if (it == d.end() || it->second.empty()) return fallback;
  char* end = nullptr;
  const float v = std::strtof(it->second.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v) ? v : fallback;
}
Color4F color(const PropertyList::Dictionary& d, const std::string& prefix, Color4F fallback) {
  return {num(d, (prefix + "Red").c_str(), fallback.r), num(d, (prefix + "Green").c_str(), fallback.g),
          num(d, (prefix + "Blue").c_str(), fallback.b), num(d, (prefix + "Alpha").c_str(), fallback.a)};
}
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  const PropertyList::Dictionary d = PropertyList::readDictionary(plistFile);
  if (d.empty()) {
    log("particle: cannot use '%s'", plistFile.c_str());
    return nullptr;
  }
  ParticleConfig c;
  const int type = static_cast<int>(num(d, "positionType", 0));
  c.positionType = type == 1 ? ParticlePositionType::Relative
                   : type == 2 ? ParticlePositionType::Grouped
                               : ParticlePositionType::Free;
  c.maxParticles = std::clamp(static_cast<int>(num(d, "maxParticles", 50)), 0, 5000);
  c.duration = num(d, "duration", -1);
  c.life = std::max(0.0f, num(d, "particleLifespan", 1));
  c.lifeVariance = num(d, "particleLifespanVariance", 0);
  c.emissionRate = std::max(0.0f, num(d, "emissionRate", 0));
  c.speed = num(d, "speed", 100);
  c.speedVariance = num(d, "speedVariance", 0);
  c.angle = num(d, "angle", 90);
  c.angleVariance = num(d, "angleVariance", 0);
  c.gravity = {num(d, "gravityx", 0), num(d, "gravityy", 0)};
  c.positionVariance = {num(d, "sourcePositionVariancex", 0), num(d, "sourcePositionVariancey", 0)};
  c.startColor = color(d, "startColor", {1, 1, 1, 1});
  c.startColorVariance = color(d, "startColorVariance", {0, 0, 0, 0});
  c.endColor = color(d, "finishColor", {1, 1, 1, 0});
  c.endColorVariance = color(d, "finishColorVariance", {0, 0, 0, 0});
  c.startSize = std::max(0.0f, num(d, "startParticleSize", 10));
  c.startSizeVariance = num(d, "startParticleSizeVariance", 0);
  c.endSize = num(d, "finishParticleSize", -1);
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
    _emitDebt += rate * dt;
    while (_emitDebt >= 1.0) {
      _emitDebt -= 1.0;
      if (static_cast<int>(_particles.size()) < _config.maxParticles) emit();
    }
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

#pragma once
// Particle presets. Most particles go on EffectLayer, above every screen, at
// a world point or at a node's world position (its position taken in its
// parent's space), scaled by the fit scale getScreenSmallScale(680, 1210);
// two presets put the particle inside the node instead.
//
// Nothing is tracked: a particle on EffectLayer goes with the next screen
// switch, which clears that layer, one inside a node goes with the node, and
// a particle file with a finite duration removes itself when it is over.
//
// A missing or unreadable particle file gives no particle (the engine logs
// it) and a null result; a null node places nothing. The sounds of the
// presets go through SoundManager::playEffect, so they follow the effects
// switch.
#include <string>

#include "kvt/base/Geometry.h"

namespace kvt {
class Node;
class ParticleSystem;
}  // namespace kvt

class ParManager {
 public:
  static ParManager* getInstance();

  // On EffectLayer at the world point, fit-scaled.
  kvt::ParticleSystem* addParticle(const std::string& file, const kvt::Vec2& point);
  // On EffectLayer at the node's world position, fit-scaled.
  kvt::ParticleSystem* addParticle(const std::string& file, kvt::Node* node);
  // Inside the node at the centre of its box, unscaled.
  kvt::ParticleSystem* addNodeParticle(const std::string& file, kvt::Node* node);

  // Appear burst, with "chuxian.mp3".
  void addChuXianParticle(kvt::Node* node);
  // Completion burst; "wancheng.mp3" when `sound`.
  void addWanChengParticle(kvt::Node* node, bool sound);
  // One of the three small completion bursts, drawn at random.
  void addWanChengXiaoParticle(kvt::Node* node, bool sound);
  // "huanrao_par" inside the node, running round the edge of its box for ever,
  // 1 s a side.
  void addHuanRaoParticle(kvt::Node* node);
  // Dress-change sparkles: four zigzagging along the node when `big`, one
  // still at its position when not.
  void addHuanZhuangParticle(kvt::Node* node, bool big);

 private:
  ParManager() = default;
};

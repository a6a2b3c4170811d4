/*
 * Appends draw items to a frame's snapshot and composes world matrices as translation, rotation,
 * then scale. Posed items copy their joints into one shared pool, so items and pool must be
 * cleared together.
 */
#include "render/scene/render_scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace gw::render {

size_t RenderScene::AddPosed(const Model* model, const glm::mat4& world, const std::vector<glm::mat4>& joints,
                             const glm::vec4& colour, int layer) {
  RenderItem item;
  item.model = model;
  item.world = world;
  item.colour = colour;
  item.layer = layer;
  // The pool's size before the insert is this item's first joint. An index stays right when the
  // pool grows and moves.
  item.jointFirst = static_cast<int>(jointPool.size());
  item.jointCount = static_cast<int>(joints.size());
  jointPool.insert(jointPool.end(), joints.begin(), joints.end());
  items.push_back(item);
  return items.size() - 1;
}

size_t RenderScene::Add(const Model* model, const glm::mat4& world, const glm::vec4& colour, int layer) {
  RenderItem item;
  item.model = model;
  item.world = world;
  item.colour = colour;
  item.layer = layer;
  items.push_back(item);
  return items.size() - 1;
}

glm::mat4 WorldMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

}  // namespace gw::render

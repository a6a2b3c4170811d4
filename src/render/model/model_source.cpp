/*
 * Looks things up in a model by name, works out where its nodes rest, samples animation channels
 * and compares two models. The lookups are linear scans that return the first match, and the
 * pointers they give point into the model's own vectors, so they last only while those vectors
 * stay unchanged. RestMatrices relies on parents standing before children, and SampleChannel on
 * ascending key times with a rotation and a translation for every time.
 */
#include "render/model/model_source.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace gw::render {

// Takes the latest final key over the channels, so times must ascend: channels ending at 0.8 and
// 1.2 give 1.2. A clip without keys has length 0, which callers must check before wrapping a time
// by it.
float ModelClip::Length() const {
  float length = 0.0f;
  for (const ClipChannel& c : channels) {
    if (!c.times.empty()) length = std::max(length, c.times.back());
  }
  return length;
}

const ClipChannel* ModelClip::Channel(int node) const {
  for (const ClipChannel& c : channels) {
    if (c.node == node) return &c;
  }
  return nullptr;
}

int ModelSource::FindNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const ModelClip* ModelSource::FindClip(std::string_view name) const {
  for (const ModelClip& c : clips) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const ModelVariant* ModelSource::FindVariant(std::string_view name) const {
  for (const ModelVariant& v : variants) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

glm::mat4 NodeMatrix(const glm::vec3& translation, const glm::quat& rotation) {
  return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation);
}

// One forward pass is enough because a parent's matrix is finished before its children read it. A
// child placed ahead of its parent would be multiplied by the identity still in that slot.
std::vector<glm::mat4> RestMatrices(const ModelSource& model) {
  std::vector<glm::mat4> out(model.nodes.size(), glm::mat4(1.0f));
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const ModelNode& n = model.nodes[i];
    const glm::mat4 local = NodeMatrix(n.translation, n.rotation);
    out[i] = n.parent >= 0 ? out[static_cast<size_t>(n.parent)] * local : local;
  }
  return out;
}

// Without keys both outputs stay untouched, so the caller fills them with a fallback pose first.
void SampleChannel(const ClipChannel& c, float time, glm::quat& rotation, glm::vec3& translation) {
  if (c.times.empty()) return;
  size_t k = 0;
  while (k + 1 < c.times.size() && c.times[k + 1] <= time) ++k;
  // k is the last key at or before time, or 0 when time precedes them all. Outside the keys the
  // nearest one is held; with keys at 0, 1 and 3, time 2 gives k = 1 and f = 0.5.
  if (k + 1 >= c.times.size() || time <= c.times[k]) {
    rotation = c.rotations[k];
    translation = c.translations[k];
    return;
  }
  const float span = c.times[k + 1] - c.times[k];
  const float f = span > 1e-6f ? (time - c.times[k]) / span : 0.0f;
  rotation = glm::slerp(c.rotations[k], c.rotations[k + 1], f);
  translation = glm::mix(c.translations[k], c.translations[k + 1], f);
}

namespace {

bool Near(float a, float b, float tol) { return std::fabs(a - b) <= tol; }
template <int N, typename T>
bool Near(const glm::vec<N, T>& a, const glm::vec<N, T>& b, float tol) {
  for (int i = 0; i < N; ++i) {
    if (!Near(static_cast<float>(a[i]), static_cast<float>(b[i]), tol)) return false;
  }
  return true;
}
// q and -q are the same turn.
bool Near(const glm::quat& a, const glm::quat& b, float tol) { return std::fabs(glm::dot(a, b)) >= 1.0f - tol; }

// The Near overloads must stay above this template: argument-dependent lookup for floats and glm
// types does not search this namespace.
template <typename T>
std::string Compare(const char* what, const std::vector<T>& a, const std::vector<T>& b, float tol) {
  if (a.size() != b.size()) return std::string(what) + ": " + std::to_string(a.size()) + " against " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (!Near(a[i], b[i], tol)) return std::string(what) + " " + std::to_string(i) + " differs";
  }
  return "";
}

}  // namespace

// Counts are compared before contents because the loops index b by a's sizes. For rotations tol
// bounds the cosine of half the angle between them, not the angle: 0.0001 lets through a turn of
// about 1.6 degrees.
std::string ModelDifference(const ModelSource& a, const ModelSource& b, float tol) {
  if (a.nodes.size() != b.nodes.size()) return "node count";
  for (size_t i = 0; i < a.nodes.size(); ++i) {
    const ModelNode &x = a.nodes[i], &y = b.nodes[i];
    if (x.name != y.name || x.parent != y.parent || !Near(x.translation, y.translation, tol) || !Near(x.rotation, y.rotation, tol)) {
      return "node " + x.name;
    }
  }
  if (a.skinJoints != b.skinJoints) return "skin joints";
  if (a.indices != b.indices) return "triangles";
  for (const std::string& d : {Compare("position", a.positions, b.positions, tol), Compare("normal", a.normals, b.normals, tol),
                               Compare("joints", a.joints, b.joints, 0.0f),
                               // Weights and colours are stored in bytes.
                               Compare("weight", a.weights, b.weights, 1.0f / 255.0f + tol)}) {
    if (!d.empty()) return d;
  }
  if (a.variants.size() != b.variants.size()) return "variant count";
  for (size_t i = 0; i < a.variants.size(); ++i) {
    if (a.variants[i].name != b.variants[i].name) return "variant " + a.variants[i].name;
    const std::string d = Compare(("colour of " + a.variants[i].name).c_str(), a.variants[i].colours, b.variants[i].colours,
                                  1.0f / 255.0f + tol);
    if (!d.empty()) return d;
  }
  if (a.clips.size() != b.clips.size()) return "clip count";
  for (size_t i = 0; i < a.clips.size(); ++i) {
    const ModelClip &x = a.clips[i], &y = b.clips[i];
    if (x.name != y.name || x.channels.size() != y.channels.size()) return "clip " + x.name;
    for (size_t c = 0; c < x.channels.size(); ++c) {
      const ClipChannel &p = x.channels[c], &q = y.channels[c];
      if (p.node != q.node) return "clip " + x.name + " channel nodes";
      for (const std::string& d : {Compare("key time", p.times, q.times, tol), Compare("key turn", p.rotations, q.rotations, tol),
                                   Compare("key offset", p.translations, q.translations, tol)}) {
        if (!d.empty()) return "clip " + x.name + ": " + d;
      }
    }
  }
  return "";
}

}  // namespace gw::render

/*
 * Loads model files once, turns each into drawable variants and poses its skeleton every time it
 * is asked to. PrepareModel gives each vertex a single palette index, standing for one joint or
 * for a fixed blend of two, and PoseFigure later builds the palette in that same order: skin
 * joints first, then blends. The two must change together, or vertices follow the wrong matrices.
 * ModelStore owns the prepared models and hands out plain pointers, null when a file could not be
 * used.
 */
#include "render/model/model_store.h"

#include "platform/anim/animator.h"
#include "platform/build_info.h"
#include "platform/core/transform.h"
#include "render/model/model_export.h"
#include "render/model/model_file.h"

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gw::render {

// An unknown name falls back to "default"; null comes back only when that is absent too.
const Model* LoadedModel::Variant(std::string_view name) const {
  auto it = variants.find(name);
  if (it == variants.end()) it = variants.find("default");
  return it == variants.end() ? nullptr : it->second.get();
}

std::unique_ptr<LoadedModel> PrepareModel(ModelSource source, const std::string& key) {
  auto out = std::make_unique<LoadedModel>();
  LoadedModel& m = *out;
  // The parameter is empty after this move, so everything below reads the model through s.
  m.source = std::move(source);
  const ModelSource& s = m.source;
  const std::vector<glm::mat4> rest = RestMatrices(s);
  // Kept in skin order, since PoseFigure pairs entry j with skinJoints[j].
  for (int j : s.skinJoints) m.inverseBind.push_back(glm::inverse(rest[static_cast<size_t>(j)]));
  m.paths.resize(s.nodes.size());
  // Paths leave out the root, because PoseFigure looks them up from the humanoid's own transform:
  // a node B under A under the root becomes "A/B". Parents come first, so the prefix is already
  // there.
  for (size_t i = 1; i < s.nodes.size(); ++i) {
    const int p = s.nodes[i].parent;
    m.paths[i] = p > 0 ? m.paths[static_cast<size_t>(p)] + "/" + s.nodes[i].name : s.nodes[i].name;
  }
  m.hand = s.FindNode("Hand");
  m.grip = s.FindNode("Grip");
  if (m.grip >= 0) m.fromGrip = glm::inverse(rest[static_cast<size_t>(m.grip)]);
  // A palette entry per vertex: its joint, or a blend of its two strongest.
  const int real = std::max<int>(1, static_cast<int>(s.skinJoints.size()));
  // Entries stay 0 for a rigid model, which still gets one rig joint because real is at least 1.
  std::vector<float> entry(s.positions.size(), 0.0f);
  for (size_t v = 0; v < s.positions.size() && !s.skinJoints.empty(); ++v) {
    int a = 0, b = 1;
    const glm::vec4& w = s.weights[v];
    for (int k = 0; k < 4; ++k) {
      if (w[k] > w[a]) a = k;
    }
    // b must start on a slot other than a, or the search below could never replace the largest
    // weight and would pair a joint with itself.
    b = a == 0 ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
      if (k != a && w[k] > w[b]) b = k;
    }
    const float total = w[a] + w[b];
    // The share of the second joint is rounded to eighths so that many vertices can use the same
    // blend. Weights 0.7, 0.2 and 0.1 drop the third and give 0.2 / 0.9 = 0.22, rounded to 0.25.
    // It never exceeds 0.5, as b is the weaker of the two.
    const float share = total > 0.0f ? std::round(w[b] / total * 8.0f) / 8.0f : 0.0f;
    // The strongest joint alone is the fallback, used when the share rounds to 0 or when a new
    // blend would take the palette past kMaxJoints.
    int index = s.joints[v][a];
    if (share > 0.0f) {
      const int ja = s.joints[v][a], jb = s.joints[v][b];
      auto it = std::find_if(m.blends.begin(), m.blends.end(),
                             [&](const LoadedModel::Blend& x) { return x.a == ja && x.b == jb && x.weight == share; });
      if (it != m.blends.end()) {
        index = real + static_cast<int>(it - m.blends.begin());
      } else if (real + static_cast<int>(m.blends.size()) < kMaxJoints) {
        m.blends.push_back({ja, jb, share});
        index = real + static_cast<int>(m.blends.size()) - 1;
      }
    }
    entry[v] = static_cast<float>(index);
  }
  glm::vec3 lo(0.0f), hi(0.0f);
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  if (!s.positions.empty()) lo = hi = s.positions.front();
  for (const glm::vec3& p : s.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  for (const ModelVariant& variant : s.variants) {
    auto model = std::make_unique<Model>();
    model->key = key + "/" + variant.name;
    // One parentless rig joint per palette entry, blends included, so every index in entry has a
    // joint behind it.
    for (int i = 0; i < real + static_cast<int>(m.blends.size()); ++i) model->rig.Add("j" + std::to_string(i), -1, glm::vec3(0.0f));
    model->mesh.vertices.resize(s.positions.size());
    for (size_t v = 0; v < s.positions.size(); ++v) {
      content::MeshVertex& mv = model->mesh.vertices[v];
      mv.position = s.positions[v];
      mv.normal = s.normals[v];
      mv.colour = variant.colours[v];
      mv.joint = entry[v];
    }
    model->mesh.indices = s.indices;
    model->boundsLo = lo;
    model->boundsHi = hi;
    // The radius below is half the box diagonal: a 2 by 2 by 1 box gives 1.5, or 3 when skinned.
    // Its lower limit keeps an empty or single-point mesh from having radius 0.
    model->boundsCentre = (lo + hi) * 0.5f;
    // A figure may lie down or reach out: any pose stays inside twice its rest sphere.
    model->boundsRadius = std::max(glm::length(hi - lo) * 0.5f * (s.skinJoints.empty() ? 1.0f : 2.0f), 1e-3f);
    m.variants.emplace(variant.name, std::move(model));
  }
  return out;
}

ModelStore::ModelStore(std::filesystem::path dir) : m_Dir(dir.empty() ? DefaultDir() : std::move(dir)) {}

std::filesystem::path ModelStore::DefaultDir() {
  // An unset and an empty variable both lead to the shipped assets; "models" is appended in either
  // case.
  const char* env = std::getenv("GW_ASSETS");
  return std::filesystem::path(env != nullptr && *env != '\0' ? env : ShippedAssetsDir()) / "models";
}

const LoadedModel* ModelStore::Figure(const std::string& name) { return Load(FigureModelFile(name)); }
const LoadedModel* ModelStore::Gun(const std::string& name) { return Load(GunModelFile(name)); }

// Failures are cached as null too, so a bad file is read, logged and added to m_Errors once, and
// later calls return null at once.
const LoadedModel* ModelStore::Load(const std::string& file) {
  auto it = m_Models.find(file);
  if (it != m_Models.end()) return it->second.get();
  ModelSource source;
  std::string error;
  std::unique_ptr<LoadedModel> loaded;
  if (ReadModelFile(m_Dir / file, source, error)) {
    if (source.variants.empty()) {
      error = (m_Dir / file).string() + ": no mesh";
    } else {
      loaded = PrepareModel(std::move(source), file);
    }
  }
  if (loaded == nullptr) {
    spdlog::error("model {}: {}; drawing the built-in stand-in instead", file, error);
    m_Errors.push_back(error);
  }
  return m_Models.emplace(file, std::move(loaded)).first->second.get();
}

namespace {

// Overwrites the pose only if the layer's current state has a clip with keys for this node;
// otherwise the caller's values stand.
void SampleLayer(const LoadedModel& m, const Animator& animator, int layer, int node, glm::quat& rotation, glm::vec3& translation) {
  const std::string& state = animator.currentState(layer);
  if (state.empty()) return;
  const ModelClip* clip = m.source.FindClip(state);
  const ClipChannel* channel = clip != nullptr ? clip->Channel(node) : nullptr;
  if (channel == nullptr) return;
  const float length = clip->Length();
  const AnimationState* s = animator.controller() ? animator.controller()->Find(state) : nullptr;
  float t = animator.stateTime(layer);
  // A state the controller doesn't know counts as looping. At time 5 in a clip of length 2, a
  // looping state samples 1 and any other holds the end at 2. Length 0 skips this, as fmod by zero
  // gives NaN.
  if (length > 0.0f) t = s == nullptr || s->loop ? std::fmod(std::max(t, 0.0f), length) : std::min(t, length);
  SampleChannel(*channel, t, rotation, translation);
}

}  // namespace

// Fills nodes with model-space matrices, then derives the palette from them. Nodes found in the
// humanoid copy its local transform; the model's own joints, and nodes it lacks, take the rest
// pose or the animator's clips. Both vectors are overwritten, and a negative sinceHit means no
// hit.
void PoseFigure(const LoadedModel& m, const Transform& humanoid, const Animator* animator, std::vector<glm::mat4>& palette,
                std::vector<glm::mat4>& nodes, float sinceHit) {
  const ModelSource& s = m.source;
  nodes.assign(s.nodes.size(), glm::mat4(1.0f));
  const ModelClip* hit = sinceHit >= 0.0f ? s.FindClip(kHitClip) : nullptr;
  if (hit != nullptr && sinceHit > hit->Length()) hit = nullptr;
  // Node 0 keeps the identity, so results are relative to the root.
  for (size_t i = 1; i < s.nodes.size(); ++i) {
    const ModelNode& n = s.nodes[i];
    glm::mat4 local;
    const Transform* t = IsModelOwnJoint(n.name) ? nullptr : humanoid.Find(m.paths[i]);
    if (t != nullptr) {
      glm::quat rotation = t->localRotation();
      if (const ClipChannel* flinch = hit != nullptr ? hit->Channel(static_cast<int>(i)) : nullptr) {
        glm::quat turn = n.rotation;
        glm::vec3 unused = n.translation;
        SampleChannel(*flinch, sinceHit, turn, unused);
        // Adds only the clip's departure from rest to the current turn: about one axis, rest 10,
        // key 25 and current 40 degrees give 55. The clip's translation is dropped.
        rotation = rotation * glm::inverse(n.rotation) * turn;
      }
      local = glm::scale(NodeMatrix(t->localPosition(), rotation), glm::vec3(t->localScale()));
    } else {
      glm::quat rotation = n.rotation;
      glm::vec3 translation = n.translation;
      if (animator != nullptr) {
        SampleLayer(m, *animator, Animator::kBaseLayer, static_cast<int>(i), rotation, translation);
        // An elbow goes with its arm: on the upper-body layer when that drives the arm.
        const std::string& parent = m.paths[static_cast<size_t>(std::max(n.parent, 0))];
        static const std::vector<std::string> kNone;
        const std::vector<std::string>& upper = animator->controller() ? animator->controller()->upperBodyJoints : kNone;
        const float weight = animator->layerWeight(Animator::kUpperBodyLayer);
        if (weight > 0.0f && !animator->currentState(Animator::kUpperBodyLayer).empty() &&
            std::find(upper.begin(), upper.end(), parent) != upper.end()) {
          // Starting from the base layer's result means a missing upper-body clip blends the pose
          // with itself and changes nothing.
          glm::quat r2 = rotation;
          glm::vec3 t2 = translation;
          SampleLayer(m, *animator, Animator::kUpperBodyLayer, static_cast<int>(i), r2, t2);
          rotation = glm::slerp(rotation, r2, weight);
          translation = glm::mix(translation, t2, weight);
        }
      }
      local = NodeMatrix(translation, rotation);
    }
    nodes[i] = n.parent >= 0 ? nodes[static_cast<size_t>(n.parent)] * local : local;
  }
  palette.clear();
  // The inverse bind takes a vertex from the bind pose into its joint's space, and the node matrix
  // carries it to the current pose.
  for (size_t j = 0; j < s.skinJoints.size(); ++j) palette.push_back(nodes[static_cast<size_t>(s.skinJoints[j])] * m.inverseBind[j]);
  for (const LoadedModel::Blend& b : m.blends) {
    const glm::mat4& x = palette[static_cast<size_t>(b.a)];
    const glm::mat4& y = palette[static_cast<size_t>(b.b)];
    // The sum is a finished temporary before push_back may reallocate; x and y must not be used
    // after it.
    palette.push_back(x * (1.0f - b.weight) + y * b.weight);
  }
}

}  // namespace gw::render

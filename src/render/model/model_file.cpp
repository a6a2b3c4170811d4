/*
 * Turns a ModelSource into binary glTF in memory and reads glTF back into one. Both ways the model
 * is mirrored in x, on a copy before writing and as the last step after reading, so everything
 * between works in glTF's frame. WriteGlb puts the node tree first, then a mesh and node for each
 * colour variant over shared vertex data, then the clips, with Writer gathering the bytes and
 * placing the key data at the end. Convert does the reverse and checks indices and lengths as it
 * goes; the caller's model is replaced only when the whole file has passed.
 */
#include "render/model/model_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace gw::render {
namespace {

glm::vec3 Mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
// A turn seen in the mirror: the axis mirrored, the sense reversed.
glm::quat Mirror(const glm::quat& q) { return {q.w, q.x, -q.y, -q.z}; }

// The model in glTF's frame (and back: mirroring twice gives the model again).
ModelSource Mirrored(ModelSource m) {
  for (ModelNode& n : m.nodes) {
    n.translation = Mirror(n.translation);
    n.rotation = Mirror(n.rotation);
  }
  for (glm::vec3& p : m.positions) p = Mirror(p);
  for (glm::vec3& n : m.normals) n = Mirror(n);
  // A reflection turns triangles inside out, so their winding is reversed as well: 0, 1, 2 becomes
  // 0, 2, 1.
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
  // Keys are whole local poses in the same frame as the nodes, so they need the same mirroring or
  // a clip would bend joints the wrong way.
  for (ModelClip& c : m.clips) {
    for (ClipChannel& ch : c.channels) {
      for (glm::quat& q : ch.rotations) q = Mirror(q);
      for (glm::vec3& v : ch.translations) v = Mirror(v);
    }
  }
  return m;
}

// Gathers a glTF model whose data all sits in buffer 0. Accessor writes its data at once, each
// block in a view of its own; Keys sets animation data aside until Finish appends it as one view.
// Finish must therefore follow the last call of Keys and come before the model is written out.
class Writer {
 public:
  tinygltf::Model model;
  Writer() {
    model.asset.version = "2.0";
    model.asset.generator = "gravewick-models";
    model.buffers.emplace_back();
  }
  int Accessor(const void* data, size_t count, int componentType, int type, bool normalized, int target,
               std::vector<double> lo = {}, std::vector<double> hi = {}) {
    std::vector<unsigned char>& buf = model.buffers[0].data;
    while (buf.size() % 4 != 0) buf.push_back(0);
    const size_t bytes = count * static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType))) *
                         static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
    tinygltf::BufferView view;
    view.buffer = 0;
    // Taken after the padding above, so each view starts at a multiple of four. Three 16-bit
    // indices take 6 bytes, and the next view then begins two bytes further on.
    view.byteOffset = buf.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buf.insert(buf.end(), p, p + bytes);
    model.bufferViews.push_back(view);
    tinygltf::Accessor a;
    a.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    a.normalized = normalized;
    a.minValues = std::move(lo);
    a.maxValues = std::move(hi);
    model.accessors.push_back(a);
    return static_cast<int>(model.accessors.size()) - 1;
  }
  // Key data shares one buffer view, and equal key arrays (the times most clips
  // share) one accessor: the file stays small.
  int Keys(const std::vector<float>& v, int type, bool bounds) {
    // The raw bytes serve as the map key, so arrays are shared only when equal bit for bit. The
    // type is part of the key too, so a run of times is not handed back as a run of turns.
    const std::string bytes(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(float));
    const auto key = std::make_pair(type, bytes);
    auto it = m_Keys.find(key);
    if (it != m_Keys.end()) return it->second;
    tinygltf::Accessor a;
    // -1 already means no view in tinygltf, hence another number as the mark.
    a.bufferView = -2;  // the key view, placed by Finish
    // Counted from the start of the key view, not of the buffer, so it stays right wherever Finish
    // puts the view.
    a.byteOffset = m_KeyData.size();
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.type = type;
    a.count = v.size() / static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type)));
    if (bounds && !v.empty()) {
      // One smallest and one largest value fits scalars only; WriteGlb asks for it on key times,
      // where glTF requires both.
      a.minValues = {*std::min_element(v.begin(), v.end())};
      a.maxValues = {*std::max_element(v.begin(), v.end())};
    }
    m_KeyData.insert(m_KeyData.end(), bytes.begin(), bytes.end());
    model.accessors.push_back(a);
    return m_Keys[key] = static_cast<int>(model.accessors.size()) - 1;
  }
  void Finish() {
    if (m_KeyData.empty()) return;
    std::vector<unsigned char>& buf = model.buffers[0].data;
    while (buf.size() % 4 != 0) buf.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buf.size();
    view.byteLength = m_KeyData.size();
    buf.insert(buf.end(), m_KeyData.begin(), m_KeyData.end());
    model.bufferViews.push_back(view);
    for (tinygltf::Accessor& a : model.accessors) {
      if (a.bufferView == -2) a.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    }
  }
  int Floats(const std::vector<float>& v, int type, int target = 0, bool bounds = false) {
    const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(type));
    std::vector<double> lo, hi;
    if (bounds && !v.empty()) {
      // Bounds are kept for each component, which glTF requires for positions. Value 4 of a vec3
      // list is component 4 % 3 = 1, a y.
      lo.assign(static_cast<size_t>(n), 1e30);
      hi.assign(static_cast<size_t>(n), -1e30);
      for (size_t i = 0; i < v.size(); ++i) {
        const size_t c = i % static_cast<size_t>(n);
        lo[c] = std::min(lo[c], static_cast<double>(v[i]));
        hi[c] = std::max(hi[c], static_cast<double>(v[i]));
      }
    }
    return Accessor(v.data(), v.size() / static_cast<size_t>(n), TINYGLTF_COMPONENT_TYPE_FLOAT, type, false, target, lo, hi);
  }

 private:
  std::map<std::pair<int, std::string>, int> m_Keys;
  std::vector<unsigned char> m_KeyData;
};

template <typename V>
std::vector<float> Flat(const std::vector<V>& values) {
  std::vector<float> out;
  out.reserve(values.size() * sizeof(V) / sizeof(float));
  for (const V& v : values) {
    for (int i = 0; i < V::length(); ++i) out.push_back(v[i]);
  }
  return out;
}

// Components are read by name, so the order does not depend on how glm lays a quaternion out in
// memory.
std::vector<float> FlatQuats(const std::vector<glm::quat>& qs) {
  std::vector<float> out;
  for (const glm::quat& q : qs) out.insert(out.end(), {q.x, q.y, q.z, q.w});  // glTF keeps w last
  return out;
}

std::vector<unsigned char> Bytes(const std::vector<glm::vec4>& values) {
  std::vector<unsigned char> out;
  for (const glm::vec4& v : values) {
    // Values outside 0..1 are clamped first, since they would not fit the byte. 0.5 * 255 = 127.5
    // rounds to 128.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(std::lround(std::clamp(v[i], 0.0f, 1.0f) * 255.0f)));
  }
  return out;
}

// Weights in bytes that add up to exactly 255, as glTF asks of normalised weights
// (rounding each alone can miss by one or two).
std::vector<unsigned char> WeightBytes(const std::vector<glm::vec4>& weights) {
  std::vector<unsigned char> out = Bytes(weights);
  for (size_t v = 0; v < weights.size(); ++v) {
    unsigned char* w = &out[v * 4];
    const int sum = w[0] + w[1] + w[2] + w[3];
    if (std::abs(sum - 255) > 2) continue;  // not a rounding slip: left for the reader to refuse
    // The strongest weight takes the difference, where it shows least. Weights 0.5 and 0.5 become
    // 128 and 128, a sum of 256; the first of the two is lowered to 127 and the sum is 255.
    const int strongest = static_cast<int>(std::max_element(w, w + 4) - w);
    w[strongest] = static_cast<unsigned char>(std::clamp(w[strongest] + 255 - sum, 0, 255));
  }
  return out;
}

}  // namespace

// Needs parents before children in source.nodes, node 0 as the tree's root, and as many colours as
// positions in every variant. Positions, normals, joints, weights and indices are written once and
// shared by the variants; without skinJoints the model is written as a rigid mesh.
std::vector<unsigned char> WriteGlb(const ModelSource& source, const std::string& name) {
  const ModelSource m = Mirrored(source);
  Writer w;
  tinygltf::Model& g = w.model;
  const bool skinned = !m.skinJoints.empty();
  const int position = w.Floats(Flat(m.positions), TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
  const int normal = w.Floats(Flat(m.normals), TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
  int joints = -1, weights = -1;
  if (skinned) {
    joints = w.Accessor(m.joints.data(), m.joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, false,
                        TINYGLTF_TARGET_ARRAY_BUFFER);
    const std::vector<unsigned char> wb = WeightBytes(m.weights);
    weights = w.Accessor(wb.data(), m.weights.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true,
                         TINYGLTF_TARGET_ARRAY_BUFFER);
  }
  int indices;
  // Below 65536 vertices the highest index is 65534, so two bytes hold it and 65535, which glTF
  // reserves, is not used.
  if (m.positions.size() < 65536) {
    std::vector<std::uint16_t> small(m.indices.begin(), m.indices.end());
    indices = w.Accessor(small.data(), small.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, false,
                         TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  } else {
    indices = w.Accessor(m.indices.data(), m.indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, false,
                         TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  }
  tinygltf::Material material;
  material.name = "VertexColour";
  material.pbrMetallicRoughness.metallicFactor = 0.0;
  material.pbrMetallicRoughness.roughnessFactor = 1.0;
  g.materials.push_back(material);

  // The tree goes in before the mesh nodes, so a node's index in the file equals its index in
  // m.nodes. Skin joints and animation targets below rely on that and are written as they are.
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const ModelNode& n = m.nodes[i];
    tinygltf::Node node;
    node.name = n.name;
    // glTF takes a missing translation or rotation as none, so these values are left out.
    if (n.translation != glm::vec3(0.0f)) node.translation = {n.translation.x, n.translation.y, n.translation.z};
    if (n.rotation != glm::quat(1, 0, 0, 0)) node.rotation = {n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w};
    g.nodes.push_back(node);
    if (n.parent >= 0) g.nodes[static_cast<size_t>(n.parent)].children.push_back(static_cast<int>(i));
  }
  if (skinned) {
    tinygltf::Skin skin;
    skin.name = name;
    skin.skeleton = 0;
    skin.joints = m.skinJoints;
    const std::vector<glm::mat4> rest = RestMatrices(m);
    std::vector<float> inverse;
    // The inverse bind matrix takes a vertex from the figure's space into its joint's rest space.
    // It is worked out from the mirrored nodes, so it agrees with the mirrored positions.
    for (int j : m.skinJoints) {
      const glm::mat4 ib = glm::inverse(rest[static_cast<size_t>(j)]);
      for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) inverse.push_back(ib[c][r]);  // column-major, as glTF keeps it
      }
    }
    skin.inverseBindMatrices = w.Floats(inverse, TINYGLTF_TYPE_MAT4);
    g.skins.push_back(skin);
  }
  // Every colour variant is a mesh over the same vertices, on a node of its own.
  for (const ModelVariant& v : m.variants) {
    const std::vector<unsigned char> cb = Bytes(v.colours);
    const int colour = w.Accessor(cb.data(), v.colours.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true,
                                  TINYGLTF_TARGET_ARRAY_BUFFER);
    tinygltf::Primitive p;
    p.attributes = {{"POSITION", position}, {"NORMAL", normal}, {"COLOR_0", colour}};
    if (skinned) {
      p.attributes["JOINTS_0"] = joints;
      p.attributes["WEIGHTS_0"] = weights;
    }
    p.indices = indices;
    p.material = 0;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = v.name;
    mesh.primitives.push_back(p);
    g.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = name + "_" + v.name;
    node.mesh = static_cast<int>(g.meshes.size()) - 1;
    if (skinned) node.skin = 0;
    g.nodes.push_back(node);
  }
  for (const ModelClip& c : m.clips) {
    tinygltf::Animation a;
    a.name = c.name;
    for (const ClipChannel& ch : c.channels) {
      // Rotation and translation of a channel share this accessor, and Convert insists on equal
      // times for the two.
      const int input = w.Keys(ch.times, TINYGLTF_TYPE_SCALAR, true);
      std::vector<std::pair<int, const char*>> outputs = {{w.Keys(FlatQuats(ch.rotations), TINYGLTF_TYPE_VEC4, false), "rotation"}};
      // A joint that only turns keeps its place: no translation keys.
      const glm::vec3 at = m.nodes[static_cast<size_t>(ch.node)].translation;
      if (std::any_of(ch.translations.begin(), ch.translations.end(), [&](const glm::vec3& t) { return t != at; })) {
        outputs.emplace_back(w.Keys(Flat(ch.translations), TINYGLTF_TYPE_VEC3, false), "translation");
      }
      for (const auto& [output, path] : outputs) {
        tinygltf::AnimationSampler s;
        s.input = input;
        s.output = output;
        s.interpolation = "LINEAR";
        a.samplers.push_back(s);
        tinygltf::AnimationChannel chan;
        chan.sampler = static_cast<int>(a.samplers.size()) - 1;
        chan.target_node = ch.node;
        chan.target_path = path;
        a.channels.push_back(chan);
      }
    }
    g.animations.push_back(a);
  }
  // All key arrays are in by now; before this call their accessors still carry the mark instead of
  // a view.
  w.Finish();
  tinygltf::Scene scene;
  scene.name = name;
  // The scene lists roots only: node 0, which brings the rest of the tree as its children, and the
  // mesh nodes after it. With 14 tree nodes and 2 variants that is 0, 14 and 15.
  scene.nodes.push_back(0);
  for (size_t i = m.nodes.size(); i < g.nodes.size(); ++i) scene.nodes.push_back(static_cast<int>(i));
  g.scenes.push_back(scene);
  g.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  std::ostringstream out;
  writer.WriteGltfSceneToStream(&g, out, false, true);
  const std::string s = out.str();
  return {s.begin(), s.end()};
}

namespace {

// Reads an accessor as floats (normalised integers are scaled to 0..1).
bool ReadFloats(const tinygltf::Model& g, int index, int type, std::vector<float>& out, std::string& error, const char* what) {
  // An attribute the primitive lacks arrives here as -1 and is refused with the name in what, as
  // in "normals: no such accessor".
  if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) {
    error = std::string(what) + ": no such accessor";
    return false;
  }
  const tinygltf::Accessor& a = g.accessors[static_cast<size_t>(index)];
  if (a.type != type) {
    error = std::string(what) + ": wrong element type";
    return false;
  }
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g.bufferViews.size()) {
    error = std::string(what) + ": no data";
    return false;
  }
  const tinygltf::BufferView& v = g.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= g.buffers.size()) {
    error = std::string(what) + ": no buffer";
    return false;
  }
  const std::vector<unsigned char>& buf = g.buffers[static_cast<size_t>(v.buffer)].data;
  const int n = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  const int stride = a.ByteStride(v);
  if (n <= 0 || size <= 0 || stride <= 0) {
    error = std::string(what) + ": unknown component type";
    return false;
  }
  const size_t start = v.byteOffset + a.byteOffset;
  // The last element needs only its own size, not a whole stride: 3 positions at a stride of 16
  // need 2 * 16 + 12 = 44 bytes.
  const size_t need = a.count == 0 ? 0 : (a.count - 1) * static_cast<size_t>(stride) + static_cast<size_t>(n * size);
  if (start + need > buf.size() || a.byteOffset + need > v.byteLength) {
    error = std::string(what) + ": runs past the end of its buffer";
    return false;
  }
  out.resize(a.count * static_cast<size_t>(n));
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = buf.data() + start + i * static_cast<size_t>(stride);
    for (int c = 0; c < n; ++c) {
      const unsigned char* q = p + c * size;
      float f = 0.0f;
      switch (a.componentType) {
        // memcpy because the bytes need not be aligned for a float.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, q, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = a.normalized ? static_cast<float>(*q) / 255.0f : static_cast<float>(*q); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          std::memcpy(&s, q, 2);
          f = a.normalized ? static_cast<float>(s) / 65535.0f : static_cast<float>(s);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          std::uint32_t u;
          std::memcpy(&u, q, 4);
          f = static_cast<float>(u);
          break;
        }
        default: error = std::string(what) + ": unsupported component type"; return false;
      }
      // NaN has to go here: its ordered comparisons are false, so it would slip through the range
      // checks Convert makes on joints and indices.
      if (!std::isfinite(f)) {
        error = std::string(what) + ": not a number";
        return false;
      }
      out[i * static_cast<size_t>(n) + static_cast<size_t>(c)] = f;
    }
  }
  return true;
}

template <typename V>
std::vector<V> Unflat(const std::vector<float>& f) {
  std::vector<V> out(f.size() / V::length());
  for (size_t i = 0; i < out.size(); ++i) {
    for (int c = 0; c < V::length(); ++c) out[i][c] = f[i * V::length() + static_cast<size_t>(c)];
  }
  return out;
}

// Fills an empty m in glTF's own frame; ReadModel mirrors it afterwards. The order matters: nodes
// first, then the skin that names them, the meshes whose joint numbers are checked against the
// skin, and last the clips.
bool Convert(const tinygltf::Model& g, ModelSource& m, std::string& error) {
  // Nodes with a mesh are the variants; the rest form the tree, parents first.
  std::vector<int> parent(g.nodes.size(), -1);
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    for (int c : g.nodes[i].children) {
      // A child must have a higher index than its parent. That rules out loops and means the
      // parent's new index is settled when the child is reached below. Node 5 naming node 3 as a
      // child is refused.
      if (c < 0 || static_cast<size_t>(c) >= g.nodes.size() || c <= static_cast<int>(i)) {
        error = "node " + g.nodes[i].name + " has a child out of order";
        return false;
      }
      parent[static_cast<size_t>(c)] = static_cast<int>(i);
    }
  }
  // From index in the file to index in m.nodes, with -1 for mesh nodes. A mesh node first, then a
  // root and its child, give -1, 0, 1.
  std::vector<int> remap(g.nodes.size(), -1);
  std::vector<int> variantNodes;
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    const tinygltf::Node& n = g.nodes[i];
    if (n.mesh >= 0) {
      variantNodes.push_back(static_cast<int>(i));
      continue;
    }
    ModelNode node;
    node.name = n.name;
    node.parent = parent[i] >= 0 ? remap[static_cast<size_t>(parent[i])] : -1;
    if (n.translation.size() == 3) node.translation = glm::vec3(n.translation[0], n.translation[1], n.translation[2]);
    if (n.rotation.size() == 4) {
      node.rotation = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                                static_cast<float>(n.rotation[2]));
    }
    remap[i] = static_cast<int>(m.nodes.size());
    m.nodes.push_back(node);
  }
  if (m.nodes.empty() || variantNodes.empty()) {
    error = "no node tree or no mesh";
    return false;
  }
  if (!g.skins.empty()) {
    for (int j : g.skins[0].joints) {
      if (j < 0 || static_cast<size_t>(j) >= g.nodes.size() || remap[static_cast<size_t>(j)] < 0) {
        error = "a skin joint is not a node of the tree";
        return false;
      }
      m.skinJoints.push_back(remap[static_cast<size_t>(j)]);
    }
  }
  // The first variant supplies the geometry; from the others only the colours are read, and they
  // must match it in number.
  bool first = true;
  for (int vi : variantNodes) {
    const tinygltf::Node& node = g.nodes[static_cast<size_t>(vi)];
    if (static_cast<size_t>(node.mesh) >= g.meshes.size() || g.meshes[static_cast<size_t>(node.mesh)].primitives.empty()) {
      error = "node " + node.name + " names no mesh";
      return false;
    }
    const tinygltf::Mesh& mesh = g.meshes[static_cast<size_t>(node.mesh)];
    const tinygltf::Primitive& p = mesh.primitives.front();
    const auto attribute = [&](const char* key) {
      auto it = p.attributes.find(key);
      return it == p.attributes.end() ? -1 : it->second;
    };
    std::vector<float> f;
    if (first) {
      if (!ReadFloats(g, attribute("POSITION"), TINYGLTF_TYPE_VEC3, f, error, "positions")) return false;
      m.positions = Unflat<glm::vec3>(f);
      if (!ReadFloats(g, attribute("NORMAL"), TINYGLTF_TYPE_VEC3, f, error, "normals")) return false;
      m.normals = Unflat<glm::vec3>(f);
      if (!m.skinJoints.empty()) {
        if (!ReadFloats(g, attribute("JOINTS_0"), TINYGLTF_TYPE_VEC4, f, error, "joints")) return false;
        for (float x : f) {
          if (x < 0.0f || x >= static_cast<float>(m.skinJoints.size())) {
            error = "a vertex names joint " + std::to_string(static_cast<int>(x)) + " of a skin of " +
                    std::to_string(m.skinJoints.size());
            return false;
          }
        }
        for (const glm::vec4& j : Unflat<glm::vec4>(f)) m.joints.push_back(glm::u8vec4(j));
        if (!ReadFloats(g, attribute("WEIGHTS_0"), TINYGLTF_TYPE_VEC4, f, error, "weights")) return false;
        m.weights = Unflat<glm::vec4>(f);
        for (const glm::vec4& w : m.weights) {
          // Bytes rounded one by one can miss by about 2 / 255 = 0.008, so the limit leaves room
          // for that and refuses weights that are further off.
          if (std::fabs(w.x + w.y + w.z + w.w - 1.0f) > 0.02f) {
            error = "a vertex's joint weights do not add up to one";
            return false;
          }
        }
      }
      if (!ReadFloats(g, p.indices, TINYGLTF_TYPE_SCALAR, f, error, "triangles")) return false;
      for (float x : f) {
        if (x < 0.0f || x >= static_cast<float>(m.positions.size())) {
          error = "a triangle names vertex " + std::to_string(static_cast<long>(x)) + " of " + std::to_string(m.positions.size());
          return false;
        }
        m.indices.push_back(static_cast<std::uint32_t>(x));
      }
      const size_t n = m.positions.size();
      // Vertex and joint data share a common index, so the lists must be equally long, and
      // triangles need indices in threes.
      if (m.normals.size() != n || (!m.skinJoints.empty() && (m.joints.size() != n || m.weights.size() != n)) ||
          m.indices.size() % 3 != 0) {
        error = "the mesh's attributes disagree in length";
        return false;
      }
      first = false;
    }
    ModelVariant v;
    v.name = mesh.name;
    if (!ReadFloats(g, attribute("COLOR_0"), TINYGLTF_TYPE_VEC4, f, error, "colours")) return false;
    v.colours = Unflat<glm::vec4>(f);
    if (v.colours.size() != m.positions.size()) {
      error = "colours of " + v.name + " disagree in length";
      return false;
    }
    m.variants.push_back(std::move(v));
  }
  for (const tinygltf::Animation& a : g.animations) {
    ModelClip clip;
    clip.name = a.name;
    for (const tinygltf::AnimationChannel& ch : a.channels) {
      if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= a.samplers.size() || ch.target_node < 0 ||
          static_cast<size_t>(ch.target_node) >= g.nodes.size() || remap[static_cast<size_t>(ch.target_node)] < 0) {
        error = "clip " + a.name + " has a channel without a sampler or node";
        return false;
      }
      const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
      const int node = remap[static_cast<size_t>(ch.target_node)];
      ClipChannel* c = nullptr;
      // glTF keeps rotation and translation as separate channels; those of one node are joined
      // into a single ClipChannel here.
      for (ClipChannel& existing : clip.channels) {
        if (existing.node == node) c = &existing;
      }
      std::vector<float> times, values;
      if (!ReadFloats(g, s.input, TINYGLTF_TYPE_SCALAR, times, error, "key times")) return false;
      if (c == nullptr) {
        clip.channels.push_back({node, times, std::vector<glm::quat>(times.size()), std::vector<glm::vec3>(times.size())});
        c = &clip.channels.back();
        // Both lists start at the node's rest pose, so a clip that only turns a joint leaves it in
        // place. WriteGlb can omit translation keys on the strength of this.
        for (glm::vec3& t : c->translations) t = m.nodes[static_cast<size_t>(node)].translation;
        for (glm::quat& q : c->rotations) q = m.nodes[static_cast<size_t>(node)].rotation;
      }
      // A ClipChannel has one list of times for both, so the two channels must agree on it.
      if (times != c->times) {
        error = "clip " + a.name + ": a node's rotation and translation keys differ in time";
        return false;
      }
      // Other paths, such as scale, pass through without effect.
      if (ch.target_path == "rotation") {
        if (!ReadFloats(g, s.output, TINYGLTF_TYPE_VEC4, values, error, "key turns")) return false;
        // A cubic spline sampler stores three values for each key, so its count does not fit and
        // the file is refused.
        if (values.size() != times.size() * 4) {
          error = "clip " + a.name + ": keys and times differ in number";
          return false;
        }
        for (size_t k = 0; k < times.size(); ++k) {
          // Turns read from a file may be slightly off unit length, hence the normalise. The file
          // keeps w last, at k * 4 + 3, while the constructor takes it first.
          c->rotations[k] = glm::normalize(glm::quat(values[k * 4 + 3], values[k * 4], values[k * 4 + 1], values[k * 4 + 2]));
        }
      } else if (ch.target_path == "translation") {
        if (!ReadFloats(g, s.output, TINYGLTF_TYPE_VEC3, values, error, "key offsets")) return false;
        if (values.size() != times.size() * 3) {
          error = "clip " + a.name + ": keys and times differ in number";
          return false;
        }
        c->translations = Unflat<glm::vec3>(values);
      }
    }
    m.clips.push_back(std::move(clip));
  }
  return true;
}

}  // namespace

// Takes binary or text glTF, told apart by the first four bytes. out is assigned in the last step,
// so on failure the caller keeps the model it had.
bool ReadModel(const std::vector<unsigned char>& bytes, ModelSource& out, std::string& error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model g;
  std::string err, warn;
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  bool ok = false;
  if (binary) {
    ok = loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()));
  } else {
    const std::string text(bytes.begin(), bytes.end());
    ok = loader.LoadASCIIFromString(&g, &err, &warn, text.c_str(), static_cast<unsigned int>(text.size()), "");
  }
  if (!ok) {
    error = "not a readable glTF file" + (err.empty() ? std::string() : ": " + err);
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return false;
  }
  ModelSource m;
  if (!Convert(g, m, error)) return false;
  out = Mirrored(std::move(m));
  return true;
}

// Reads the whole file at once, in binary mode because text mode may alter line-end bytes on
// Windows. Read errors get the path in front; out is left alone on failure.
bool ReadModelFile(const std::filesystem::path& path, ModelSource& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return false;
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ReadModel(bytes, out, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace gw::render

/*
 * Builds skinned figure models and rigid gun models out of instantiated prefabs. The prefab
 * supplies joints, part boxes, material colours and animation states; the kit supplies the shapes.
 * For a figure the nodes come first, because clips and vertices look joints up by name in them;
 * the first colour variant then fixes nodes, clips and geometry, and later variants add only
 * colours. Elbows, knees and the gun hand are not prefab joints: their places are worked out from
 * the limb boxes, and the bends from each state's name and its arm or leg angles.
 */
#include "render/model/model_export.h"

#include "content/mesh/figure_kit.h"
#include "content/mesh/rig.h"
#include "content/prefabs.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/scene/mesh_renderer.h"

#include <algorithm>
#include <cmath>

namespace gw::render {
namespace {

constexpr const char* kFigureRoot = "SimpleMilitary_Characters";  // the survivors' body below their root
const char* const kCharacters[] = {"Player_04", "Player_05", "Player_02", "Player_03"};

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Starts from the first vertex, not from zero, so a mesh that lies off the origin does not get a
// box stretched to reach it. An empty mesh gives a zero box.
void MeshBox(const ::gw::MeshData& mesh, glm::vec3& lo, glm::vec3& hi) {
  lo = hi = mesh.vertices.empty() ? glm::vec3(0.0f) : glm::vec3(mesh.vertices.front());
  for (const Vector3& v : mesh.vertices) {
    lo = glm::min(lo, glm::vec3(v));
    hi = glm::max(hi, glm::vec3(v));
  }
}

glm::vec4 MaterialColour(const Transform* t) {
  const MeshRenderer* r = t != nullptr ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
  if (r == nullptr) return glm::vec4(1.0f);
  const Color& c = r->material().color;
  return {c.r, c.g, c.b, 1.0f};
}

// The object whose children are the joints (the survivors keep theirs one level down).
Transform* Humanoid(GameObject& root) {
  if (Transform* t = root.transform().Find(kFigureRoot)) return t;
  return &root.transform();
}

struct Limb {
  const char* joint;  // engine joint, path below the humanoid
  const char* lower;  // the model's own joint below it ("" for none)
};
// Parents stand before their children, since AddNodes finds a parent among the nodes already
// added: "Body" must precede "Body/ArmL". The same order fixes the skin joint numbers and the
// order of the mesh's vertices.
const Limb kLimbs[] = {{"Hips", ""},           {"Body", ""},           {"Body/Head", ""}, {"Body/ArmL", "ForearmL"},
                       {"Body/ArmR", "ForearmR"}, {"LegL", "ShinL"}, {"LegR", "ShinR"}};

std::string Leaf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Linear angle about x of a track's keys at `time` (the box rigs only bend about x).
float AngleX(const AnimationState& s, const char* joint, float time) {
  for (const JointTrack& t : s.tracks) {
    if (t.joint != joint || t.keys.empty()) continue;
    // Outside the keyed span the nearest end key holds. Between keys of 0 at 0 s and -40 at 0.5 s,
    // a time of 0.25 s gives f = 0.5 and -20 degrees.
    if (time <= t.keys.front().time) return t.keys.front().rotation.x;
    for (size_t k = 0; k + 1 < t.keys.size(); ++k) {
      const PoseKey &a = t.keys[k], &b = t.keys[k + 1];
      if (time <= b.time) {
        const float f = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.0f;
        return a.rotation.x + (b.rotation.x - a.rotation.x) * f;
      }
    }
    return t.keys.back().rotation.x;
  }
  return 0.0f;
}

// How far a one-shot swing has gone toward its extreme key (0 rest, 1 the blow).
float SwingShare(const AnimationState& s, const char* joint, float time) {
  for (const JointTrack& t : s.tracks) {
    if (t.joint != joint || t.keys.size() < 2) continue;
    float from = t.keys.front().rotation.x, far = from;
    for (const PoseKey& k : t.keys) {
      // The extreme is the key farthest from the first one in either direction. With keys 0, -120,
      // 0 the far angle is -120, so an angle of -60 is a share of 0.5 both on the way out and on
      // the way back.
      if (std::fabs(k.rotation.x - from) > std::fabs(far - from)) far = k.rotation.x;
    }
    if (std::fabs(far - from) < 1e-3f) return 0.0f;
    return std::clamp((AngleX(s, joint, time) - from) / (far - from), 0.0f, 1.0f);
  }
  return 0.0f;
}

// The elbow and knee of a state (degrees about x; an elbow bends the forearm
// forward with a negative turn, a knee the shin back with a positive one).
float Bend(const AnimationState& s, bool elbow, bool left, float time) {
  // The lower bend is derived from the kind of motion, the limb's own angle (a for the arm, l for
  // the leg) and u, the share of the clip gone by. AddClips samples the result over each state.
  const content::Motion m = content::MotionOf(s.name);
  const char* arm = left ? "Body/ArmL" : "Body/ArmR";
  const float a = AngleX(s, arm, time);
  const float l = AngleX(s, left ? "LegL" : "LegR", time);
  const float u = s.length > 0.0f ? std::clamp(time / s.length, 0.0f, 1.0f) : 0.0f;
  const bool reload = Has(s.name, "Reload") && !Has(s.name, "Shoot");
  switch (m) {
    case content::Motion::e_WALK:
    case content::Motion::e_RUN: {
      const bool run = m == content::Motion::e_RUN;
      // A leg swung forward (negative l) lifts the shin much more than one swung back. Running
      // with l = -30 gives 12 + 1.6 * 30 = 60 degrees, with l = 20 only 12 + 6 = 18.
      if (!elbow) return (run ? 12.0f : 5.0f) + (l < 0.0f ? (run ? 1.6f : 1.1f) * -l : 0.3f * l);
      // Reaching zombies keep their arms nearly straight; walkers swing bent ones.
      return a < -45.0f ? -10.0f : -(run ? 55.0f : 14.0f) - 0.5f * std::max(0.0f, -a);
    }
    case content::Motion::e_SHOOT:
      if (!elbow) return 4.0f;
      return left ? -28.0f : 0.0f;  // the right arm aims along the gun; the left steadies it
    case content::Motion::e_PUNCH:
      if (!elbow) return 8.0f;
      // The arm starts folded and straightens as the blow lands: -110 at rest, -55 halfway, 0 at
      // the extreme key. Throw and attack work the same way from smaller folds.
      return -110.0f * (1.0f - SwingShare(s, arm, time));
    case content::Motion::e_THROW:
      if (!elbow) return 6.0f;
      return -90.0f * (1.0f - SwingShare(s, arm, time));
    case content::Motion::e_ATTACK:
      if (!elbow) return 10.0f;
      return -45.0f * (1.0f - SwingShare(s, arm, time));
    case content::Motion::e_DIE:
      // The limbs finish folding at 80 % of the clip and then stay: at u = 0.4 the elbow is at
      // -12.5 and the knee at 17.5 degrees.
      return elbow ? -25.0f * std::min(u / 0.8f, 1.0f) : 35.0f * std::min(u / 0.8f, 1.0f);
    case content::Motion::e_EAT: return elbow ? -55.0f : 70.0f;
    default: break;
  }
  if (reload) return elbow ? -75.0f : 4.0f;
  if (Has(s.name, "Jump")) return elbow ? -30.0f : 50.0f * std::sin(3.14159265f * u);
  if (!elbow) return 3.0f;
  // Idles: an arm raised or held back folds at the elbow (crossed, on the hips, a watch checked).
  return a < -40.0f || a > 20.0f ? -105.0f : -8.0f;
}

glm::quat TurnX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)); }

// The nodes of a figure from its humanoid, in the order the model keeps them.
void AddNodes(const Transform& humanoid, ModelSource& m, float& elbowY, float& kneeY, float& handY) {
  // Node 0 is the root that joints without a slash in their path hang from. It is not a skin
  // joint, so no vertex follows it.
  m.nodes.push_back({"Figure", -1, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
  elbowY = kneeY = handY = 0.0f;
  for (const Limb& limb : kLimbs) {
    const Transform* t = humanoid.Find(limb.joint);
    if (t == nullptr) continue;
    const std::string path = limb.joint;
    const size_t slash = path.rfind('/');
    const int parent = slash == std::string::npos ? 0 : m.FindNode(Leaf(path.substr(0, slash)));
    m.nodes.push_back({Leaf(path), parent, glm::vec3(t->localPosition()), glm::quat(t->localRotation())});
    const int self = static_cast<int>(m.nodes.size()) - 1;
    m.skinJoints.push_back(self);
    if (*limb.lower == '\0') continue;
    glm::vec3 lo(0.0f), hi(0.0f);
    if (const MeshRenderer* r = t->gameObject().GetComponent<MeshRenderer>(); r != nullptr && r->mesh()) MeshBox(*r->mesh(), lo, hi);
    // A limb bends at half the height of its box: a box from -0.6 to 0 puts the elbow at -0.3.
    // AddMesh splits the vertices at this same height, so the two must change together.
    const float mid = (lo.y + hi.y) * 0.5f;
    const bool arm = Has(path, "Arm");
    (arm ? elbowY : kneeY) = mid;
    m.nodes.push_back({limb.lower, self, glm::vec3(0.0f, mid, 0.0f), glm::quat(1, 0, 0, 0)});
    m.skinJoints.push_back(static_cast<int>(m.nodes.size()) - 1);
    if (std::string(limb.lower) == "ForearmR") {
      // The hand that holds the gun: a little above the fist, the gun's
      // muzzle (+z) turned to run down the forearm.
      handY = lo.y + 0.1f - mid;
      // The forearm was pushed last, so size() - 1 is its index. The offset counts from the elbow:
      // a box from -0.6 to 0 gives -0.6 + 0.1 + 0.3 = -0.2. No vertex follows this node, so it
      // stays out of skinJoints.
      m.nodes.push_back({"Hand", static_cast<int>(m.nodes.size()) - 1, glm::vec3(0.0f, handY, 0.06f), TurnX(90.0f)});
    }
  }
}

// The mesh of one prefab instance in bind space: each part from the kit, its
// vertices following their joint, and across the elbows and knees both limbs.
bool AddMesh(const GameObject& root, const Transform& humanoid, const ModelSource& m, ModelSource& out, std::vector<glm::vec4>& colours,
             std::string& error) {
  const std::vector<glm::mat4> rest = RestMatrices(m);
  content::FigureColours fc;
  fc.skin = MaterialColour(humanoid.Find("Body/Head"));
  fc.shirt = MaterialColour(humanoid.Find("Body"));
  fc.trousers = MaterialColour(humanoid.Find("Hips"));
  // Vertices name a joint by its place in skinJoints, not by node index. The root is node 0 but no
  // skin joint, so with every limb present Hips is node 1 and skin joint 0.
  const auto skinIndex = [&](int node) {
    return static_cast<std::uint8_t>(std::find(m.skinJoints.begin(), m.skinJoints.end(), node) - m.skinJoints.begin());
  };
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::u8vec4> joints;
  std::vector<glm::vec4> weights;
  std::vector<std::uint32_t> indices;
  for (const Limb& limb : kLimbs) {
    const Transform* t = humanoid.Find(limb.joint);
    const MeshRenderer* r = t != nullptr ? t->gameObject().GetComponent<MeshRenderer>() : nullptr;
    if (r == nullptr || !r->mesh()) continue;
    glm::vec3 lo, hi;
    MeshBox(*r->mesh(), lo, hi);
    content::RigMesh part;
    const std::string joint = Leaf(limb.joint);
    if (!content::BuildFigurePart(part, root.name(), joint, lo, hi, fc)) {
      error = "the kit has no part " + joint;
      return false;
    }
    const int node = m.FindNode(joint);
    const int lower = *limb.lower != '\0' ? m.FindNode(limb.lower) : -1;
    const float split = (lo.y + hi.y) * 0.5f;
    const glm::mat4& at = rest[static_cast<size_t>(node)];
    const std::uint32_t base = static_cast<std::uint32_t>(positions.size());
    for (const content::MeshVertex& v : part.vertices) {
      positions.push_back(glm::vec3(at * glm::vec4(v.position, 1.0f)));
      normals.push_back(glm::normalize(glm::mat3(at) * v.normal));
      colours.push_back(v.colour);
      // Below the joint's middle the lower limb carries it; at the seam both do.
      const float share = lower >= 0 ? std::clamp(0.5f + (split - v.position.y) / 0.02f, 0.0f, 1.0f) : 0.0f;
      // The blend runs over a band 0.02 high around the split. A vertex 0.005 below it gets 0.5 +
      // 0.25 = 0.75 from the lower joint and 0.25 from the upper; 0.01 away on either side a
      // single joint has it all. Limbs without a lower joint keep share 0.
      if (share >= 1.0f) {
        joints.emplace_back(skinIndex(lower), 0, 0, 0);
        weights.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
      } else if (share > 0.0f) {
        joints.emplace_back(skinIndex(node), skinIndex(lower), 0, 0);
        weights.emplace_back(1.0f - share, share, 0.0f, 0.0f);
      } else {
        joints.emplace_back(skinIndex(node), 0, 0, 0);
        weights.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
      }
    }
    for (std::uint32_t i : part.indices) indices.push_back(base + i);
  }
  // The first variant gives the geometry. Later ones must match it in vertex count and triangles,
  // because their colours are laid over the first one's vertices by position in the list.
  if (out.positions.empty()) {
    out.positions = std::move(positions);
    out.normals = std::move(normals);
    out.joints = std::move(joints);
    out.weights = std::move(weights);
    out.indices = std::move(indices);
  } else if (positions.size() != out.positions.size() || indices != out.indices) {
    error = "colour variants of " + root.name() + " differ in shape";
    return false;
  }
  return true;
}

// The nodes must be in m already, since each track is matched to one by the last part of its joint
// path.
void AddClips(const AnimatorController& controller, ModelSource& m) {
  for (const AnimationState& s : controller.states) {
    ModelClip clip;
    clip.name = s.name;
    for (const JointTrack& track : s.tracks) {
      const int node = m.FindNode(Leaf(track.joint));
      if (node < 0) continue;
      ClipChannel c;
      c.node = node;
      const ModelNode& n = m.nodes[static_cast<size_t>(node)];
      for (const PoseKey& k : track.keys) {
        const JointPose p = SampleTrack(track, k.time);
        c.times.push_back(k.time);
        // Track poses are relative to the rest pose, so they are laid on the node's own turn and
        // place; the model's keys are whole local poses.
        c.rotations.push_back(n.rotation * glm::quat(p.rotation));
        c.translations.push_back(n.translation + glm::vec3(p.offset));
      }
      clip.channels.push_back(std::move(c));
    }
    // The elbows and knees, which the engine's states leave straight.
    constexpr int kKeys = 12;
    for (const char* lower : {"ForearmL", "ForearmR", "ShinL", "ShinR"}) {
      const int node = m.FindNode(lower);
      if (node < 0) continue;
      const bool elbow = lower[0] == 'F';
      const bool left = lower[std::string(lower).size() - 1] == 'L';
      ClipChannel c;
      c.node = node;
      // The bend does not follow straight lines between the engine's keys, so it is sampled
      // evenly, both ends included: 13 keys, 0.1 s apart in a clip of 1.2 s.
      for (int k = 0; k <= kKeys; ++k) {
        const float t = s.length * static_cast<float>(k) / static_cast<float>(kKeys);
        c.times.push_back(t);
        c.rotations.push_back(TurnX(Bend(s, elbow, left, t)));
        c.translations.push_back(m.nodes[static_cast<size_t>(node)].translation);
      }
      // A joint held still needs its first and last key only.
      if (std::all_of(c.rotations.begin(), c.rotations.end(), [&](const glm::quat& q) { return q == c.rotations.front(); })) {
        c.times = {c.times.front(), c.times.back()};
        c.rotations.resize(2);
        c.translations.resize(2);
      }
      clip.channels.push_back(std::move(c));
    }
    m.clips.push_back(std::move(clip));
  }
}

// A short flinch: the body thrown back, the head snapped, the arms flung out.
void AddHitClip(ModelSource& m) {
  ModelClip clip;
  clip.name = kHitClip;
  const std::pair<const char*, float> joints[] = {{"Body", -14.0f}, {"Head", -12.0f}, {"ArmL", 18.0f}, {"ArmR", 18.0f}};
  for (const auto& [name, angle] : joints) {
    const int node = m.FindNode(name);
    if (node < 0) continue;
    const ModelNode& n = m.nodes[static_cast<size_t>(node)];
    ClipChannel c;
    c.node = node;
    c.times = {0.0f, 0.07f, 0.3f};
    // One share for each of the three times: at rest, fully thrown after 0.07 s, at rest again by
    // 0.3 s. The head goes 0, -12, 0 degrees.
    for (float share : {0.0f, 1.0f, 0.0f}) {
      c.rotations.push_back(n.rotation * TurnX(angle * share));
      c.translations.push_back(n.translation);
    }
    clip.channels.push_back(std::move(c));
  }
  m.clips.push_back(std::move(clip));
}

// Prefab keys and variant names are filled in step, one name to each key. No key at all means the
// name is not a figure model, which ExportFigure turns into an error.
std::vector<std::string> VariantKeys(const std::string& name, std::vector<std::string>& variantNames) {
  std::vector<std::string> keys;
  if (std::find(std::begin(kCharacters), std::end(kCharacters), name) != std::end(kCharacters)) {
    keys.push_back("Character/" + name);
    variantNames.push_back("default");
    return keys;
  }
  const auto& models = content::OrdinaryZombieModels();
  if (std::find(models.begin(), models.end(), name) != models.end()) {
    for (const std::string& c : content::ZombieColourSuffixes()) {
      // A suffix "_Blue" on SimpleZombies_01 gives the prefab "Monster/SimpleZombies_01_Blue" and
      // the variant "Blue"; substr(1) drops the underscore.
      keys.push_back("Monster/" + name + c);
      variantNames.push_back(c.substr(1));
    }
    return keys;
  }
  if (name == "SimpleZombies_Boomer" || name == "SimpleZombies_Tank") {
    keys.push_back("Monster/" + name);
    variantNames.push_back("default");
  }
  return keys;
}

}  // namespace

std::vector<std::string> FigureModelNames() {
  std::vector<std::string> names(std::begin(kCharacters), std::end(kCharacters));
  for (const std::string& m : content::OrdinaryZombieModels()) names.push_back(m);
  names.push_back("SimpleZombies_Boomer");
  names.push_back("SimpleZombies_Tank");
  return names;
}

// ExportGun looks these up as children of the survivors' weapon root, so they must be the object
// names letter for letter.
std::vector<std::string> GunModelNames() {
  return {"Weapon_Pistol", "Weapon_Shotgun", "Weapon_AssultRifle01", "Weapon_AssultRifle02", "Weapon_SubMachineGun", "Weapon_Rifle",
          "Weapon_SniperRifle"};
}

std::string FigureModelFile(const std::string& name) { return "figures/" + name + ".glb"; }
std::string GunModelFile(const std::string& name) { return "weapons/" + name + ".glb"; }

void FigureModelOf(const std::string& rootName, std::string& model, std::string& variant) {
  model = rootName;
  variant = "default";
  for (const std::string& c : content::ZombieColourSuffixes()) {
    // The name must be longer than the suffix, which keeps the subtraction from wrapping and the
    // model name from coming out empty. Names with no colour suffix keep the defaults set above.
    if (rootName.size() > c.size() && rootName.compare(rootName.size() - c.size(), c.size(), c) == 0) {
      model = rootName.substr(0, rootName.size() - c.size());
      variant = c.substr(1);
      return;
    }
  }
}

// Keep in step with the lower joints in kLimbs and the Hand node that AddNodes adds.
bool IsModelOwnJoint(const std::string& node) {
  return node == "ForearmL" || node == "ForearmR" || node == "ShinL" || node == "ShinR" || node == "Hand";
}

// Goes through one prefab for each colour variant. An unknown name leaves out untouched; a later
// failure can return false with out partly filled.
bool ExportFigure(const std::string& name, ModelSource& out, std::string& error) {
  std::vector<std::string> variantNames;
  const std::vector<std::string> keys = VariantKeys(name, variantNames);
  if (keys.empty()) {
    error = "no figure prefab is drawn from " + name;
    return false;
  }
  out = ModelSource{};
  for (size_t i = 0; i < keys.size(); ++i) {
    World world;
    world.MakeCurrent();
    GameObjectRef root = world.Instantiate(keys[i]);
    if (root == nullptr) {
      error = "no prefab " + keys[i];
      return false;
    }
    Transform* humanoid = Humanoid(*root);
    // Each variant is placed with its own joints, while out keeps the nodes of the first.
    ModelSource shape;
    float elbowY, kneeY, handY;
    AddNodes(*humanoid, shape, elbowY, kneeY, handY);
    if (i == 0) {
      out.nodes = shape.nodes;
      out.skinJoints = shape.skinJoints;
      const Animator* animator = humanoid->gameObject().GetComponent<Animator>();
      if (animator == nullptr || !animator->controller()) {
        error = keys[i] + " has no animator";
        return false;
      }
      AddClips(*animator->controller(), out);
      AddHitClip(out);
    }
    ModelVariant v;
    v.name = variantNames[i];
    if (!AddMesh(*root, *humanoid, shape, out, v.colours, error)) return false;
    out.variants.push_back(std::move(v));
  }
  return true;
}

bool ExportGun(const std::string& name, ModelSource& out, std::string& error) {
  World world;
  world.MakeCurrent();
  GameObjectRef root = world.Instantiate("Character/Player_04");
  const Transform* guns = root != nullptr ? root->transform().FindDescendant("Weapons_Root_jnt") : nullptr;
  const Transform* gun = guns != nullptr ? guns->Find(name) : nullptr;
  const MeshRenderer* r = gun != nullptr ? gun->gameObject().GetComponent<MeshRenderer>() : nullptr;
  if (r == nullptr || !r->mesh()) {
    error = "the survivors hold no gun " + name;
    return false;
  }
  glm::vec3 lo, hi;
  MeshBox(*r->mesh(), lo, hi);
  const float length = (hi.z - lo.z) * 2.0f;
  content::RigMesh part;
  content::BuildGunPart(part, name, length);
  out = ModelSource{};
  out.nodes.push_back({name, -1, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
  out.nodes.push_back({"Grip", 0, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
  // A very short gun still gets its muzzle at 0.2 * 0.95 = 0.19; a length of 0.8 puts it at 0.76.
  const float l = std::max(length, 0.2f);
  out.nodes.push_back({"Muzzle", 0, glm::vec3(0.0f, 0.035f, l * 0.95f), glm::quat(1, 0, 0, 0)});
  // No joints or weights are set, and the empty skinJoints makes WriteGlb write a rigid mesh.
  ModelVariant v;
  v.name = "default";
  for (const content::MeshVertex& vert : part.vertices) {
    out.positions.push_back(vert.position);
    out.normals.push_back(vert.normal);
    v.colours.push_back(vert.colour);
  }
  out.indices = part.indices;
  out.variants.push_back(std::move(v));
  return true;
}

}  // namespace gw::render

#pragma once
// Models as glTF 2.0 files (tinygltf): one skinned mesh with its colour
// variants as meshes over the same vertices, the skin, named clips, and the
// non-joint nodes (hand, grip, muzzle). glTF is right-handed with the front
// along +z, the game left-handed: x is mirrored at this boundary.
#include "render/model/model_source.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gw::render {

// The model as the bytes of a binary glTF (.glb).
std::vector<unsigned char> WriteGlb(const ModelSource& model, const std::string& name);

// Reads a .glb (or a .gltf with its buffers inside); false with the reason in `error`.
bool ReadModel(const std::vector<unsigned char>& bytes, ModelSource& out, std::string& error);
bool ReadModelFile(const std::filesystem::path& path, ModelSource& out, std::string& error);

}  // namespace gw::render

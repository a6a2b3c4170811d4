// gravewick-models ASSETS_DIR: writes ASSETS_DIR/models/figures/*.glb and
// ASSETS_DIR/models/weapons/*.glb from the procedural kits, and prints each
// file's size. Exit status 1 when a model cannot be made.
#include "content/prefabs.h"
#include "render/model/model_export.h"
#include "render/model/model_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The bytes go to a .part file beside the target, which is then renamed over it, so a write that
// fails here leaves an existing model as it was.
bool Write(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  const std::filesystem::path partial = path.string() + ".part";
  {
    // The inner block ends the stream's life, which flushes and closes the file before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  // With the error code overload a failed rename comes back as false instead of an exception.
  std::filesystem::rename(partial, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gravewick-models ASSETS_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "models";
  gw::content::RegisterContentPrefabs();
  size_t total = 0;
  int failures = 0;
  // A failure is printed and counted but does not stop the run, so one run names every model that
  // fails. The total takes in only files that were written.
  const auto emit = [&](const std::string& name, const std::string& file, bool figure) {
    gw::render::ModelSource model;
    std::string error;
    const bool ok = figure ? gw::render::ExportFigure(name, model, error) : gw::render::ExportGun(name, model, error);
    if (!ok) {
      std::fprintf(stderr, "gravewick-models: %s: %s\n", name.c_str(), error.c_str());
      ++failures;
      return;
    }
    const std::vector<unsigned char> bytes = gw::render::WriteGlb(model, name);
    if (!Write(dir / file, bytes)) {
      std::fprintf(stderr, "gravewick-models: cannot write %s\n", (dir / file).c_str());
      ++failures;
      return;
    }
    total += bytes.size();
    std::printf("%-40s %7zu bytes, %zu vertices, %zu clips\n", file.c_str(), bytes.size(), model.positions.size(), model.clips.size());
  };
  for (const std::string& name : gw::render::FigureModelNames()) emit(name, gw::render::FigureModelFile(name), true);
  for (const std::string& name : gw::render::GunModelNames()) emit(name, gw::render::GunModelFile(name), false);
  std::printf("%zu bytes in all\n", total);
  // A wrong command line has already ended with 2, so 1 means that at least one model failed.
  return failures == 0 ? 0 : 1;
}

/*
 * Serves audio clips to the registry from a tab-separated catalogue and Ogg Vorbis files.
 * RegisterClipLibrary installs a provider; its first lookup reads the catalogue into a map that
 * later lookups share, and a key found there becomes an AudioClip through MakeFileClip. That clip
 * takes its format and length from the catalogue and carries a closure that runs DecodeOggVorbis
 * when called.
 */
#include "audio/clip_library.h"

#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "audio/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/audio/audio_clip.h"
#include "platform/build_info.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"

namespace gw::audio {

std::filesystem::path AudioDirectory() {
  // An empty GW_ASSETS counts as unset; used as it is, it would give the relative path "audio",
  // which depends on the working directory.
  if (const char* env = std::getenv("GW_ASSETS"); env != nullptr && *env != '\0') {
    return std::filesystem::path(env) / "audio";
  }
  return std::filesystem::path(ShippedAssetsDir()) / "audio";
}

std::vector<CatalogueEntry> ReadCatalogue(const std::filesystem::path& file) {
  std::vector<CatalogueEntry> out;
  std::ifstream in(file);
  if (!in) {
    LogWarning("audio: no clip catalogue at '{}'; the game plays silent", file.string());
    return out;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so the number in a warning is the real
    // line of the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    CatalogueEntry e;
    std::string rate, channels, frames;
    if (!std::getline(fields, e.key, '\t') || !std::getline(fields, e.family, '\t') ||
        !std::getline(fields, rate, '\t') || !std::getline(fields, channels, '\t') || !std::getline(fields, frames)) {
      LogWarning("audio: '{}' line {} has not five fields; skipped", file.string(), number);
      continue;
    }
    char* end = nullptr;
    // strtol gives 0 for text without leading digits, so a rate of "abc" is turned away by the
    // range check below.
    e.sampleRate = static_cast<int>(std::strtol(rate.c_str(), &end, 10));
    e.channels = static_cast<int>(std::strtol(channels.c_str(), &end, 10));
    e.frames = static_cast<std::size_t>(std::strtoull(frames.c_str(), &end, 10));
    if (e.key.empty() || e.sampleRate <= 0 || (e.channels != 1 && e.channels != 2) || e.frames == 0) {
      LogWarning("audio: '{}' line {} is not a clip; skipped", file.string(), number);
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

DecodedPcm DecodeOggVorbis(const std::filesystem::path& file) {
  DecodedPcm out;
  OggVorbis_File vf;
  if (ov_fopen(file.string().c_str(), &vf) != 0) {
    LogWarning("audio: cannot read '{}' as Ogg Vorbis", file.string());
    return out;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  out.sampleRate = static_cast<int>(info->rate);
  out.channels = info->channels;
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  // ov_pcm_total counts frames, hence the factor: 1000 stereo frames reserve 2000 samples. A
  // negative total means the length is unknown, and the vector then grows in the loop.
  if (total > 0) out.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(info->channels));
  char buffer[8192];
  int section = 0;
  for (;;) {
    const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) {
      LogWarning("audio: '{}' is damaged; playing what could be read", file.string());
      break;
    }
    const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer);
    // got is in bytes, so a full 8192-byte buffer adds 4096 samples.
    out.samples.insert(out.samples.end(), pcm, pcm + got / 2);
  }
  ov_clear(&vf);
  return out;
}

std::shared_ptr<const AudioClip> MakeFileClip(const CatalogueEntry& entry, const std::filesystem::path& dir) {
  auto clip = std::make_shared<AudioClip>();
  clip->key = entry.key;
  clip->sampleRate = entry.sampleRate;
  clip->channels = entry.channels;
  clip->frames = entry.frames;
  const std::filesystem::path file = dir / (entry.key + ".ogg");
  const int channels = entry.channels;
  // The closure holds copies, since entry is a reference that may be gone when decoding happens.
  // Capturing clip instead would make the clip own itself.
  clip->SetDecoder([file, channels] {
    DecodedPcm pcm = DecodeOggVorbis(file);
    // A file that does not match its catalogue line would play at the wrong speed.
    if (pcm.channels != channels) {
      // A file that could not be opened arrives here with 0 channels and no samples; it has been
      // logged already, so no second warning follows.
      if (!pcm.samples.empty()) LogWarning("audio: '{}' does not match the catalogue; silent", file.string());
      return std::vector<std::int16_t>{};
    }
    // A member is not moved implicitly on return; without std::move the whole PCM would be copied.
    return std::move(pcm.samples);
  });
  return clip;
}

void RegisterClipLibrary() {
  static const bool bRegistered = [] {
    struct Library {
      // A once_flag cannot be copied, so the state sits behind a shared_ptr and copies of the
      // provider share one flag and one map.
      std::once_flag once;
      std::filesystem::path dir;
      std::map<std::string, CatalogueEntry, std::less<>> entries;
    };
    auto library = std::make_shared<Library>();
    AudioClipRegistry::Instance().AddProvider([library](std::string_view key) -> std::shared_ptr<const AudioClip> {
      std::call_once(library->once, [&] {
        library->dir = AudioDirectory();
        for (CatalogueEntry& e : ReadCatalogue(library->dir / "catalogue.tsv")) {
          // The key is copied because the stored entry must keep its own: MakeFileClip builds the
          // file name from it. On a duplicate key emplace keeps the first line.
          std::string k = e.key;
          library->entries.emplace(std::move(k), std::move(e));
        }
      });
      auto it = library->entries.find(key);
      return it == library->entries.end() ? nullptr : MakeFileClip(it->second, library->dir);
    });
    // With the clips comes the one press sound of every button of the interface.
    Button::SetClickFeedback([](GameObject& button) {
      SoundManager::Of(button.world())->PlayCue(SoundCue::Button);
    });
    return true;
  }();
  (void)bRegistered;
}

}  // namespace gw::audio

#pragma once

// The game's sound files: every clip key has an Ogg Vorbis file under
// <assets>/audio/<key>.ogg, listed in <assets>/audio/catalogue.tsv with its family
// and length. Clips come from that list at once (no file is opened) and decode
// their PCM the first time something plays them, so a headless or --no-audio game
// reads no audio data.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gw {
struct AudioClip;
namespace audio {

struct CatalogueEntry {
  std::string key;     // "Sound/weapon/shot_pistol"
  std::string family;  // "weapon", "zombie", "music", ... (mix targets in docs/audio.md)
  int sampleRate = 0;
  int channels = 0;
  std::size_t frames = 0;
};

// The audio folder of the assets ($GW_ASSETS, else the shipped ones).
std::filesystem::path AudioDirectory();

// Reads a catalogue; a malformed line is skipped with a log line naming it.
std::vector<CatalogueEntry> ReadCatalogue(const std::filesystem::path& file);

// Decodes an Ogg Vorbis file to 16-bit interleaved PCM; empty (and a log line)
// when it cannot be read.
struct DecodedPcm {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
};
DecodedPcm DecodeOggVorbis(const std::filesystem::path& file);

// The clip of a catalogue entry: length known now, PCM decoded on first play.
std::shared_ptr<const AudioClip> MakeFileClip(const CatalogueEntry& entry, const std::filesystem::path& dir);

// Adds the catalogue of AudioDirectory() as a provider of the clip registry (once
// per process; the list itself is read on the first clip asked for).
void RegisterClipLibrary();

}  // namespace audio
}  // namespace gw

// Save (encode + atomic replace with fsync) and load (read + decode) of a full account.
// Goals: save <= 5 ms median, load <= 1 ms, file no larger than the formatter's for the
// same account (our writer is byte-identical to it; see the save-format tests).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "account/save_data.h"
#include "account/save_format.h"
#include "data/constants.h"

namespace {

namespace fs = std::filesystem;

// Every slot used and every text set: the largest save the game can make.
gw::Account FullAccount() {
  gw::Account a;
  a.SetName("김철수 the Survivor");
  a.SetGold(1000000);
  a.SetCash(123456789);
  a.SetFreeCash(80000);
  a.m_strdeviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
  a.SetLocation("kr");
  for (size_t i = 0; i < a.m_InventoryWeapons.size(); ++i) {
    a.m_InventoryWeapons[i] = gw::InventoryWeapons{1901 + static_cast<int>(i), 9, i % 3 == 0, i % 2 == 0,
                                                   static_cast<int>(i % 3), 100, 12345, 1001 + static_cast<int>(i % 4)};
  }
  for (size_t i = 0; i < a.m_InventoryItems.size(); ++i) {
    a.m_InventoryItems[i] = gw::InventoryItems{3001 + static_cast<int>(i), 99, static_cast<int>(i % 3), true, 1002};
  }
  for (auto& p : a.m_Player) {
    p.m_nLevel = 30;
    p.m_nExp = 5493463;
    for (auto& w : p.m_EquipWeapon) w = gw::EquipedWeapons{1990, 9, 100};
    for (auto& it : p.m_EquipedItems) it = gw::EquipedItems{3050, 99};
  }
  a.m_bOpenCharacter.fill(true);
  a.m_bFreeBox.fill(true);
  a.m_nDayClear.fill(3);
  a.m_nNightClear.fill(3);
  a.m_tRankTime = *gw::DateTime::FromCivil(2026, 12, 23, 8, 0, 0, gw::DateTimeKind::Local);
  return a;
}

struct TempFolder {
  TempFolder() {
    path = fs::temp_directory_path() / ("gw-save-bench-" + std::to_string(::getpid()));
    fs::create_directories(path);
    gw::files::PathInputs in;
    in.dataDirOverride = path.string();
    gw::SaveData::SetPathInputs(in);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

void BM_SaveFullAccount(benchmark::State& state) {
  TempFolder folder;
  gw::SaveData data;
  data.SetAccount(std::make_shared<gw::Account>(FullAccount()));
  for (auto _ : state) {
    if (!gw::SaveData::SaveGameData(data, gw::SAVE::FILE)) state.SkipWithError("save failed");
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder.path / gw::SAVE::FILE));
}
BENCHMARK(BM_SaveFullAccount)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes through the same atomic, flushed replace, without encoding: the disk's
// floor, so the save figure can be read as floor + our own cost.
void BM_FlushedReplaceFloor(benchmark::State& state) {
  TempFolder folder;
  const auto bytes = gw::EncodeSave(FullAccount());
  const fs::path file = folder.path / gw::SAVE::FILE;
  for (auto _ : state) {
    if (!gw::files::ReplaceAtomically(file, bytes)) state.SkipWithError("replace failed");
  }
}
BENCHMARK(BM_FlushedReplaceFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFullAccount(benchmark::State& state) {
  TempFolder folder;
  gw::SaveData data;
  data.SetAccount(std::make_shared<gw::Account>(FullAccount()));
  gw::SaveData::SaveGameData(data, gw::SAVE::FILE);
  for (auto _ : state) {
    auto loaded = gw::SaveData::LoadGameData(gw::SAVE::FILE);
    if (!loaded) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadFullAccount)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EncodeFullAccount(benchmark::State& state) {
  const gw::Account a = FullAccount();
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = gw::EncodeSave(a);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeFullAccount)->Unit(benchmark::kMicrosecond);

// Sizes next to the formatter's own files for the same accounts (fixtures written by Mono).
void BM_SizeAgainstFormatter(benchmark::State& state) {
  const auto monoSize = [](const char* name) {
    const fs::path p = fs::path(GW_TEST_FIXTURES) / "nrbf" / name;
    return fs::exists(p) ? static_cast<double>(fs::file_size(p)) : -1.0;
  };
  gw::Account fresh;
  fresh.m_eLanguageOption = gw::SystemLanguage::English;
  double ours = 0;
  for (auto _ : state) ours = static_cast<double>(gw::EncodeSave(fresh).size());
  state.counters["new_account_ours"] = ours;
  state.counters["new_account_formatter"] = monoSize("new_account.bin");
  std::ifstream in(fs::path(GW_TEST_FIXTURES) / "nrbf" / "sample_account.bin", std::ios::binary);
  const std::vector<uint8_t> sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const gw::DecodedSave decoded = gw::DecodeSave(sample);
  state.counters["sample_ours"] = decoded ? static_cast<double>(gw::EncodeSave(*decoded.account).size()) : -1.0;
  state.counters["sample_formatter"] = static_cast<double>(sample.size());
}
BENCHMARK(BM_SizeAgainstFormatter)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

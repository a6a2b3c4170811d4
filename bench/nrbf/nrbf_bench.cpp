// How long the game's every-screen saves spend in the format itself: reading and
// writing the graph of a full account (Mono's sample save, about ten kilobytes).
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace {

std::vector<std::uint8_t> Sample() {
  std::ifstream in(std::string(GW_TEST_FIXTURES) + "/nrbf/sample_account.bin", std::ios::binary);
  if (!in) throw std::runtime_error("missing tests/fixtures/nrbf/sample_account.bin");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadAccount(benchmark::State& state) {
  const auto bytes = Sample();
  for (auto _ : state) {
    gw::nrbf::Graph g = gw::nrbf::Read(bytes);
    benchmark::DoNotOptimize(g);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadAccount);

void BM_WriteAccount(benchmark::State& state) {
  const auto bytes = Sample();
  const gw::nrbf::Graph g = gw::nrbf::Read(bytes);
  for (auto _ : state) {
    auto out = gw::nrbf::Write(g);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WriteAccount);

}  // namespace

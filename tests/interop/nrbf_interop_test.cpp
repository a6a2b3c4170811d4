// Both directions against a live Mono BinaryFormatter: the peer writes, we read field
// for field and write back the same bytes; we write, the peer reads what we meant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "save_graph_dump.h"

namespace gw::nrbf {
namespace {

namespace fs = std::filesystem;
using test_support::SaveDumper;

class MonoPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("gw_interop_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Runs the peer; its standard output goes to the returned text.
  std::string Peer(const std::string& args, const char* exe = GW_MONO_PEER) {
    const fs::path out = m_dir / "peer.out";
    const std::string cmd = std::string("'") + GW_MONO + "' '" + exe + "' " + args + " >'" + out.string() + "'";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    return ReadText(out);
  }
  std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
  static std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    const std::string s = ReadText(p);
    return {s.begin(), s.end()};
  }
  static void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

  fs::path m_dir;
};

TEST_F(MonoPeer, SavesGoBothWaysFieldForFieldAndByteForByte) {
  for (const std::string kind : {"new", "sample"}) {
    SCOPED_TRACE(kind);
    const fs::path theirs = m_dir / (kind + "_mono.bin");
    const fs::path ours = m_dir / (kind + "_ours.bin");
    Peer(kind + " " + Q(theirs) + (kind == "new" ? " 23" : ""));
    const std::string monoView = Peer("dump " + Q(theirs));
    ASSERT_NE(monoView.find("m_strName="), std::string::npos);

    // Theirs to ours: every field as Mono itself reads it.
    const std::vector<std::uint8_t> bytes = ReadBytes(theirs);
    const Graph g = Read(bytes);
    EXPECT_EQ(SaveDumper(g).Dump(), monoView);

    // Ours to theirs: our stream is Mono's, and Mono reads back the same fields.
    const std::vector<std::uint8_t> written = Write(g);
    EXPECT_TRUE(written == bytes);
    WriteBytes(ours, written);
    EXPECT_EQ(Peer("dump " + Q(ours)), monoView);
  }
}

TEST_F(MonoPeer, RarerFormatShapesSurviveTheRoundTrip) {
  const fs::path theirs = m_dir / "shapes.bin";
  Peer(Q(theirs), GW_MONO_SHAPES);
  const std::vector<std::uint8_t> bytes = ReadBytes(theirs);
  EXPECT_TRUE(Write(Read(bytes)) == bytes);
}

}  // namespace
}  // namespace gw::nrbf

/*
 * Stores sprites as PNG pages plus a text index that maps a name to a page rectangle. Write packs
 * the pieces and produces both; Load parses the index, decodes the pages and checks the rectangles
 * against them. Prefetch may run first: it starts the decoding threads and parks their futures in
 * globals under a mutex. Load takes these over if folder and page count match, and otherwise
 * starts its own.
 */
#include "render/ui/sprite_atlas.h"

#include "platform/build_info.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>

namespace gw::render {
namespace {

constexpr const char* kIndexName = "ui_atlas.txt";
constexpr int kPad = 2;  // pixels between pieces; the outermost one repeats the edge

std::string PageName(int n) { return "ui_atlas_" + std::to_string(n) + ".png"; }

void Blit(Image& page, const Image& piece, int x0, int y0) {
  // The piece plus a one-pixel copy of its edge all round, so filtering at its border
  // never reads the neighbour.
  for (int y = -1; y <= piece.height; ++y) {
    for (int x = -1; x <= piece.width; ++x) {
      const int px = x0 + x, py = y0 + y;
      if (px < 0 || py < 0 || px >= page.width || py >= page.height) continue;
      // Clamping makes the positions just outside the piece read its nearest edge pixel. A 10 wide
      // piece at x 2 fills 2..11 and its rim 12; the next piece starts at 14 with its rim at 13,
      // so the rims touch but don't overlap.
      const int sx = std::clamp(x, 0, piece.width - 1), sy = std::clamp(y, 0, piece.height - 1);
      const std::uint8_t* s = piece.Pixel(sx, sy);
      std::uint8_t* d = &page.rgba[(static_cast<size_t>(py) * static_cast<size_t>(page.width) + static_cast<size_t>(px)) * 4];
      std::copy(s, s + 4, d);
    }
  }
}

}  // namespace

std::string AtlasDir() {
  const char* env = std::getenv("GW_ASSETS");
  // An empty GW_ASSETS counts as unset.
  const std::filesystem::path root = env != nullptr && *env != '\0' ? std::filesystem::path(env) : ShippedAssetsDir();
  return (root / "ui" / "atlas").string();
}

bool SpriteAtlas::ReadIndex(const std::string& dir, std::map<std::string, AtlasSprite, std::less<>>& out, int& pages,
                            std::string& error) {
  const std::string path = (std::filesystem::path(dir) / kIndexName).string();
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  pages = 0;
  std::string line;
  // Skipped lines are counted too, so the number in the error message is the real line in the
  // index.
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name;
    AtlasSprite s;
    if (!(words >> name >> s.page >> s.x >> s.y >> s.width >> s.height >> s.left >> s.top >> s.right >> s.bottom) ||
        s.page < 0 || s.width <= 0 || s.height <= 0) {
      error = path + ":" + std::to_string(n) + ": expected name page x y width height left top right bottom";
      return false;
    }
    // The page count comes from the highest page number. An index that uses only pages 0 and 2
    // gives 3, and page 1 is then decoded as well.
    pages = std::max(pages, s.page + 1);
    // The map isn't cleared first, and the last line for a repeated name wins.
    out[name] = s;
  }
  return true;
}

namespace {

struct DecodedPage {
  Image image;
  std::string error;
  bool ok = false;
};

// Decoding the pages is the largest part of the wait for the first frame: one thread a page.
std::vector<std::future<DecodedPage>> StartDecoding(const std::string& dir, int pages) {
  std::vector<std::future<DecodedPage>> decoding;
  for (int p = 0; p < pages; ++p) {
    // The path is built on the calling thread and owned by the task, so nothing refers to dir once
    // the caller has returned.
    decoding.push_back(std::async(std::launch::async, [path = (std::filesystem::path(dir) / PageName(p)).string()] {
      DecodedPage d;
      d.ok = ReadPng(path, d.image, d.error);
      return d;
    }));
  }
  return decoding;
}

// Guards the two globals below, which must change together: the folder says whose pages the
// futures hold.
std::mutex g_PrefetchLock;
std::string g_strPrefetchDir;
std::vector<std::future<DecodedPage>> g_Prefetched;

std::vector<std::future<DecodedPage>> TakePrefetched(const std::string& dir, int pages) {
  std::lock_guard<std::mutex> lock(g_PrefetchLock);
  std::vector<std::future<DecodedPage>> taken = std::move(g_Prefetched);
  g_Prefetched.clear();
  // An empty result tells Load to decode for itself. Dropping unwanted futures waits for their
  // threads, because futures from std::async block when destroyed. The prefetched pages are given
  // up either way, so they serve one Load at most.
  if (g_strPrefetchDir != dir || static_cast<int>(taken.size()) != pages) taken.clear();
  return taken;
}

}  // namespace

void SpriteAtlas::Prefetch(const std::string& dir) {
  std::map<std::string, AtlasSprite, std::less<>> sprites;
  int pages = 0;
  std::string error;
  if (!ReadIndex(dir, sprites, pages, error)) return;  // Load reports it
  // The lock is held until both globals are set, so Load can't pair the new folder with older
  // futures.
  std::lock_guard<std::mutex> lock(g_PrefetchLock);
  g_strPrefetchDir = dir;
  g_Prefetched = StartDecoding(dir, pages);
}

bool SpriteAtlas::Load(const std::string& dir, std::string& error) {
  m_Sprites.clear();
  m_Pages.clear();
  int pages = 0;
  if (!ReadIndex(dir, m_Sprites, pages, error)) return false;
  std::vector<std::future<DecodedPage>> decoding = TakePrefetched(dir, pages);
  if (decoding.empty()) decoding = StartDecoding(dir, pages);
  // Futures are collected in page order, which makes a sprite's page number its index in m_Pages.
  // The loop goes on after a failure and keeps the first message.
  for (std::future<DecodedPage>& f : decoding) {
    DecodedPage d = f.get();
    if (!d.ok && error.empty()) error = d.error;
    m_Pages.push_back(std::move(d.image));
  }
  // The message itself marks the failure, so callers must pass error in empty.
  if (!error.empty()) {
    m_Pages.clear();
    return false;
  }
  for (const auto& [name, s] : m_Sprites) {
    const Image& page = m_Pages[static_cast<size_t>(s.page)];
    if (s.x < 0 || s.y < 0 || s.x + s.width > page.width || s.y + s.height > page.height) {
      error = dir + ": sprite " + name + " lies outside its page";
      return false;
    }
  }
  return true;
}

// Returns null for an unknown name. The pointer refers into the map and is dead after the next
// Load, which clears it.
const AtlasSprite* SpriteAtlas::Find(const std::string& name) const {
  auto it = m_Sprites.find(name);
  return it == m_Sprites.end() ? nullptr : &it->second;
}

bool SpriteAtlas::Write(const std::string& dir, std::vector<AtlasPiece> pieces, int pageSize, std::string& error) {
  // Tallest first, so the first piece on a shelf sets its height and little space is lost above
  // the others. The name breaks ties to keep the layout repeatable.
  std::sort(pieces.begin(), pieces.end(), [](const AtlasPiece& a, const AtlasPiece& b) {
    return a.image.height != b.image.height ? a.image.height > b.image.height : a.name < b.name;
  });
  std::vector<Image> pages;
  std::ostringstream index;
  index << "# name page x y width height left top right bottom (nine-slice borders in pixels)\n";
  // Starting at the right edge makes the first piece open a shelf, and with it the first page.
  int shelfX = pageSize, shelfY = 0, shelfH = 0;
  for (const AtlasPiece& piece : pieces) {
    const int w = piece.image.width, h = piece.image.height;
    if (w + 2 * kPad > pageSize || h + 2 * kPad > pageSize) {
      error = piece.name + ": " + std::to_string(w) + "x" + std::to_string(h) + " does not fit a page";
      return false;
    }
    if (shelfX + w + kPad > pageSize) {
      // With 64 pixel pages and 20 pixel squares, two fit at x 2 and 24. The third would need 46 +
      // 20 + 2 = 68, so it goes to x 2 on a new shelf at y 2 + 22 = 24.
      shelfY += shelfH;
      shelfX = kPad;
      shelfH = h + kPad;
      if (pages.empty() || shelfY + h + kPad > pageSize) {
        Image page;
        page.width = page.height = pageSize;
        page.rgba.assign(static_cast<size_t>(pageSize) * static_cast<size_t>(pageSize) * 4, 0);
        pages.push_back(std::move(page));
        shelfY = kPad;
      }
    }
    // Only the newest page is painted; a page is never revisited once another has been opened.
    Blit(pages.back(), piece.image, shelfX, shelfY);
    index << piece.name << ' ' << pages.size() - 1 << ' ' << shelfX << ' ' << shelfY << ' ' << w << ' ' << h << ' '
          << piece.left << ' ' << piece.top << ' ' << piece.right << ' ' << piece.bottom << '\n';
    shelfX += w + kPad;
    shelfH = std::max(shelfH, h + kPad);
  }
  std::filesystem::create_directories(dir);
  for (size_t p = 0; p < pages.size(); ++p) {
    if (!WritePng((std::filesystem::path(dir) / PageName(static_cast<int>(p))).string(), pages[p], error)) return false;
  }
  // The index is written after the pages, so a page that fails to write leaves an existing index
  // untouched.
  std::ofstream out(std::filesystem::path(dir) / kIndexName);
  out << index.str();
  if (!out) {
    error = dir + "/" + kIndexName + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace gw::render

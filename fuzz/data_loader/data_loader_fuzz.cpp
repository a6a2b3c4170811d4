// Feeds arbitrary bytes to the four data-document loaders. The first byte picks the
// document; the rest is its text. Any outcome but a DataLoadError or a loaded table is
// a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/item_data.h"
#include "data/player_data.h"
#include "data/table_loader.h"
#include "data/text_data.h"
#include "data/weapon_data.h"

namespace {

template <class Table> void Load(std::string_view xml) {
  Table table;
  try {
    table.LoadFromText(xml);
  } catch (const gw::DataLoadError&) {
    return;
  }
  // Lookups over whatever loaded must stay in bounds.
  for (const auto& row : table.Rows()) (void)table.Find(row.nID);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view xml(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: {
      Load<gw::WeaponData>(xml);
      gw::WeaponData w;
      try {
        w.LoadFromText(xml);
        for (int i = -1; i <= w.GetItemCount(); ++i) (void)w.GetName(w.GetID(i));
      } catch (const gw::DataLoadError&) {
      }
      break;
    }
    case 1: {
      gw::ItemData items;
      try {
        items.LoadFromText(xml);
        for (const auto& row : items.Rows()) (void)items.GetID(row.strNamekr);
      } catch (const gw::DataLoadError&) {
      }
      break;
    }
    case 2: Load<gw::PlayerData>(xml); break;
    default: Load<gw::TextData>(xml); break;
  }
  return 0;
}

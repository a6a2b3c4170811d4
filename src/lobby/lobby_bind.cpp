/*
 * Finds lobby widgets by type and name, logging a warning for one the layout lacks, and builds the
 * widget names of repeated rows from a pattern.
 */
#include "lobby/lobby_bind.h"

#include <typeinfo>

#include "platform/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace gw::lobby {

template <class T>
T* FindLayoutWidget(World& world, std::string_view name) {
  T* w = ui::Find<T>(world, name);
  if (w == nullptr) LogWarning("LobbyScene: the layout has no {} \"{}\"", typeid(T).name(), name);
  return w;
}
template Widget* FindLayoutWidget<Widget>(World&, std::string_view);
template Label* FindLayoutWidget<Label>(World&, std::string_view);
template Sprite* FindLayoutWidget<Sprite>(World&, std::string_view);
template Button* FindLayoutWidget<Button>(World&, std::string_view);
template Toggle* FindLayoutWidget<Toggle>(World&, std::string_view);
template InputField* FindLayoutWidget<InputField>(World&, std::string_view);

// Rows count from 0 but their names from 1, in at least two digits: i = 0 gives "01", i = 9 gives
// "10". With WeaponSlots, i = 1 gives "Primary", and i = 3 falls back to "04". Only the first {}
// is replaced.
std::string RowName(std::string_view pattern, RowNames names, size_t i) {
  static constexpr std::string_view kWeaponSlots[] = {"Pistol", "Primary", "Backup"};
  std::string index;
  if (names == RowNames::WeaponSlots && i < std::size(kWeaponSlots)) {
    index = kWeaponSlots[i];
  } else {
    index = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
  }
  std::string out(pattern);
  if (const size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, index);
  return out;
}

}  // namespace gw::lobby

#pragma once

// How the lobby binds its widgets and fields: widget tables go through ui::BindWidgets
// (platform/ui/ui_system.h), reporting a missing widget under kLayoutOwner, and each
// part's reflected fields fold into the lobby's one driver table, so a widget or a field
// is named once, next to the member it fills.

#include <string>
#include <string_view>

#include "platform/reflect/type_info.h"
#include "platform/ui/ui_system.h"

namespace gw::lobby {

// What a missing widget is logged under: a layout without some widget must not stop the
// lobby, but it should be seen.
inline constexpr std::string_view kLayoutOwner = "LobbyScene";
// The rows the inventory and overview repeat per weapon slot: "lb_Inven{}Lv".
inline constexpr std::string_view kWeaponSlots[] = {"Pistol", "Primary", "Backup"};

// The widget of that name and type, or nullptr (logged).
template <class T>
T* FindLayoutWidget(World& world, std::string_view name) {
  return ui::FindReported<T>(world, name, kLayoutOwner);
}

// Adds fields of the part `part` of O to O's reflection table under their own names,
// so the driver reaches them as fields of O ("LobbyScene.m_nStage"):
//   PartFields(table, &LobbyScene::m_World).Field("m_nStage", &LobbyWorldMap::m_nStage);
template <class O, class P>
class PartFields {
 public:
  PartFields(reflect::TypeInfo& table, P O::*part) : table_(table), part_(part) {}

  template <class M>
  PartFields& Field(std::string name, M P::*member) {
    reflect::FieldInfo f;
    f.name = std::move(name);
    f.type = &reflect::TypeOf<M>();
    f.address = [part = part_, member](void* object) -> void* { return &((static_cast<O*>(object)->*part).*member); };
    table_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  reflect::TypeInfo& table_;
  P O::*part_;
};

}  // namespace gw::lobby

#pragma once

// Tables that tie a lobby part's members to the layout's widget names, and fold each
// part's reflected fields into the lobby's one driver table, so a widget or a field is
// named once, next to the member it fills.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/reflect/type_info.h"

namespace gw {

class World;

namespace lobby {

// The widget of that name and type, or nullptr (logged: a layout without some widget
// must not stop the lobby).
template <class T>
T* FindLayoutWidget(World& world, std::string_view name);

// Names of the rows the layout repeats: "01".."05" by default, or the weapon slots.
enum class RowNames { Numbered, WeaponSlots };
// "lb_Inven{}Lv" with row i: "lb_InvenPistolLv", or "ib_Stage{}" -> "ib_Stage03".
std::string RowName(std::string_view pattern, RowNames names, size_t i);

template <class P>
struct WidgetSlot {
  std::string_view name;  // the widget's name, or a row's pattern with "{}"
  RowNames rows = RowNames::Numbered;
  void (*bind)(P& part, World& world, const WidgetSlot& slot) = nullptr;
};

template <class M>
struct MemberTraits;
template <class P, class T>
struct MemberTraits<T P::*> {
  using Part = P;
  using Type = T;
};
template <auto Member>
using PartOf = typename MemberTraits<decltype(Member)>::Part;

// One widget: One<&LobbyStore::m_lbStoreWeaponName>("lb_StoreWeaponName").
template <auto Member>
constexpr WidgetSlot<PartOf<Member>> One(std::string_view name) {
  using W = std::remove_pointer_t<typename MemberTraits<decltype(Member)>::Type>;
  return {name, RowNames::Numbered, [](PartOf<Member>& p, World& w, const WidgetSlot<PartOf<Member>>& s) {
            p.*Member = FindLayoutWidget<W>(w, s.name);
          }};
}

// A row of widgets into a std::array member: Row<&LobbyWorldMap::m_ibDay>("ib_Day{}").
template <auto Member>
constexpr WidgetSlot<PartOf<Member>> Row(std::string_view pattern, RowNames rows = RowNames::Numbered) {
  using A = typename MemberTraits<decltype(Member)>::Type;
  using W = std::remove_pointer_t<typename A::value_type>;
  return {pattern, rows, [](PartOf<Member>& p, World& w, const WidgetSlot<PartOf<Member>>& s) {
            A& row = p.*Member;
            for (size_t i = 0; i < row.size(); ++i) row[i] = FindLayoutWidget<W>(w, RowName(s.name, s.rows, i));
          }};
}

template <class P>
void BindWidgets(P& part, World& world, std::span<const WidgetSlot<P>> table) {
  for (const WidgetSlot<P>& slot : table) slot.bind(part, world, slot);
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

}  // namespace lobby
}  // namespace gw

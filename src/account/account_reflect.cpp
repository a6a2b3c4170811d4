// Reflection tables of the saved records: their saved fields, by the same names and in
// save-file order, so the driver, the dump and the inspector reach exactly what is saved.

#include "account/account.h"
#include "account/save_data.h"

namespace gw {
namespace {

template <class R> reflect::TypeInfo SavedFields() {
  reflect::RecordBuilder<R> builder(saved::Record<R>::kName);
  saved::ForEachField<R>([&](const auto& field) { builder.Field(field.name, field.member); });
  return builder.Build();
}

template <class R> const reflect::TypeInfo& SavedType() {
  static const reflect::TypeInfo t = SavedFields<R>();
  return t;
}

}  // namespace

const reflect::TypeInfo& ReflectType(const InventoryWeapons*) { return SavedType<InventoryWeapons>(); }
const reflect::TypeInfo& ReflectType(const InventoryItems*) { return SavedType<InventoryItems>(); }
const reflect::TypeInfo& ReflectType(const EquipedWeapons*) { return SavedType<EquipedWeapons>(); }
const reflect::TypeInfo& ReflectType(const EquipedItems*) { return SavedType<EquipedItems>(); }
const reflect::TypeInfo& ReflectType(const Player*) { return SavedType<Player>(); }
const reflect::TypeInfo& ReflectType(const Account*) { return SavedType<Account>(); }
const reflect::TypeInfo& ReflectType(const SaveData*) { return SavedType<SaveData>(); }

}  // namespace gw

#pragma once

// How a saved record names its fields: once, beside the record, as the name the save file
// and the reflection table use (they are the same), the member, and how the file stores
// it. The save schema, writer and reader (save_format.cpp) and the reflection tables
// (account_reflect.cpp) all walk these lists, so a new field is one line beside its member.
//
//   template <> struct saved::Record<EquipedItems> {
//     using R = EquipedItems;
//     static constexpr const char* kName = "EquipedItems";
//     static constexpr bool kValueType = true;
//     static constexpr auto kFields = std::tuple{Field{"nID", &R::nID, kInt32}, ...};
//   };

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "data/enums.h"
#include "platform/encoding/date_time.h"

namespace gw::saved {

// The save types. Each holds exactly one kind of member (checked where a field is declared),
// so changing a member's type cannot silently change the file.
inline constexpr struct Int32 {} kInt32{};
inline constexpr struct Bool {} kBool{};
inline constexpr struct Single {} kSingle{};
inline constexpr struct Date {} kDate{};                  // all 64 bits as stored
inline constexpr struct Text {} kText{};                  // a null string reads as empty text
inline constexpr struct Amount {} kAmount{};              // an encoded purse amount; must decode
inline constexpr struct OptionalText {} kOptionalText{};  // a string or null
inline constexpr struct Int32s {} kInt32s{};              // packed, of the member's fixed length
inline constexpr struct Bools {} kBools{};
inline constexpr struct Records {} kRecords{};  // saved records, of the member's fixed length
inline constexpr struct Object {} kObject{};    // one saved class record, by reference
inline constexpr struct Language {} kLanguage{};  // the language enum as the formatter boxes it

// Specialised by every saved record: kName (its class in the file and its reflected name),
// kValueType (a struct, written inline where used, rather than a class written once and
// referenced) and kFields in file order.
template <class R> struct Record;

template <class R, class = void> inline constexpr bool kIsRecord = false;
template <class R> inline constexpr bool kIsRecord<R, std::void_t<decltype(Record<R>::kFields)>> = true;

template <class How, class M> inline constexpr bool kHolds = false;
template <> inline constexpr bool kHolds<Int32, int32_t> = true;
template <> inline constexpr bool kHolds<Bool, bool> = true;
template <> inline constexpr bool kHolds<Single, float> = true;
template <> inline constexpr bool kHolds<Date, DateTime> = true;
template <> inline constexpr bool kHolds<Text, std::string> = true;
template <> inline constexpr bool kHolds<Amount, std::string> = true;
template <> inline constexpr bool kHolds<OptionalText, std::optional<std::string>> = true;
template <size_t N> inline constexpr bool kHolds<Int32s, std::array<int32_t, N>> = true;
template <size_t N> inline constexpr bool kHolds<Bools, std::array<bool, N>> = true;
template <class R, size_t N> inline constexpr bool kHolds<Records, std::array<R, N>> = kIsRecord<R>;
template <class R> inline constexpr bool kHolds<Object, std::shared_ptr<R>> = kIsRecord<R>;
template <> inline constexpr bool kHolds<Language, SystemLanguage> = true;

template <class R, class M, class How> struct Field {
  static_assert(kHolds<How, M>, "this save type cannot hold the member's type");
  const char* name;
  M R::*member;
  How how;
};
template <class R, class M, class How> Field(const char*, M R::*, How) -> Field<R, M, How>;

// Calls fn(field) for every field of R, in file order.
template <class R, class Fn> void ForEachField(Fn&& fn) {
  std::apply([&](const auto&... field) { (fn(field), ...); }, Record<R>::kFields);
}

}  // namespace gw::saved

#pragma once

// Reflection tables: every record, controller and actor describes its fields under their
// own names, so the save dump, the inspector overlay and the automation driver can read
// and write them by path ("Account.m_Player[2].m_nLevel") as JSON values.

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/encoding/date_time.h"

namespace gw::reflect {

using Json = nlohmann::json;

enum class Kind { Int32, Int64, UInt8, Float, Double, Bool, String, Enum, DateTime, Record, Array, Pointer };

struct TypeInfo;

// One named field of a record: either a stored member reached through `address`,
// or a computed property with its own get/set.
struct FieldInfo {
  std::string name;
  const TypeInfo* type = nullptr;                  // stored member
  std::function<void*(void*)> address;             // stored member
  std::function<Json(const void*)> get;            // computed property
  std::function<std::string(void*, const Json&)> set;  // computed property; "" on success
  bool readOnly = false;

  bool IsProperty() const { return !address; }
};

struct TypeInfo {
  Kind kind = Kind::Int32;
  std::string name;

  // Scalars (and enums, date-times): value <-> JSON. fromJson returns "" or an error.
  Json (*toJson)(const void*) = nullptr;
  std::string (*fromJson)(void*, const Json&) = nullptr;

  // Arrays: fixed (std::array, C arrays) or resizable (std::vector).
  // Pointers (std::shared_ptr, std::unique_ptr, raw): element is the pointee.
  const TypeInfo* element = nullptr;
  bool resizable = false;
  std::function<size_t(const void*)> count;
  std::function<void*(void*, size_t)> at;
  std::function<void(void*, size_t)> resize;
  std::function<void*(void*)> deref;  // pointers: the pointee or nullptr

  // Records.
  std::vector<FieldInfo> fields;

  const FieldInfo* Field(std::string_view fieldName) const;
};

// A typed view of one object.
struct Ref {
  void* ptr = nullptr;
  const TypeInfo* type = nullptr;
  explicit operator bool() const { return ptr != nullptr && type != nullptr; }
};

namespace detail {
const TypeInfo& Int32Type();
const TypeInfo& Int64Type();
const TypeInfo& UInt8Type();
const TypeInfo& FloatType();
const TypeInfo& DoubleType();
const TypeInfo& BoolType();
const TypeInfo& StringType();
const TypeInfo& OptionalStringType();
const TypeInfo& DateTimeType();
std::string ExpectInteger(const Json& value, int64_t lo, int64_t hi, int64_t& out);

template <class T> struct IsStdArray : std::false_type {};
template <class E, size_t N> struct IsStdArray<std::array<E, N>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T> struct IsSmartPtr : std::false_type {};
template <class E> struct IsSmartPtr<std::shared_ptr<E>> : std::true_type {};
template <class E, class D> struct IsSmartPtr<std::unique_ptr<E, D>> : std::true_type {};
}  // namespace detail

template <class T> const TypeInfo& TypeOf();

namespace detail {

template <class E> TypeInfo MakeEnum() {
  using U = std::underlying_type_t<E>;
  TypeInfo t;
  t.kind = Kind::Enum;
  t.name = "enum";
  t.toJson = [](const void* p) { return Json(static_cast<int64_t>(static_cast<U>(*static_cast<const E*>(p)))); };
  t.fromJson = [](void* p, const Json& v) -> std::string {
    int64_t n = 0;
    std::string err = ExpectInteger(v, static_cast<int64_t>(std::numeric_limits<U>::min()),
                                    static_cast<int64_t>(std::numeric_limits<U>::max()), n);
    if (err.empty()) *static_cast<E*>(p) = static_cast<E>(static_cast<U>(n));
    return err;
  };
  return t;
}

template <class A, class E, size_t N> TypeInfo MakeFixedArray() {
  TypeInfo t;
  t.kind = Kind::Array;
  t.element = &TypeOf<E>();
  t.name = t.element->name + "[" + std::to_string(N) + "]";
  t.count = [](const void*) { return N; };
  t.at = [](void* p, size_t i) -> void* { return &(*static_cast<A*>(p))[i]; };
  return t;
}

template <class V> TypeInfo MakeVector() {
  using E = typename V::value_type;
  TypeInfo t;
  t.kind = Kind::Array;
  t.element = &TypeOf<E>();
  t.name = t.element->name + "[]";
  t.resizable = true;
  t.count = [](const void* p) { return static_cast<const V*>(p)->size(); };
  t.at = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
  t.resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
  return t;
}

template <class P, class E> TypeInfo MakePointer() {
  TypeInfo t;
  t.kind = Kind::Pointer;
  t.element = &TypeOf<E>();
  t.name = t.element->name + "*";
  t.deref = [](void* p) -> void* {
    if constexpr (std::is_pointer_v<P>) {
      return const_cast<std::remove_const_t<E>*>(*static_cast<P*>(p));
    } else {
      return const_cast<std::remove_const_t<E>*>(static_cast<P*>(p)->get());
    }
  };
  return t;
}

}  // namespace detail

// The type table of T. Records provide it through a function found by argument-dependent
// lookup: `const gw::reflect::TypeInfo& ReflectType(const T*);` defined with RecordBuilder.
template <class T> const TypeInfo& TypeOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    return detail::BoolType();
  } else if constexpr (std::is_same_v<U, int32_t>) {
    return detail::Int32Type();
  } else if constexpr (std::is_same_v<U, int64_t>) {
    return detail::Int64Type();
  } else if constexpr (std::is_same_v<U, uint8_t>) {
    return detail::UInt8Type();
  } else if constexpr (std::is_same_v<U, float>) {
    return detail::FloatType();
  } else if constexpr (std::is_same_v<U, double>) {
    return detail::DoubleType();
  } else if constexpr (std::is_same_v<U, std::string>) {
    return detail::StringType();
  } else if constexpr (std::is_same_v<U, std::optional<std::string>>) {
    return detail::OptionalStringType();
  } else if constexpr (std::is_same_v<U, gw::DateTime>) {
    return detail::DateTimeType();
  } else if constexpr (std::is_enum_v<U>) {
    static const TypeInfo t = detail::MakeEnum<U>();
    return t;
  } else if constexpr (detail::IsStdArray<U>::value) {
    static const TypeInfo t = detail::MakeFixedArray<U, typename U::value_type, std::tuple_size_v<U>>();
    return t;
  } else if constexpr (std::is_array_v<U>) {
    static const TypeInfo t = detail::MakeFixedArray<U, std::remove_extent_t<U>, std::extent_v<U>>();
    return t;
  } else if constexpr (detail::IsVector<U>::value) {
    static const TypeInfo t = detail::MakeVector<U>();
    return t;
  } else if constexpr (detail::IsSmartPtr<U>::value) {
    static const TypeInfo t = detail::MakePointer<U, typename U::element_type>();
    return t;
  } else if constexpr (std::is_pointer_v<U>) {
    static const TypeInfo t = detail::MakePointer<U, std::remove_pointer_t<U>>();
    return t;
  } else {
    return ReflectType(static_cast<const U*>(nullptr));
  }
}

// Builds the table of a record or controller, in declaration order:
//   static const TypeInfo t = RecordBuilder<Player>("Player")
//       .Field("m_nID", &Player::m_nID) ... .Build();
template <class T> class RecordBuilder {
 public:
  explicit RecordBuilder(std::string name) {
    info_.kind = Kind::Record;
    info_.name = std::move(name);
  }

  template <class M> RecordBuilder& Field(std::string name, M T::*member, bool readOnly = false) {
    return Stored(std::move(name), TypeOf<M>(), readOnly,
                  [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); });
  }

  // A field of a part the record owns by value, listed as the record's own: a controller
  // split into owned parts keeps one flat set of paths.
  template <class P, class M> RecordBuilder& Field(std::string name, P T::*part, M P::*member, bool readOnly = false) {
    return Stored(std::move(name), TypeOf<M>(), readOnly, [part, member](void* object) -> void* {
      return &((static_cast<T*>(object)->*part).*member);
    });
  }

  // A computed value; without a setter it is read-only.
  RecordBuilder& Property(std::string name, std::function<Json(const T&)> get,
                          std::function<std::string(T&, const Json&)> set = {}) {
    FieldInfo f;
    f.name = std::move(name);
    f.get = [get](const void* object) { return get(*static_cast<const T*>(object)); };
    if (set) {
      f.set = [set](void* object, const Json& v) { return set(*static_cast<T*>(object), v); };
    } else {
      f.readOnly = true;
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeInfo Build() { return std::move(info_); }

 private:
  RecordBuilder& Stored(std::string name, const TypeInfo& type, bool readOnly, std::function<void*(void*)> address) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &type;
    f.address = std::move(address);
    f.readOnly = readOnly;
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeInfo info_;
};

template <class T> Ref MakeRef(T& object) { return Ref{const_cast<std::remove_const_t<T>*>(&object), &TypeOf<T>()}; }

}  // namespace gw::reflect

/*
 * Supplies the type tables for the built-in scalar types, strings and date-times, and the checks
 * that guard writes to them. Each table is a function-local static that pairs a plain function
 * turning the value into JSON with one that parses JSON back. Callers pass untyped pointers, so
 * the table must match the real type of the object. The parsers return an empty string on success
 * or a message without a path, which the caller adds, and they leave the target unchanged when
 * they fail.
 */
#include "platform/reflect/type_info.h"

#include <charconv>
#include <cmath>

namespace gw::reflect {

// A linear search in which the first of two equal names wins. The result points into `fields` and
// lives as long as this table does.
const FieldInfo* TypeInfo::Field(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

namespace detail {
namespace {

std::string JsonKindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a fractional number";
    default: return "a number";
  }
}

// Takes plain function pointers, so the lambdas passed in must not capture anything. The array,
// pointer and record members stay at their defaults.
TypeInfo Scalar(Kind kind, const char* name, Json (*to)(const void*), std::string (*from)(void*, const Json&)) {
  TypeInfo t;
  t.kind = kind;
  t.name = name;
  t.toJson = to;
  t.fromJson = from;
  return t;
}

template <class I> std::string SetInteger(void* p, const Json& v) {
  int64_t n = 0;
  std::string err = ExpectInteger(v, static_cast<int64_t>(std::numeric_limits<I>::min()),
                                  static_cast<int64_t>(std::numeric_limits<I>::max()), n);
  if (err.empty()) *static_cast<I*>(p) = static_cast<I>(n);
  return err;
}

// Floats are shown by their shortest decimal form (0.1f as 0.1, not 0.100000001...),
// which reads back to the same float.
Json FloatToJson(const void* p) {
  const float f = *static_cast<const float*>(p);
  // Infinity and NaN have no decimal form to shorten, so they skip the text round trip.
  if (!std::isfinite(f)) return Json(static_cast<double>(f));
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return Json(static_cast<double>(f));
  double d = 0;
  // Parsing the short text as a double is what drops the noise: 0.1f widened directly would be
  // 0.10000000149011612, while "0.1" parses to the double 0.1.
  std::from_chars(buf, end, d);
  return Json(d);
}

// Whole numbers pass too, so 3 is accepted where a float or double is stored.
std::string ExpectNumber(const Json& v, double& out) {
  if (!v.is_number()) return "expected a number, got " + JsonKindName(v);
  out = v.get<double>();
  return {};
}

Json DateTimeToJson(const void* p) {
  const auto& t = *static_cast<const DateTime*>(p);
  return Json{{"iso", ToIsoString(t)}, {"ticks", t.Ticks}, {"kind", t.Kind}};
}

// Accepts ISO text, a bare tick count or an object. Text replaces the whole value, while a bare
// count sets Ticks and keeps the present Kind.
std::string DateTimeFromJson(void* p, const Json& v) {
  auto& t = *static_cast<DateTime*>(p);
  if (v.is_string()) {
    auto parsed = ParseIsoDateTime(v.get<std::string>());
    if (!parsed) return "expected an ISO date-time like \"2026-12-24T08:00:00\", got \"" + v.get<std::string>() + "\"";
    t = *parsed;
    return {};
  }
  if (v.is_number_integer()) {
    int64_t ticks = 0;
    std::string err = ExpectInteger(v, 0, DateTime::MaxTicks, ticks);
    if (err.empty()) t.Ticks = ticks;
    return err;
  }
  if (v.is_object()) {
    // Works on a copy so that a bad "kind" after good "ticks" leaves the target untouched.
    // Starting from the present value also keeps its Kind when the object names none.
    DateTime out = t;
    // "ticks" wins over "iso" when both are there, as in the output of DateTimeToJson; "iso" is
    // then not even parsed.
    if (auto it = v.find("ticks"); it != v.end()) {
      int64_t ticks = 0;
      std::string err = ExpectInteger(*it, 0, DateTime::MaxTicks, ticks);
      if (!err.empty()) return "ticks: " + err;
      out.Ticks = ticks;
    } else if (auto iso = v.find("iso"); iso != v.end() && iso->is_string()) {
      auto parsed = ParseIsoDateTime(iso->get<std::string>());
      if (!parsed) return "iso: not an ISO date-time";
      out.Ticks = parsed->Ticks;
      out.Kind = parsed->Kind;
    } else {
      return "expected {\"ticks\":N,\"kind\":K} or {\"iso\":\"...\"}";
    }
    // Comes last, so an explicit "kind" overrides the one taken from the ISO text.
    if (auto it = v.find("kind"); it != v.end()) {
      int64_t kind = 0;
      std::string err = ExpectInteger(*it, 0, 3, kind);
      if (!err.empty()) return "kind: " + err;
      out.Kind = static_cast<uint8_t>(kind);
    }
    t = out;
    return {};
  }
  return "expected a date-time (ISO text, ticks or {\"ticks\",\"kind\"}), got " + JsonKindName(v);
}

}  // namespace

// Leaves `out` alone on failure. Callers must pass lo <= 0 <= hi, because the unsigned branch
// compares with hi alone.
std::string ExpectInteger(const Json& v, int64_t lo, int64_t hi, int64_t& out) {
  // Has to be tested first: is_number_integer is also true for unsigned values, and reading one
  // above the int64_t maximum as signed would turn it negative.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) return "value " + std::to_string(u) + " is out of range";
    out = static_cast<int64_t>(u);
    return {};
  }
  if (v.is_number_integer()) {
    const int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) return "value " + std::to_string(n) + " is out of range";
    out = n;
    return {};
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Takes floats without a fraction, so 3.0 is stored as 3 and 2.5 is refused.
    if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi)) {
      out = static_cast<int64_t>(d);
      return {};
    }
    return "expected a whole number, got " + v.dump();
  }
  return "expected a whole number, got " + JsonKindName(v);
}

// Built on the first call and kept for the life of the program, as are the tables below. Fields
// and element types hold its address, so it must stay one lasting object.
const TypeInfo& Int32Type() {
  static const TypeInfo t = Scalar(
      Kind::Int32, "int", [](const void* p) { return Json(*static_cast<const int32_t*>(p)); }, SetInteger<int32_t>);
  return t;
}

const TypeInfo& Int64Type() {
  static const TypeInfo t = Scalar(
      Kind::Int64, "long", [](const void* p) { return Json(*static_cast<const int64_t*>(p)); }, SetInteger<int64_t>);
  return t;
}

const TypeInfo& UInt8Type() {
  static const TypeInfo t = Scalar(
      Kind::UInt8, "byte", [](const void* p) { return Json(*static_cast<const uint8_t*>(p)); }, SetInteger<uint8_t>);
  return t;
}

const TypeInfo& FloatType() {
  static const TypeInfo t = Scalar(Kind::Float, "float", FloatToJson, [](void* p, const Json& v) -> std::string {
    double d = 0;
    std::string err = ExpectNumber(v, d);
    if (err.empty()) *static_cast<float*>(p) = static_cast<float>(d);
    return err;
  });
  return t;
}

const TypeInfo& DoubleType() {
  static const TypeInfo t = Scalar(
      Kind::Double, "double", [](const void* p) { return Json(*static_cast<const double*>(p)); },
      [](void* p, const Json& v) -> std::string {
        double d = 0;
        std::string err = ExpectNumber(v, d);
        if (err.empty()) *static_cast<double*>(p) = d;
        return err;
      });
  return t;
}

const TypeInfo& BoolType() {
  static const TypeInfo t = Scalar(
      Kind::Bool, "bool", [](const void* p) { return Json(*static_cast<const bool*>(p)); },
      [](void* p, const Json& v) -> std::string {
        // Numbers are not converted, so 0 and 1 are refused.
        if (!v.is_boolean()) return "expected true or false, got " + JsonKindName(v);
        *static_cast<bool*>(p) = v.get<bool>();
        return {};
      });
  return t;
}

const TypeInfo& StringType() {
  static const TypeInfo t = Scalar(
      Kind::String, "string", [](const void* p) { return Json(*static_cast<const std::string*>(p)); },
      [](void* p, const Json& v) -> std::string {
        if (!v.is_string()) return "expected a string, got " + JsonKindName(v);
        *static_cast<std::string*>(p) = v.get<std::string>();
        return {};
      });
  return t;
}

// A string that may be absent (null in the save file), shown as JSON null.
const TypeInfo& OptionalStringType() {
  // Shares Kind::String with the plain string table, so code that switches on the kind cannot tell
  // them apart; the functions and the name differ.
  static const TypeInfo t = Scalar(
      Kind::String, "string?",
      [](const void* p) {
        const auto& s = *static_cast<const std::optional<std::string>*>(p);
        return s ? Json(*s) : Json(nullptr);
      },
      [](void* p, const Json& v) -> std::string {
        auto& s = *static_cast<std::optional<std::string>*>(p);
        if (v.is_null()) {
          // Null clears the value, which stays distinct from an empty string.
          s.reset();
        } else if (v.is_string()) {
          s = v.get<std::string>();
        } else {
          return "expected a string or null, got " + JsonKindName(v);
        }
        return {};
      });
  return t;
}

const TypeInfo& DateTimeType() {
  static const TypeInfo t = Scalar(Kind::DateTime, "DateTime", DateTimeToJson, DateTimeFromJson);
  return t;
}

}  // namespace detail
}  // namespace gw::reflect

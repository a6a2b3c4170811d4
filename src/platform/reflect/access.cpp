/*
 * Reads and writes live objects as JSON through their TypeInfo tables, whole or at a path below a
 * named root. Get and Set split off the root name, fetch its resolver from a mutex-guarded table
 * and hand the resulting Ref to GetPath or SetPath. These walk the rest of the path to a Target,
 * which ToJsonDepth or FromJsonDepth then converts, while a computed property goes through its own
 * get and set. Inner helpers report errors as strings, empty for success, and the read and write
 * functions turn exceptions into failures. The mutex covers the root table, not the objects behind
 * it.
 */
#include "platform/reflect/access.h"

#include <map>
#include <mutex>

namespace gw::reflect {
namespace {

// Bounds both the pointer hops in Deref and the nesting in the JSON conversions, so object graphs
// with cycles still come to an end.
constexpr int kMaxDepth = 64;

struct Segment {
  bool isIndex = false;
  std::string name;
  size_t index = 0;
};

// ".a.b[2][0].c" or "a.b" -> segments; "" -> none.
std::string ParsePath(std::string_view path, std::vector<Segment>& out) {
  size_t i = 0;
  bool first = true;
  while (i < path.size()) {
    if (path[i] == '[') {
      const size_t close = path.find(']', i);
      if (close == std::string_view::npos) return "missing ']' in path";
      const std::string_view digits = path.substr(i + 1, close - i - 1);
      // Nine digits give at most 999999999, so the sum below cannot overflow even a 32-bit size_t.
      if (digits.empty() || digits.size() > 9) return "bad index '[" + std::string(digits) + "]'";
      size_t n = 0;
      for (const char c : digits) {
        if (c < '0' || c > '9') return "bad index '[" + std::string(digits) + "]'";
        n = n * 10 + static_cast<size_t>(c - '0');
      }
      out.push_back({true, {}, n});
      i = close + 1;
    } else {
      if (path[i] == '.') {
        ++i;
      } else if (!first) {
        // Reached only after an index, because a name runs on to the next '.' or '['. So "a[2]b"
        // fails at position 4, while the very first name may come without a dot.
        return "expected '.' or '[' at position " + std::to_string(i);
      }
      size_t end = i;
      while (end < path.size() && path[end] != '.' && path[end] != '[') ++end;
      // Catches doubled and trailing dots: "a..b" stops here at position 2.
      if (end == i) return "empty field name at position " + std::to_string(i);
      out.push_back({false, std::string(path.substr(i, end - i)), 0});
      i = end;
    }
    first = false;
  }
  return {};
}

std::string Describe(const Segment& s) { return s.isIndex ? "[" + std::to_string(s.index) + "]" : "." + s.name; }

// Follows pointers to pointers until a non-pointer or a null turns up. After 64 hops it gives up
// and returns a Ref that is still of kind Pointer.
Ref Deref(Ref r) {
  int guard = 0;
  while (r && r.type->kind == Kind::Pointer && guard++ < kMaxDepth) {
    r = Ref{r.type->deref(r.ptr), r.type->element};
  }
  return r;
}

// Walks to the last segment. When the last segment names a computed property, `property`
// is set and `parent` is the record that holds it.
struct Target {
  Ref ref;
  // Set together with `property`; `ref` then stays empty, because a computed value has no address.
  Ref parent;
  const FieldInfo* property = nullptr;
  // The field named by the last segment, or null when the path is empty or ends in an index.
  // SetPath takes the read-only flag from it.
  const FieldInfo* field = nullptr;
};

std::string Walk(Ref root, std::string_view rootName, std::string_view path, Target& target) {
  std::vector<Segment> segments;
  if (std::string err = ParsePath(path, segments); !err.empty()) {
    return "bad path '" + std::string(rootName) + std::string(path) + "': " + err;
  }
  std::string where(rootName);
  Ref cur = root;
  for (size_t i = 0; i < segments.size(); ++i) {
    const Segment& s = segments[i];
    // Pointers are followed before a step, not after the last one. The final Ref may therefore be
    // a pointer slot holding null, which the JSON functions handle themselves.
    cur = Deref(cur);
    if (!cur) return "'" + where + "' is null";
    if (s.isIndex) {
      if (cur.type->kind != Kind::Array) return "'" + where + "' is not an array";
      const size_t n = cur.type->count(cur.ptr);
      if (s.index >= n) {
        return "index " + std::to_string(s.index) + " is out of range for '" + where + "' (size " +
               std::to_string(n) + ")";
      }
      cur = Ref{cur.type->at(cur.ptr, s.index), cur.type->element};
      // An element has no FieldInfo of its own, so the field that led to the array no longer
      // describes the target.
      target.field = nullptr;
    } else {
      if (cur.type->kind != Kind::Record) return "'" + where + "' has no fields (it is " + cur.type->name + ")";
      const FieldInfo* f = cur.type->Field(s.name);
      if (!f) return "'" + where + "' (" + cur.type->name + ") has no field '" + s.name + "'";
      if (f->IsProperty()) {
        // A getter returns a finished JSON value with no typed object behind it, so the walk
        // cannot go further down.
        if (i + 1 != segments.size()) return "'" + where + "." + s.name + "' is a computed value with no parts";
        target.parent = cur;
        target.property = f;
        target.field = f;
        return {};
      }
      cur = Ref{f->address(cur.ptr), f->type};
      target.field = f;
    }
    where += Describe(s);
  }
  target.ref = cur;
  return {};
}

// J decides the key order: Json sorts object keys, OrderedJson keeps the order in which the fields
// are added here. Depth grows per field or element, not per pointer hop.
template <class J> J ToJsonDepth(Ref ref, int depth) {
  ref = Deref(ref);
  if (!ref) return nullptr;
  // An object that points back to its owner would recurse forever; beyond depth 64 this text takes
  // the place of the value.
  if (depth > kMaxDepth) return "<too deep>";
  const TypeInfo& t = *ref.type;
  switch (t.kind) {
    case Kind::Record: {
      J obj = J::object();
      for (const auto& f : t.fields) {
        if (f.IsProperty()) {
          obj[f.name] = J(f.get(ref.ptr));
        } else {
          obj[f.name] = ToJsonDepth<J>(Ref{f.address(ref.ptr), f.type}, depth + 1);
        }
      }
      return obj;
    }
    case Kind::Array: {
      J arr = J::array();
      const size_t n = t.count(ref.ptr);
      for (size_t i = 0; i < n; ++i) arr.push_back(ToJsonDepth<J>(Ref{t.at(ref.ptr, i), t.element}, depth + 1));
      return arr;
    }
    // Left over only when Deref has used up its hops and still stands on a pointer.
    case Kind::Pointer: return nullptr;
    default: return J(t.toJson(ref.ptr));
  }
}

// Writes in place while it descends, so whatever was written before an error stays written.
// `where` grows with each level so that an error can name the exact spot.
std::string FromJsonDepth(Ref ref, const Json& value, const std::string& where, int depth) {
  if (depth > kMaxDepth) return "'" + where + "' is nested too deeply";
  ref = Deref(ref);
  // Nothing is allocated for a null pointer: JSON null matches it and changes nothing, any other
  // value is an error.
  if (!ref) return value.is_null() ? std::string() : "'" + where + "' is null";
  const TypeInfo& t = *ref.type;
  switch (t.kind) {
    case Kind::Record: {
      if (!value.is_object()) return "'" + where + "' (" + t.name + ") needs a JSON object";
      // Json iterates its keys in sorted order, so setters run in that order and not in the order
      // of declaration.
      for (auto it = value.begin(); it != value.end(); ++it) {
        const FieldInfo* f = t.Field(it.key());
        const std::string sub = where + "." + it.key();
        if (!f) return "'" + where + "' (" + t.name + ") has no field '" + it.key() + "'";
        if (f->readOnly) continue;  // dumps carry computed values; reading them back is not an error
        std::string err = f->IsProperty() ? f->set(ref.ptr, it.value())
                                          : FromJsonDepth(Ref{f->address(ref.ptr), f->type}, it.value(), sub, depth + 1);
        // A setter's message knows nothing of the path and gets it here; an error from the
        // recursion already carries its own.
        if (!err.empty()) return f->IsProperty() ? "'" + sub + "': " + err : err;
      }
      return {};
    }
    case Kind::Array: {
      if (!value.is_array()) return "'" + where + "' (" + t.name + ") needs a JSON array";
      const size_t n = t.count(ref.ptr);
      if (t.resizable) {
        // Must come before the loop, since growing a vector can move its elements and t.at hands
        // out their addresses. Entries that survive keep their contents, so record fields missing
        // from the JSON hold the old value at that position.
        t.resize(ref.ptr, value.size());
      } else if (value.size() != n) {
        return "'" + where + "' holds exactly " + std::to_string(n) + " entries, got " + std::to_string(value.size());
      }
      for (size_t i = 0; i < value.size(); ++i) {
        std::string err = FromJsonDepth(Ref{t.at(ref.ptr, i), t.element}, value[i],
                                        where + "[" + std::to_string(i) + "]", depth + 1);
        if (!err.empty()) return err;
      }
      return {};
    }
    default: {
      std::string err = t.fromJson(ref.ptr, value);
      return err.empty() ? err : "'" + where + "': " + err;
    }
  }
}

struct RootEntry {
  RootResolver resolver;
  // Tells apart successive registrations under one name; see UnregisterRoot.
  uint64_t token = 0;
};

struct RootTable {
  std::mutex mutex;
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, RootEntry, std::less<>> roots;
  // Starts at 1 because 0 means "whatever is there" to UnregisterRoot and "nothing held" to
  // ScopedRoot.
  uint64_t nextToken = 1;
};

// Built on first use, so roots can be registered during static initialization of other source
// files.
RootTable& Roots() {
  static RootTable table;
  return table;
}

// "Account.m_nStamina" gives "Account" and leaves ".m_nStamina" in `rest`. Both views point into
// fullPath, and a path that starts with '.' or '[' gives an empty name.
std::string_view SplitRoot(std::string_view fullPath, std::string_view& rest) {
  size_t end = 0;
  while (end < fullPath.size() && fullPath[end] != '.' && fullPath[end] != '[') ++end;
  rest = fullPath.substr(end);
  return fullPath.substr(0, end);
}

Ref ResolveRoot(std::string_view name, std::string& error) {
  RootResolver resolver;
  {
    RootTable& table = Roots();
    std::lock_guard lock(table.mutex);
    auto it = table.roots.find(name);
    if (it == table.roots.end()) {
      error = "unknown root '" + std::string(name) + "'";
      return {};
    }
    // Copied so that it can run after the lock is released; a resolver that itself registers or
    // looks up a root would otherwise block on this non-recursive mutex.
    resolver = it->second.resolver;
  }
  Ref r = resolver();
  if (!r) error = "'" + std::string(name) + "' is not available now";
  return r;
}

}  // namespace

Json ToJson(Ref ref) {
  try {
    return ToJsonDepth<Json>(ref, 0);
  } catch (const std::exception& e) {
    return Json{{"error", e.what()}};
  }
}

OrderedJson ToOrderedJson(Ref ref) {
  try {
    return ToJsonDepth<OrderedJson>(ref, 0);
  } catch (const std::exception& e) {
    return OrderedJson{{"error", e.what()}};
  }
}

std::string FromJson(Ref ref, const Json& value, const std::string& where) {
  try {
    // With no `where` given, error paths start at the type's name.
    return FromJsonDepth(ref, value, where.empty() && ref.type ? ref.type->name : where, 0);
  } catch (const std::exception& e) {
    return std::string("could not write value: ") + e.what();
  }
}

Result GetPath(Ref root, std::string_view rootName, std::string_view path) {
  try {
    Target target;
    if (std::string err = Walk(root, rootName, path, target); !err.empty()) return Result::Fail(err);
    if (target.property) return Result::Ok(target.property->get(target.parent.ptr));
    return Result::Ok(ToJsonDepth<Json>(target.ref, 0));
  } catch (const std::exception& e) {
    return Result::Fail(std::string("could not read '") + std::string(rootName) + std::string(path) + "': " + e.what());
  }
}

Result SetPath(Ref root, std::string_view rootName, std::string_view path, const Json& value) {
  const std::string full = std::string(rootName) + std::string(path);
  try {
    Target target;
    if (std::string err = Walk(root, rootName, path, target); !err.empty()) return Result::Fail(err);
    // Has to come before the property branch: a property without a setter is marked read-only, and
    // calling its empty `set` would throw.
    if (target.field && target.field->readOnly) return Result::Fail("'" + full + "' is read-only");
    if (target.property) {
      std::string err = target.property->set(target.parent.ptr, value);
      if (!err.empty()) return Result::Fail("'" + full + "': " + err);
      return Result::Ok(target.property->get(target.parent.ptr));
    }
    if (std::string err = FromJsonDepth(target.ref, value, full, 0); !err.empty()) return Result::Fail(err);
    // Reads the target again, so the caller gets what is now stored: 3.0 written to an int comes
    // back as 3.
    return Result::Ok(ToJsonDepth<Json>(target.ref, 0));
  } catch (const std::exception& e) {
    return Result::Fail("could not write '" + full + "': " + e.what());
  }
}

uint64_t RegisterRoot(const std::string& name, RootResolver resolver) {
  RootTable& table = Roots();
  std::lock_guard lock(table.mutex);
  const uint64_t token = table.nextToken++;
  // The latest registration wins, and the older token stops matching.
  table.roots[name] = RootEntry{std::move(resolver), token};
  return token;
}

void UnregisterRoot(const std::string& name, uint64_t token) {
  RootTable& table = Roots();
  std::lock_guard lock(table.mutex);
  auto it = table.roots.find(name);
  // If one scene registered "Account" as token 5 and the next as token 6, the late call with 5
  // finds 6 and leaves the entry alone.
  if (it != table.roots.end() && (token == 0 || it->second.token == token)) table.roots.erase(it);
}

std::vector<std::string> RootNames() {
  RootTable& table = Roots();
  std::lock_guard lock(table.mutex);
  std::vector<std::string> names;
  for (const auto& [name, entry] : table.roots) names.push_back(name);
  return names;
}

Result Get(std::string_view fullPath) {
  std::string_view rest;
  const std::string_view name = SplitRoot(fullPath, rest);
  if (name.empty()) return Result::Fail("bad path '" + std::string(fullPath) + "': it must start with a root name");
  std::string error;
  Ref root;
  try {
    // A resolver may throw, and this runs outside the try block of GetPath.
    root = ResolveRoot(name, error);
  } catch (const std::exception& e) {
    return Result::Fail(e.what());
  }
  if (!root) return Result::Fail(error);
  return GetPath(root, name, rest);
}

Result Set(std::string_view fullPath, const Json& value) {
  std::string_view rest;
  const std::string_view name = SplitRoot(fullPath, rest);
  if (name.empty()) return Result::Fail("bad path '" + std::string(fullPath) + "': it must start with a root name");
  std::string error;
  Ref root;
  try {
    root = ResolveRoot(name, error);
  } catch (const std::exception& e) {
    return Result::Fail(e.what());
  }
  if (!root) return Result::Fail(error);
  return SetPath(root, name, rest, value);
}

ScopedRoot::ScopedRoot(const std::string& name, RootResolver resolver)
    : name_(name), token_(RegisterRoot(name, std::move(resolver))) {}

ScopedRoot::~ScopedRoot() {
  // The test matters: passing on token 0 would remove a root that someone else registered under
  // this name.
  if (token_ != 0) UnregisterRoot(name_, token_);
}

ScopedRoot::ScopedRoot(ScopedRoot&& other) noexcept : name_(std::move(other.name_)), token_(other.token_) {
  other.token_ = 0;
}

ScopedRoot& ScopedRoot::operator=(ScopedRoot&& other) noexcept {
  if (this != &other) {
    // Releases the old registration while name_ still holds its name. When "Account" is replaced
    // by a new "Account", the table already carries the new token, so this call removes nothing.
    if (token_ != 0) UnregisterRoot(name_, token_);
    name_ = std::move(other.name_);
    token_ = other.token_;
    other.token_ = 0;
  }
  return *this;
}

}  // namespace gw::reflect

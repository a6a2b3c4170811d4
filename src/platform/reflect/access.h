#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/type_info.h"

namespace gw::reflect {

// Outcome of a get/set: on failure `error` is a readable sentence and `value` is null.
struct Result {
  bool ok = false;
  Json value;
  std::string error;

  static Result Ok(Json v = nullptr) { return {true, std::move(v), {}}; }
  static Result Fail(std::string e) { return {false, nullptr, std::move(e)}; }
};

// The whole value of an object as JSON: records as objects in field order, arrays as
// arrays, date-times as {"iso","ticks","kind"}, enums as numbers, null pointers as null.
Json ToJson(Ref ref);
// The same with object keys in field order (for dumps people read).
using OrderedJson = nlohmann::ordered_json;
OrderedJson ToOrderedJson(Ref ref);

// Writes a JSON value into an object of the same shape. Records take an object whose keys
// must all be fields (fields left out keep their values); fixed arrays need the exact
// length. Returns "" or an error naming the path below `where`.
std::string FromJson(Ref ref, const Json& value, const std::string& where = "");

// Paths below a root: ".m_Player[2].m_nLevel", "m_nDay" or "" for the root itself.
Result GetPath(Ref root, std::string_view rootName, std::string_view path);
Result SetPath(Ref root, std::string_view rootName, std::string_view path, const Json& value);

// --- Named roots ("Account", "DataManager", the current scene's controller) ---

// Resolves the object behind a root name at the time of use; an empty Ref means the root
// exists but has nothing behind it right now (for example no game running).
using RootResolver = std::function<Ref()>;

// Registers (or replaces) a root; returns a token for UnregisterRoot.
uint64_t RegisterRoot(const std::string& name, RootResolver resolver);
// Removes the root if it is still the registration `token` made (a later registration of
// the same name by the next scene is left alone). Token 0 removes whatever is there.
void UnregisterRoot(const std::string& name, uint64_t token = 0);
std::vector<std::string> RootNames();

// Full paths: "Account.m_nStamina", "DataManager.m_RankList[0][3].strRankName".
Result Get(std::string_view fullPath);
Result Set(std::string_view fullPath, const Json& value);

// Keeps an object registered as a root for as long as it lives (controllers hold one).
class ScopedRoot {
 public:
  ScopedRoot() = default;
  ScopedRoot(const std::string& name, RootResolver resolver);
  template <class T> ScopedRoot(const std::string& name, T* object)
      : ScopedRoot(name, [object]() { return MakeRef(*object); }) {}
  ~ScopedRoot();
  ScopedRoot(const ScopedRoot&) = delete;
  ScopedRoot& operator=(const ScopedRoot&) = delete;
  ScopedRoot(ScopedRoot&& other) noexcept;
  ScopedRoot& operator=(ScopedRoot&& other) noexcept;

 private:
  std::string name_;
  uint64_t token_ = 0;
};

}  // namespace gw::reflect

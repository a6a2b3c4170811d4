/*
 * Turns an account into an object graph and back, driven in both directions by the field lists in
 * saved::Record. Each field carries a tag that picks an overload: Declared for the member's type
 * in the class metadata, ToValue for writing and FromValue for reading. GraphBuilder walks the
 * records from the SaveData root and adds nodes; GraphReader walks the same lists over a parsed
 * graph and throws SaveFormatError at the first mismatch. A field added to a list is thereby
 * written and also required on reading, so files without it are refused. DecodeSave turns those
 * exceptions into a result.
 */
#include "account/save_format.h"

#include <map>

#include "account/save_data.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace gw {
namespace {

using nrbf::ClassNode;
using nrbf::ClassTypePtr;
using nrbf::Graph;
using nrbf::MemberInfo;
using nrbf::NodeId;
using nrbf::PrimitiveType;
using nrbf::TypeRef;
using nrbf::Value;

// ---------- the schema: each record's class metadata, from its field list ----------
// Names, member order and member types exactly as a .NET BinaryFormatter writes them for
// the game's save classes.

TypeRef Declared(saved::Int32) { return TypeRef::Primitive(PrimitiveType::e_Int32); }
// The tag argument has no name because only its type matters: it selects the overload at compile
// time.
TypeRef Declared(saved::Bool) { return TypeRef::Primitive(PrimitiveType::e_Boolean); }
TypeRef Declared(saved::Single) { return TypeRef::Primitive(PrimitiveType::e_Single); }
TypeRef Declared(saved::Date) { return TypeRef::Primitive(PrimitiveType::e_DateTime); }
TypeRef Declared(saved::Text) { return TypeRef::String(); }
// An amount is declared as an ordinary string. It differs from Text only on reading, where its
// content is checked as well.
TypeRef Declared(saved::Amount) { return TypeRef::String(); }
TypeRef Declared(saved::OptionalText) { return TypeRef::String(); }
TypeRef Declared(saved::Int32s) { return TypeRef::PrimitiveArray(PrimitiveType::e_Int32); }
TypeRef Declared(saved::Bools) { return TypeRef::PrimitiveArray(PrimitiveType::e_Boolean); }
TypeRef Declared(saved::Language) { return TypeRef::Class("SystemLanguage"); }

// Records and Object need the field's own C++ type to find the class name, so they are handled
// here; the other tags go to Declared. A std::array of R is declared as R's kName followed by
// "[]", while a shared_ptr to R is declared as the plain kName.
template <class R, class M, class How> TypeRef DeclaredType(const saved::Field<R, M, How>& field) {
  if constexpr (std::is_same_v<How, saved::Records>) {
    return TypeRef::Class(std::string(saved::Record<typename M::value_type>::kName) + "[]");
  } else if constexpr (std::is_same_v<How, saved::Object>) {
    return TypeRef::Class(saved::Record<typename M::element_type>::kName);
  } else {
    return Declared(field.how);
  }
}

// Built once for each record type and then shared, so equal records point to one class
// description. Nested records contribute only their names, so building one schema does not start
// building another.
template <class R> const ClassTypePtr& SchemaOf() {
  static const ClassTypePtr type = [] {
    std::vector<MemberInfo> members;
    saved::ForEachField<R>([&](const auto& field) { members.push_back({field.name, DeclaredType(field)}); });
    return nrbf::MakeClassType(saved::Record<R>::kName, std::move(members));
  }();
  return type;
}

// The formatter writes an enum member as a value record of the enum's class with its one
// member `value__`.
const ClassTypePtr& LanguageSchema() {
  static const ClassTypePtr type = nrbf::MakeClassType("SystemLanguage", {{"value__", Declared(saved::kInt32)}});
  return type;
}

// ---------- writing ----------

class GraphBuilder {
 public:
  // Moves the graph out, while strings_ still holds ids into it. A builder therefore serves for
  // one Build; both callers use a temporary.
  Graph Build(const SaveData& data) {
    g_.SetRoot(RecordNode(data));
    return std::move(g_);
  }

 private:
  // The value is computed before the node is looked up: building it may add nodes and
  // move the graph's storage.
  template <class R> NodeId RecordNode(const R& r) {
    // The node is added before its members are filled in, so a record comes ahead of the records
    // and strings it refers to. Only the id is held across the loop, because a pointer to the node
    // could go stale as children are added.
    const NodeId n = g_.AddClass(SchemaOf<R>(), saved::Record<R>::kValueType);
    saved::ForEachField<R>([&](const auto& field) {
      Value v = ToValue(field.how, r.*field.member);
      g_.AsClass(n)->Set(field.name, std::move(v));
    });
    return n;
  }

  static Value ToValue(saved::Int32, int32_t v) { return Value::Of(v); }
  static Value ToValue(saved::Bool, bool v) { return Value::Of(v); }
  static Value ToValue(saved::Single, float v) { return Value::Of(v); }
  // ToBinary puts the date into the single raw 64-bit form that nrbf::DateTime carries; FromBinary
  // undoes this on reading.
  static Value ToValue(saved::Date, const DateTime& t) { return Value::Of(nrbf::DateTime{t.ToBinary()}); }
  Value ToValue(saved::Text, const std::string& s) { return Value::Ref(StringNode(s)); }
  Value ToValue(saved::Amount, const std::string& s) { return Value::Ref(StringNode(s)); }
  // A missing text becomes a null reference, and an empty one a reference to an empty string, so
  // the two stay distinct in the file.
  Value ToValue(saved::OptionalText, const std::optional<std::string>& s) {
    return s ? Value::Ref(StringNode(*s)) : Value::Null();
  }
  template <class T, size_t N> Value Packed(PrimitiveType eType, const std::array<T, N>& a) {
    std::vector<nrbf::PrimitiveValue> values(a.begin(), a.end());
    return Value::Ref(g_.AddPrimitiveArray(eType, std::move(values)));
  }
  template <size_t N> Value ToValue(saved::Int32s, const std::array<int32_t, N>& a) {
    return Packed(PrimitiveType::e_Int32, a);
  }
  template <size_t N> Value ToValue(saved::Bools, const std::array<bool, N>& a) {
    return Packed(PrimitiveType::e_Boolean, a);
  }
  // Struct elements are written inline, class elements as references to records of their own.
  template <class R, size_t N> Value ToValue(saved::Records, const std::array<R, N>& a) {
    std::vector<Value> elements;
    elements.reserve(N);
    for (const R& r : a) elements.push_back(Value::Ref(RecordNode(r)));
    return Value::Ref(g_.AddArray(TypeRef::Class(saved::Record<R>::kName), std::move(elements)));
  }
  template <class R> Value ToValue(saved::Object, const std::shared_ptr<R>& p) {
    return p ? Value::Ref(RecordNode(*p)) : Value::Null();
  }
  Value ToValue(saved::Language, SystemLanguage e) {
    // The flag true marks a value record, matching the way the enum is held inside its owner.
    const NodeId n = g_.AddClass(LanguageSchema(), true);
    g_.AsClass(n)->Set("value__", Value::Of(static_cast<int32_t>(e)));
    return Value::Ref(n);
  }

  // Equal texts share one string record, as interned literals do in the formatter's output
  // (a new account's four empty texts are one string and three references).
  NodeId StringNode(const std::string& s) {
    auto it = strings_.find(s);
    if (it != strings_.end()) return it->second;
    const NodeId id = g_.AddString(s);
    strings_.emplace(s, id);
    return id;
  }

  Graph g_;
  std::map<std::string, NodeId> strings_;
};

// ---------- reading ----------

// Where a value sits ("m_Account.m_Player[2].m_nLevel"), spelled out only when the value is
// refused: reading a good save builds no text.
struct Path {
  // Points to the caller's Path on the stack. A Path must not be stored or returned beyond the
  // call that made its parent.
  const Path* parent = nullptr;
  const char* member = nullptr;  // null for an array element
  size_t index = 0;

  Path Member(const char* name) const { return Path{this, name}; }
  Path Element(size_t i) const { return Path{this, nullptr, i}; }
  std::string Str() const {
    std::string s = parent ? parent->Str() : std::string();
    if (!member) return s + "[" + std::to_string(index) + "]";
    return s.empty() ? member : s + "." + member;
  }
};

class GraphReader {
 public:
  explicit GraphReader(const Graph& g) : g_(g) {}

  // The root's class name is checked first, so a well-formed stream holding some other class is
  // refused before any field is read.
  SaveData Read() {
    SaveData data;
    ReadRecord(Class(g_.Root(), saved::Record<SaveData>::kName, Path{nullptr, "the root"}), Path{}, data);
    return data;
  }

 private:
  [[noreturn]] static void Fail(const Path& at, const std::string& what) {
    throw SaveFormatError(at.Str() + ": " + what);
  }

  // Members are matched by name: runtimes do not agree on their order.
  template <class R> void ReadRecord(const ClassNode& c, const Path& at, R& r) const {
    // Walks our field list, not the file's, so a member we lack must be present in the file while
    // extra members in the file go unnoticed.
    saved::ForEachField<R>([&](const auto& field) {
      const Path member = at.Member(field.name);
      const Value* v = c.Find(field.name);
      if (!v) Fail(member, "missing");
      FromValue(field.how, *v, member, r.*field.member);
    });
  }

  // The name must match exactly. A node that is not a class, or has no type, is refused before its
  // name is read.
  const ClassNode& Class(NodeId id, const char* name, const Path& at) const {
    const ClassNode* c = g_.AsClass(id);
    if (!c || !c->type) Fail(at, std::string("expected a ") + name + " object");
    if (c->type->strName != name) Fail(at, std::string("expected a ") + name + ", found " + c->type->strName);
    return *c;
  }

  // Null gets its own message, since a reference left empty is a different fault from a value of
  // the wrong kind.
  static NodeId NodeOf(const Value& v, const Path& at) {
    if (!v.IsNode()) Fail(at, v.IsNull() ? "is null" : "expected an object");
    return v.Node();
  }

  // Asks for exactly type T and converts nothing: a floating-point value in an integer field is
  // refused, not rounded.
  template <class T> static T Prim(const Value& v, const Path& at) {
    const T* p = v.Get<T>();
    if (!p) Fail(at, TypeWord<T>());
    return *p;
  }

  template <class T> static const char* TypeWord() {
    if constexpr (std::is_same_v<T, bool>) return "expected a boolean";
    else if constexpr (std::is_same_v<T, float>) return "expected a single-precision number";
    else if constexpr (std::is_same_v<T, nrbf::DateTime>) return "expected a date-time";
    else return "expected a 32-bit integer";
  }

  static void FromValue(saved::Int32, const Value& v, const Path& at, int32_t& out) {
    out = Prim<int32_t>(v, at);
  }
  static void FromValue(saved::Bool, const Value& v, const Path& at, bool& out) {
    out = Prim<bool>(v, at);
  }
  static void FromValue(saved::Single, const Value& v, const Path& at, float& out) {
    out = Prim<float>(v, at);
  }
  static void FromValue(saved::Date, const Value& v, const Path& at, DateTime& out) {
    out = DateTime::FromBinary(Prim<nrbf::DateTime>(v, at).nRaw);
  }
  void FromValue(saved::OptionalText, const Value& v, const Path& at, std::optional<std::string>& out) const {
    // The field is reset explicitly, because the record being filled may already hold a default
    // text.
    if (v.IsNull()) {
      out.reset();
      return;
    }
    const std::string* s = g_.StringOf(v);
    if (!s) Fail(at, "expected a string");
    out = *s;
  }
  void FromValue(saved::Text, const Value& v, const Path& at, std::string& out) const {
    // Goes through the optional form, so null is accepted and read as an empty string. A field
    // where null matters needs OptionalText.
    std::optional<std::string> s;
    FromValue(saved::kOptionalText, v, at, s);
    out = s.value_or("");
  }
  // Money must decode: an amount the purse cannot read would silently become 0.
  void FromValue(saved::Amount, const Value& v, const Path& at, std::string& out) const {
    FromValue(saved::kText, v, at, out);
    // The text itself is kept as it was read; decoding serves only as a test.
    if (!Account::DecodeAmount(out)) Fail(at, "not an encoded amount");
  }

  // Our arrays have fixed sizes, so the count must match exactly. For an array of 4, a file with 3
  // or 5 entries is refused instead of being padded or cut. PrimArray and the Records overload
  // index up to N without further checks and rely on this.
  const std::vector<Value>& Elements(const Value& v, const Path& at, size_t expected) const {
    const nrbf::ArrayNode* arr = g_.AsArray(NodeOf(v, at));
    if (!arr) Fail(at, "expected an array");
    if (arr->lengths.size() != 1) Fail(at, "expected a one-dimensional array");
    if (arr->elements.size() != expected) {
      Fail(at, "has " + std::to_string(arr->elements.size()) + " entries, expected " + std::to_string(expected));
    }
    return arr->elements;
  }

  template <class T, size_t N> void PrimArray(const Value& v, const Path& at, std::array<T, N>& out) const {
    const auto& elements = Elements(v, at, N);
    for (size_t i = 0; i < N; ++i) out[i] = Prim<T>(elements[i], at.Element(i));
  }
  template <size_t N> void FromValue(saved::Int32s, const Value& v, const Path& at,
                                     std::array<int32_t, N>& out) const {
    PrimArray(v, at, out);
  }
  template <size_t N> void FromValue(saved::Bools, const Value& v, const Path& at,
                                     std::array<bool, N>& out) const {
    PrimArray(v, at, out);
  }

  template <class R> void ReadNode(const Value& v, const Path& at, R& out) const {
    const char* name = saved::Record<R>::kName;
    if (!v.IsNode()) Fail(at, std::string("expected a ") + name);
    ReadRecord(Class(v.Node(), name, at), at, out);
  }
  template <class R, size_t N> void FromValue(saved::Records, const Value& v, const Path& at,
                                              std::array<R, N>& out) const {
    const auto& elements = Elements(v, at, N);
    // Elements are filled in place, so an error partway leaves the earlier ones changed. Read
    // builds into a local SaveData, and the exception discards it.
    for (size_t i = 0; i < N; ++i) ReadNode(elements[i], at.Element(i), out[i]);
  }
  template <class R> void FromValue(saved::Object, const Value& v, const Path& at,
                                    std::shared_ptr<R>& out) const {
    const char* name = saved::Record<R>::kName;
    // Read into a fresh object and handed over only when complete. NodeOf refuses null, so an
    // Object field that was read is not left null.
    auto r = std::make_shared<R>();
    ReadRecord(Class(NodeOf(v, at), name, at), at, *r);
    out = std::move(r);
  }

  // A runtime may box the enum as a plain 32-bit integer instead of its value record.
  void FromValue(saved::Language, const Value& v, const Path& at, SystemLanguage& out) const {
    // The plain integer is tried first because it is not a node, and the check below would refuse
    // it. In either form the number is cast without checking that it names a known language.
    if (const int32_t* boxed = v.Get<int32_t>()) {
      out = static_cast<SystemLanguage>(*boxed);
      return;
    }
    if (!v.IsNode()) Fail(at, "expected a SystemLanguage");
    const ClassNode& e = Class(v.Node(), "SystemLanguage", at);
    const Value* value = e.Find("value__");
    const Path member = at.Member("value__");
    if (!value) Fail(member, "missing");
    out = static_cast<SystemLanguage>(Prim<int32_t>(*value, member));
  }

  // Held by reference: the graph must outlive the reader, and strings are copied out of it into
  // the account.
  const Graph& g_;
};

}  // namespace

nrbf::Graph AccountToGraph(const Account& account) {
  SaveData data;
  // SaveData holds its account through a shared_ptr, so the account is copied to give it one. The
  // overload of EncodeSave that takes a SaveData avoids this copy.
  data.SetAccount(std::make_shared<Account>(account));
  return GraphBuilder().Build(data);
}

// The temporary SaveData lives until the end of the full expression, so its account can be moved
// out before it is destroyed.
Account AccountFromGraph(const nrbf::Graph& graph) { return std::move(GraphReader(graph).Read().GetAccount()); }

std::vector<uint8_t> EncodeSave(const Account& account) { return nrbf::Write(AccountToGraph(account)); }

std::vector<uint8_t> EncodeSave(const SaveData& data) { return nrbf::Write(GraphBuilder().Build(data)); }

// Works in two stages. A stream that does not parse gives an offset and leaves bFieldError false;
// a graph that parses but does not fit sets bFieldError and leaves the offset at 0. The account is
// assigned last, so it stays null on both paths.
DecodedSave DecodeSave(std::span<const uint8_t> bytes) {
  DecodedSave out;
  nrbf::ReadResult read = nrbf::TryRead(bytes);
  if (!read.graph) {
    out.strError = read.strError;
    out.nErrorOffset = read.nErrorOffset;
    return out;
  }
  try {
    out.account = GraphReader(*read.graph).Read().GetAccountPtr();
  } catch (const SaveFormatError& e) {
    out.strError = e.what();
    out.bFieldError = true;
  } catch (const std::exception& e) {
    out.strError = std::string("unreadable save: ") + e.what();
    out.bFieldError = true;
  }
  return out;
}

}  // namespace gw

/*
 * Serializes an object graph into a flat stream of typed records. Run writes the header, then
 * drains a queue: WriteObject writes one node, and WriteValue, called for members and elements,
 * writes primitives, strings and value types in place while queuing other nodes on first mention.
 * Object, library and value type ids are drawn from one shared counter, so the order of calls
 * decides the ids in the output. Library records have to go out before the record that names them,
 * and class metadata is remembered so later instances can point back to it. Input that cannot be
 * written raises WriteError.
 */
#include "platform/nrbf/writer.h"

#include <deque>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/nrbf/byte_io.h"

namespace gw::nrbf {

namespace {

// Deep enough for any sane graph of nested value types; stops a value type that
// contains itself through a node cycle.
constexpr int kMaxInlineDepth = 64;

// Good for one Run: the counter, id maps and metadata tables are never reset, so Write builds a
// fresh writer for each graph.
class GraphWriter {
 public:
  explicit GraphWriter(const Graph& graph) : m_graph(graph) {}

  std::vector<std::uint8_t> Run() {
    const NodeId nRoot = m_graph.Root();
    if (!m_graph.Contains(nRoot)) throw WriteError("graph has no root");
    if (std::holds_alternative<StringNode>(m_graph.At(nRoot))) throw WriteError("the root must be an object or array");
    // The header names the root's id, so the id is taken before anything is written. As the first
    // lookup, it is 1.
    const std::int32_t nRootId = ObjectId(nRoot).first;
    // Queued by hand because WriteValue queues a node only when its id is new. A member pointing
    // back to the root finds the id already taken and becomes a plain reference.
    m_queue.push_back(nRoot);
    m_out.Record(RecordType::e_SerializedStreamHeader);
    m_out.I32(nRootId);
    m_out.I32(-1);
    m_out.I32(1);
    m_out.I32(0);
    while (!m_queue.empty()) {
      const NodeId nId = m_queue.front();
      m_queue.pop_front();
      // The id was assigned when the node was queued. It is read from m_ids rather than through
      // ObjectId, which could advance the counter and shift later ids.
      WriteObject(nId, m_ids.at(nId), 0);
    }
    m_out.Record(RecordType::e_MessageEnd);
    return m_out.Take();
  }

 private:
  // The formatter's id rule: one counter, advanced by every lookup except a repeat of
  // the object looked up just before; a new object takes the counter's value.
  std::pair<std::int32_t, bool> ObjectId(NodeId nId) { return Lookup(Key{nId, {}}); }

  struct Key {
    NodeId nNode;
    std::string strLibrary;  // set for libraries (nNode = kNoNode)
    bool operator==(const Key&) const = default;
  };

  // Returns the id and whether it was just assigned. With the counter at 5, looking up A, A, B, A
  // gives 5, 5, 6, 5 and leaves the counter at 8: the second A is an immediate repeat and costs
  // nothing, while the last one uses up 7 although it returns 5.
  std::pair<std::int32_t, bool> Lookup(const Key& key) {
    if (m_bHavePrevious && key == m_previous) return {m_nPreviousId, false};
    const std::int32_t nCandidate = m_nNextId++;
    std::int32_t nId;
    bool bNew;
    if (key.nNode != kNoNode) {
      auto [it, inserted] = m_ids.try_emplace(key.nNode, nCandidate);
      nId = it->second;
      bNew = inserted;
    } else {
      auto [it, inserted] = m_libraries.try_emplace(key.strLibrary, nCandidate);
      nId = it->second;
      bNew = inserted;
    }
    m_previous = key;
    m_bHavePrevious = true;
    m_nPreviousId = nId;
    return {nId, bNew};
  }

  // Takes a number from the shared counter but leaves m_previous alone, so an inline value type
  // between two mentions of one object does not end the repeat.
  std::int32_t ValueTypeId() { return -(m_nNextId++); }

  // May write a whole library record, so it must not be called once another record has been
  // started. A library already declared returns early without touching the counter or m_previous.
  std::int32_t LibraryId(const std::string& strLibrary) {
    auto it = m_libraries.find(strLibrary);
    if (it != m_libraries.end()) return it->second;
    const std::int32_t nId = Lookup(Key{kNoNode, strLibrary}).first;
    m_out.Record(RecordType::e_BinaryLibrary);
    m_out.I32(nId);
    m_out.String(strLibrary);
    return nId;
  }

  void WriteObject(NodeId nId, std::int32_t nObjectId, int nDepth) {
    const Node& node = m_graph.At(nId);
    if (const auto* cls = std::get_if<ClassNode>(&node)) {
      WriteClass(*cls, nObjectId, nDepth);
    } else if (const auto* arr = std::get_if<ArrayNode>(&node)) {
      WriteArray(*arr, nObjectId, nDepth);
    } else {
      // Reached only from WriteValue on a string's first use: Run rejects a string root, and
      // strings are never queued.
      m_out.Record(RecordType::e_BinaryObjectString);
      m_out.I32(nObjectId);
      m_out.String(std::get<StringNode>(node).strValue);
    }
  }

  // Writes the extra data that follows a type byte; kinds in the default branch have none. For
  // e_Class the library must already be declared, otherwise at() throws.
  void WriteTypeInfo(const TypeRef& type) {
    switch (type.eBinary) {
      case BinaryType::e_Primitive:
      case BinaryType::e_PrimitiveArray:
        m_out.U8(static_cast<std::uint8_t>(type.ePrimitive));
        break;
      case BinaryType::e_SystemClass:
        m_out.String(type.strTypeName);
        break;
      case BinaryType::e_Class:
        m_out.String(type.strTypeName);
        m_out.I32(m_libraries.at(type.strLibrary));
        break;
      default:
        break;
    }
  }

  void DeclareLibrariesOf(const TypeRef& type) {
    if (type.eBinary == BinaryType::e_Class) LibraryId(type.strLibrary);
  }

  void WriteClass(const ClassNode& node, std::int32_t nObjectId, int nDepth) {
    if (!node.type) throw WriteError("class node without a type");
    const ClassType& type = *node.type;
    if (node.values.size() != type.members.size()) {
      throw WriteError("class " + type.strName + " has " + std::to_string(node.values.size()) + " values for " +
                       std::to_string(type.members.size()) + " members");
    }
    if (!type.bSystem) LibraryId(type.strLibrary);
    // Member types name their libraries by id inside the class record, so all of them are declared
    // before that record starts.
    for (const MemberInfo& member : type.members) DeclareLibrariesOf(member.type);

    // Most records share a ClassType object; only a new one costs a name lookup.
    auto known = m_metadataByType.find(&type);
    if (known == m_metadataByType.end()) {
      // The prefix and library name keep a system class and library classes of the same name
      // apart.
      const std::string strKey = (type.bSystem ? std::string("S|") : "C|" + type.strLibrary + "|") + type.strName;
      auto seen = m_metadata.find(strKey);
      if (seen == m_metadata.end()) seen = m_metadata.emplace(strKey, std::make_pair(&type, nObjectId)).first;
      known = m_metadataByType.emplace(&type, seen).first;
      // Equal ids mean the entry was inserted just above, since every written instance has its own
      // id. The entry exists before the members are written, so a nested value of the same class
      // already finds it. The stored id can be negative if the first instance was a value type.
      if (seen->second.second == nObjectId) {
        WriteFullClassRecord(type, nObjectId);
        WriteMembers(node, nDepth);
        return;
      }
    }
    const auto& [first, nMetadataId] = known->second->second;
    // The short record carries no member list, so a separate ClassType object with the same key
    // must match the first one.
    if (first != &type && !first->SameMetadata(type)) {
      throw WriteError("class " + type.strName + " is written with two different member lists");
    }
    m_out.Record(RecordType::e_ClassWithId);
    m_out.I32(nObjectId);
    m_out.I32(nMetadataId);
    WriteMembers(node, nDepth);
  }

  void WriteFullClassRecord(const ClassType& type, std::int32_t nObjectId) {
    m_out.Record(type.bSystem ? RecordType::e_SystemClassWithMembersAndTypes : RecordType::e_ClassWithMembersAndTypes);
    m_out.I32(nObjectId);
    m_out.String(type.strName);
    m_out.I32(static_cast<std::int32_t>(type.members.size()));
    for (const MemberInfo& member : type.members) m_out.String(member.strName);
    // All type bytes come first, then the extra data in a second pass. For an Int32 and a String
    // member that is two type bytes followed by one primitive code.
    for (const MemberInfo& member : type.members) m_out.U8(static_cast<std::uint8_t>(member.type.eBinary));
    for (const MemberInfo& member : type.members) WriteTypeInfo(member.type);
    if (!type.bSystem) m_out.I32(m_libraries.at(type.strLibrary));
  }

  void WriteMembers(const ClassNode& node, int nDepth) {
    const ClassType& type = *node.type;
    for (std::size_t i = 0; i < type.members.size(); ++i) {
      WriteValue(type.members[i].type, node.values[i], nDepth, Where{&type, i});
    }
  }

  // Names the member or element being written, for error messages only.
  struct Where {
    const ClassType* type = nullptr;
    std::size_t nMember = 0;
    std::string Text() const {
      return type ? type->strName + "." + type->members[nMember].strName : std::string("array element");
    }
  };

  void WriteValue(const TypeRef& declared, const Value& value, int nDepth, const Where& where) {
    // The declared type already tells a reader what follows, so the value goes out bare, with no
    // record byte. That is why its type must match exactly.
    if (declared.eBinary == BinaryType::e_Primitive) {
      if (!value.IsPrimitive() || TypeOf(value.Primitive()) != declared.ePrimitive) {
        throw WriteError(where.Text() + ": expected a " + NameOf(declared.ePrimitive) + " value");
      }
      m_out.Primitive(value.Primitive());
      return;
    }
    if (value.IsNull()) {
      m_out.Record(RecordType::e_ObjectNull);
      return;
    }
    if (value.IsPrimitive()) {
      if (declared.eBinary != BinaryType::e_Object) {
        throw WriteError(where.Text() + ": a primitive cannot stand for a " + NameOf(declared.eBinary) + " member");
      }
      // The slot is declared as a plain object, so the value carries its own type code.
      m_out.Record(RecordType::e_MemberPrimitiveTyped);
      m_out.U8(static_cast<std::uint8_t>(TypeOf(value.Primitive())));
      m_out.Primitive(value.Primitive());
      return;
    }
    const NodeId nId = value.Node();
    if (!m_graph.Contains(nId)) throw WriteError(where.Text() + ": names node " + std::to_string(nId) + " which does not exist");
    const Node& node = m_graph.At(nId);
    const auto* cls = std::get_if<ClassNode>(&node);
    // Checked before ObjectId, so a value type gets no entry in m_ids and is written out again at
    // each mention. A cycle made only of value types would therefore recurse forever without the
    // depth limit, which allows 64 levels below a queued object.
    if (cls && cls->bValueType) {
      if (nDepth >= kMaxInlineDepth) throw WriteError(where.Text() + ": value types nested too deeply (a cycle?)");
      WriteClass(*cls, ValueTypeId(), nDepth + 1);
      return;
    }
    const auto [nObjectId, bNew] = ObjectId(nId);
    if (std::holds_alternative<StringNode>(node) && bNew) {
      WriteObject(nId, nObjectId, nDepth);
      return;
    }
    // Only the first mention queues the node, so it is written once and cycles through queued
    // objects end. The reference may precede the object it names.
    if (bNew) m_queue.push_back(nId);
    m_out.Record(RecordType::e_MemberReference);
    m_out.I32(nObjectId);
  }

  // Picks the shortest form: 1 null is a bare record, 2 to 255 add a one-byte count, and 256 or
  // more add a four-byte count. Callers never pass 0.
  void WriteNullRun(std::int32_t nCount) {
    if (nCount == 1) {
      m_out.Record(RecordType::e_ObjectNull);
    } else if (nCount < 256) {
      m_out.Record(RecordType::e_ObjectNullMultiple256);
      m_out.U8(static_cast<std::uint8_t>(nCount));
    } else {
      m_out.Record(RecordType::e_ObjectNullMultiple);
      m_out.I32(nCount);
    }
  }

  void WriteArray(const ArrayNode& node, std::int32_t nObjectId, int nDepth) {
    std::size_t nCount = 1;
    for (std::int32_t n : node.lengths) {
      if (n < 0) throw WriteError("array with a negative length");
      nCount *= static_cast<std::size_t>(n);
    }
    // Elements are stored flat, so lengths 2 and 3 need exactly 6 of them. The product starts at
    // 1, hence the separate check for an empty list of lengths; a length of 0 with no elements is
    // accepted.
    if (node.lengths.empty() || nCount != node.elements.size()) {
      throw WriteError("array lengths do not match its " + std::to_string(node.elements.size()) + " elements");
    }
    const bool bSingle = node.lengths.size() == 1 && node.eShape == ArrayShape::e_Single;
    const auto nLength = static_cast<std::int32_t>(nCount);
    switch (node.eRecord) {
      case ArrayRecord::e_Primitive: {
        if (!bSingle || node.element.eBinary != BinaryType::e_Primitive) {
          throw WriteError("a packed primitive array must be single-dimension with primitive elements");
        }
        m_out.Record(RecordType::e_ArraySinglePrimitive);
        m_out.I32(nObjectId);
        m_out.I32(nLength);
        m_out.U8(static_cast<std::uint8_t>(node.element.ePrimitive));
        for (const Value& v : node.elements) WriteValue(node.element, v, nDepth, Where{});
        return;
      }
      case ArrayRecord::e_Object:
      case ArrayRecord::e_String: {
        if (!bSingle) throw WriteError("object and string arrays must be single-dimension");
        m_out.Record(node.eRecord == ArrayRecord::e_Object ? RecordType::e_ArraySingleObject
                                                           : RecordType::e_ArraySingleString);
        m_out.I32(nObjectId);
        m_out.I32(nLength);
        break;
      }
      case ArrayRecord::e_Binary: {
        const bool bOffset = node.eShape == ArrayShape::e_SingleOffset || node.eShape == ArrayShape::e_JaggedOffset ||
                             node.eShape == ArrayShape::e_RectangularOffset;
        if (bOffset && node.lowerBounds.size() != node.lengths.size()) {
          throw WriteError("an offset array needs one lower bound per rank");
        }
        // Has to come before the array record starts, because it may write a library record of its
        // own and WriteTypeInfo then looks up the id.
        DeclareLibrariesOf(node.element);
        m_out.Record(RecordType::e_BinaryArray);
        m_out.I32(nObjectId);
        m_out.U8(static_cast<std::uint8_t>(node.eShape));
        m_out.I32(static_cast<std::int32_t>(node.lengths.size()));
        for (std::int32_t n : node.lengths) m_out.I32(n);
        if (bOffset) {
          for (std::int32_t n : node.lowerBounds) m_out.I32(n);
        }
        m_out.U8(static_cast<std::uint8_t>(node.element.eBinary));
        WriteTypeInfo(node.element);
        break;
      }
    }
    if (node.element.eBinary == BinaryType::e_Primitive) {
      for (const Value& v : node.elements) WriteValue(node.element, v, nDepth, Where{});
      return;
    }
    // Nulls are counted and written just before the next non-null element. The elements null,
    // null, x, null become a run of 2, x, and a single null.
    std::int32_t nNulls = 0;
    for (const Value& v : node.elements) {
      if (v.IsNull()) {
        ++nNulls;
        continue;
      }
      if (nNulls) WriteNullRun(nNulls);
      nNulls = 0;
      WriteValue(node.element, v, nDepth, Where{});
    }
    // Flushes nulls at the end of the array, which no later element would trigger.
    if (nNulls) WriteNullRun(nNulls);
  }

  const Graph& m_graph;
  ByteWriter m_out;
  std::int32_t m_nNextId = 1;
  Key m_previous{kNoNode, {}};
  bool m_bHavePrevious = false;
  std::int32_t m_nPreviousId = 0;
  std::unordered_map<NodeId, std::int32_t> m_ids;
  std::map<std::string, std::int32_t> m_libraries;
  using MetadataMap = std::map<std::string, std::pair<const ClassType*, std::int32_t>>;
  MetadataMap m_metadata;
  // Points into m_metadata; std::map iterators stay valid as entries are added.
  std::unordered_map<const ClassType*, MetadataMap::iterator> m_metadataByType;
  std::deque<NodeId> m_queue;
};

}  // namespace

std::vector<std::uint8_t> Write(const Graph& graph) { return GraphWriter(graph).Run(); }

}  // namespace gw::nrbf

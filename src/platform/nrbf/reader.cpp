/*
 * Parses a serialized byte stream into a Graph, holding sizes, counts and nesting to the given
 * limits. A loop takes top-level records; a class or array with slots to fill opens a frame on an
 * explicit stack, and Step then fills the newest frame slot by slot until it is done. Nested data
 * thus uses no call recursion. References to other objects may point forward, so they are
 * collected and resolved after the message end. Malformed input ends in a ParseError carrying an
 * offset, which TryRead turns into a result.
 */
#include "platform/nrbf/reader.h"

#include <unordered_map>

#include "platform/nrbf/byte_io.h"

namespace gw::nrbf {

// The offset goes into the text, as in "offset 17: object id 0", and is also kept as a number so
// that callers need not parse it.
ParseError::ParseError(std::size_t nOffset, const std::string& strWhat)
    : std::runtime_error("offset " + std::to_string(nOffset) + ": " + strWhat), m_nOffset(nOffset) {}

namespace {

constexpr std::int32_t kMaxRank = 32;

// "T[]", "T[,]", "T[][]": a type name in array syntax (a generic "List`1[[...]]" is not).
bool IsArrayTypeName(const std::string& str) {
  if (str.empty() || str.back() != ']') return false;
  // Walks back from the closing bracket over commas and stars. "T[,]" passes the comma and meets
  // '[', so it is an array; a generic ending in "]]" meets another ']' first and is not.
  for (std::size_t i = str.size() - 1; i-- > 0;) {
    if (str[i] == '[') return true;
    if (str[i] != ',' && str[i] != '*') return false;
  }
  return false;
}

// Whether a node may stand where this type is declared.
bool Fits(const TypeRef& declared, const Node& node) {
  switch (declared.eBinary) {
    case BinaryType::e_Object:
      // Any node can stand for an object; boxed primitives are handled in Step and do not come
      // here.
      return true;
    case BinaryType::e_String:
      return std::holds_alternative<StringNode>(node);
    case BinaryType::e_SystemClass:
    case BinaryType::e_Class:
      // Array members of class type are declared by name alone, so the spelling of the name
      // decides which kind of node is expected.
      if (IsArrayTypeName(declared.strTypeName) || declared.strTypeName == "System.Array") {
        return std::holds_alternative<ArrayNode>(node);
      }
      // Only the kind of node is checked. The class name is not compared, so an instance of a
      // derived class passes.
      return std::holds_alternative<ClassNode>(node);
    case BinaryType::e_ObjectArray: {
      const auto* a = std::get_if<ArrayNode>(&node);
      // Goes by the element type and not the record, so a BinaryArray of objects fits as well as
      // an ArraySingleObject.
      return a && a->element.eBinary == BinaryType::e_Object;
    }
    case BinaryType::e_StringArray: {
      const auto* a = std::get_if<ArrayNode>(&node);
      return a && a->element.eBinary == BinaryType::e_String;
    }
    case BinaryType::e_PrimitiveArray: {
      const auto* a = std::get_if<ArrayNode>(&node);
      return a && a->element.eBinary == BinaryType::e_Primitive && a->element.ePrimitive == declared.ePrimitive;
    }
    case BinaryType::e_Primitive:
      // Primitive slots are read in place by Step, so no node ever belongs in one.
      return false;
  }
  return false;
}

// Text for error messages, such as "primitive array of Int32".
std::string Describe(const TypeRef& type) {
  std::string s = NameOf(type.eBinary);
  if (!type.strTypeName.empty()) s += " " + type.strTypeName;
  if (type.eBinary == BinaryType::e_Primitive || type.eBinary == BinaryType::e_PrimitiveArray) {
    s += std::string(" of ") + NameOf(type.ePrimitive);
  }
  return s;
}

const char* NodeKind(const Node& node) {
  if (std::holds_alternative<ClassNode>(node)) return "a class instance";
  if (std::holds_alternative<StringNode>(node)) return "a string";
  return "an array";
}

// Holds the state of one parse. Run moves the graph out at the end, so an instance serves for a
// single call.
class GraphReader {
 public:
  GraphReader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
      : m_in(bytes, limits.nMaxStringBytes), m_limits(limits), m_nSize(bytes.size()) {}

  Graph Run() {
    // Checked before the first byte is read, so an oversized stream costs no parsing.
    if (m_nSize > m_limits.nMaxBytes) {
      m_in.Fail(0, "stream of " + std::to_string(m_nSize) + " bytes exceeds the limit of " +
                       std::to_string(m_limits.nMaxBytes));
    }
    if (m_in.U8() != static_cast<std::uint8_t>(RecordType::e_SerializedStreamHeader)) {
      m_in.Fail(0, "not an MS-NRBF stream: no serialization header");
    }
    // Kept because a missing root shows only at the end, and the error should point at this field.
    const std::size_t nRootOffset = m_in.Offset();
    const std::int32_t nRootId = m_in.I32();
    m_in.I32();  // header id: unused by object graphs
    const std::size_t nVersionOffset = m_in.Offset();
    const std::int32_t nMajor = m_in.I32();
    const std::int32_t nMinor = m_in.I32();
    if (nMajor != 1 || nMinor != 0) {
      m_in.Fail(nVersionOffset, "unsupported format version " + std::to_string(nMajor) + "." + std::to_string(nMinor));
    }
    for (;;) {
      // Open frames come first: the next bytes belong to the innermost unfinished container. A
      // message end is therefore accepted only when every container is full.
      if (!m_stack.empty()) {
        Step();
        continue;
      }
      const std::size_t nOffset = m_in.Offset();
      const std::uint8_t nRecord = m_in.U8();
      if (nRecord == static_cast<std::uint8_t>(RecordType::e_MessageEnd)) break;
      if (nRecord == static_cast<std::uint8_t>(RecordType::e_BinaryLibrary)) {
        ReadLibrary(nOffset);
        continue;
      }
      if (!IsObjectRecord(nRecord)) {
        m_in.Fail(nOffset, "record type " + std::to_string(nRecord) + " cannot stand at the top level");
      }
      ReadObjectRecord(nRecord, nOffset);
    }
    if (!m_in.AtEnd()) m_in.Fail(m_in.Offset(), std::to_string(m_in.Left()) + " bytes after the message end");
    // Every object is registered by now, so forward references can be looked up.
    Resolve();
    auto root = m_objects.find(nRootId);
    if (nRootId == 0 || root == m_objects.end()) {
      m_in.Fail(nRootOffset, "root object " + std::to_string(nRootId) + " is not in the stream");
    }
    m_graph.SetRoot(root->second);
    return std::move(m_graph);
  }

 private:
  // A container that is still being filled. nNext is the slot to read next and nCount the total;
  // Push makes no frame for an empty container, so nCount is at least 1.
  struct Frame {
    NodeId nNode;
    bool bArray;
    std::size_t nNext;
    std::size_t nCount;
  };

  // A reference waiting for Resolve: the slot to fill, the stream id it names, and where it was
  // read, for the error message.
  struct Fixup {
    NodeId nContainer;
    std::size_t nSlot;
    std::int32_t nRefId;
    std::size_t nOffset;
  };

  // The records that define an object with an id and yield a node. Nulls, references and class
  // records without member types are not among them. The cast is defined for every byte because
  // the enum has a fixed underlying type.
  static bool IsObjectRecord(std::uint8_t n) {
    switch (static_cast<RecordType>(n)) {
      case RecordType::e_ClassWithId:
      case RecordType::e_SystemClassWithMembersAndTypes:
      case RecordType::e_ClassWithMembersAndTypes:
      case RecordType::e_BinaryObjectString:
      case RecordType::e_BinaryArray:
      case RecordType::e_ArraySinglePrimitive:
      case RecordType::e_ArraySingleObject:
      case RecordType::e_ArraySingleString:
        return true;
      default:
        return false;
    }
  }

  void ReadLibrary(std::size_t nOffset) {
    const std::int32_t nId = m_in.I32();
    std::string strName = m_in.String();
    if (nId == 0) m_in.Fail(nOffset, "library id 0");
    if (!m_libraries.emplace(nId, std::move(strName)).second) {
      m_in.Fail(nOffset, "library id " + std::to_string(nId) + " declared twice");
    }
  }

  // Libraries must be declared before use, so unlike object references these ids are looked up at
  // once.
  const std::string& Library(std::size_t nOffset, std::int32_t nId) {
    auto it = m_libraries.find(nId);
    if (it == m_libraries.end()) m_in.Fail(nOffset, "library " + std::to_string(nId) + " used before it is declared");
    return it->second;
  }

  // Reads a signed count and refuses negative ones, which makes the later casts to unsigned types
  // lossless. The argument names the field in the message.
  std::int32_t Count(const char* what) {
    const std::size_t nOffset = m_in.Offset();
    const std::int32_t n = m_in.I32();
    if (n < 0) m_in.Fail(nOffset, std::string("negative ") + what + " " + std::to_string(n));
    return n;
  }

  PrimitiveType ReadPrimitiveType() {
    // Taken before the read, which moves the position past the byte being reported.
    const std::size_t nOffset = m_in.Offset();
    const std::uint8_t n = m_in.U8();
    if (!IsValidPrimitiveType(n)) m_in.Fail(nOffset, "unknown primitive type " + std::to_string(n));
    return static_cast<PrimitiveType>(n);
  }

  BinaryType ReadBinaryType() {
    const std::size_t nOffset = m_in.Offset();
    const std::uint8_t n = m_in.U8();
    // The codes run from 0 to 7 without a gap, so an upper bound is enough.
    if (n > static_cast<std::uint8_t>(BinaryType::e_PrimitiveArray)) {
      m_in.Fail(nOffset, "unknown binary type " + std::to_string(n));
    }
    return static_cast<BinaryType>(n);
  }

  // Expects eBinary to be set already, since it decides what follows in the stream. Strings,
  // objects and their arrays have no additional info.
  void ReadTypeInfo(TypeRef& type) {
    switch (type.eBinary) {
      case BinaryType::e_Primitive:
      case BinaryType::e_PrimitiveArray:
        type.ePrimitive = ReadPrimitiveType();
        break;
      case BinaryType::e_SystemClass:
        type.strTypeName = m_in.String();
        break;
      case BinaryType::e_Class: {
        type.strTypeName = m_in.String();
        // Read in its own statement: the order in which arguments are evaluated is unspecified, so
        // Offset() beside I32() could give the position after the id.
        const std::size_t nOffset = m_in.Offset();
        type.strLibrary = Library(nOffset, m_in.I32());
        break;
      }
      default:
        break;
    }
  }

  // All objects pass through here, so id uniqueness and the record limit are enforced in one
  // place. Negative ids are accepted; StartClass uses them to mark value types.
  NodeId Register(std::int32_t nId, std::size_t nOffset, Node node) {
    if (nId == 0) m_in.Fail(nOffset, "object id 0");
    if (++m_nRecords > m_limits.nMaxRecords) m_in.Fail(nOffset, "more object records than the limit allows");
    const NodeId nNode = m_graph.AddNode(std::move(node));
    if (!m_objects.emplace(nId, nNode).second) m_in.Fail(nOffset, "object id " + std::to_string(nId) + " used twice");
    return nNode;
  }

  // An empty container has nothing to read and gets no frame, so it does not count towards the
  // depth. Adding a frame may reallocate the stack and invalidate references to frames.
  void Push(NodeId nNode, bool bArray, std::size_t nCount, std::size_t nOffset) {
    if (nCount == 0) return;
    if (m_stack.size() >= m_limits.nMaxDepth) m_in.Fail(nOffset, "objects nested deeper than the limit allows");
    m_stack.push_back(Frame{nNode, bArray, 0, nCount});
  }

  void ChargeElements(std::uint64_t nCount, std::size_t nOffset) {
    // The budget is shared by all arrays in the stream. Comparing with what is left cannot
    // overflow as a sum could: with a limit of 100 and 90 used, 10 more pass and 11 fail.
    if (nCount > m_limits.nMaxElements - m_nElements) {
      m_in.Fail(nOffset, "array of " + std::to_string(nCount) + " elements exceeds the element limit");
    }
    m_nElements += static_cast<std::size_t>(nCount);
  }

  // The caller has already consumed the type byte, and nOffset is where it stood. For classes and
  // most arrays the node returned is only started; its slots are filled by later Steps.
  NodeId ReadObjectRecord(std::uint8_t nRecord, std::size_t nOffset) {
    switch (static_cast<RecordType>(nRecord)) {
      case RecordType::e_ClassWithId: {
        const std::int32_t nId = m_in.I32();
        const std::int32_t nMetadataId = m_in.I32();
        auto it = m_metadata.find(nMetadataId);
        if (it == m_metadata.end()) {
          m_in.Fail(nOffset, "class-with-id names metadata of object " + std::to_string(nMetadataId) +
                                 ", which has not been read");
        }
        // StartClass inserts into this same map, but unordered_map keeps references to its
        // elements valid when it rehashes.
        return StartClass(nId, it->second, nOffset);
      }
      case RecordType::e_SystemClassWithMembersAndTypes:
      case RecordType::e_ClassWithMembersAndTypes: {
        const bool bSystem = nRecord == static_cast<std::uint8_t>(RecordType::e_SystemClassWithMembersAndTypes);
        const std::int32_t nId = m_in.I32();
        auto type = std::make_shared<ClassType>();
        type->bSystem = bSystem;
        type->strName = m_in.String();
        const std::size_t nCountOffset = m_in.Offset();
        const std::int32_t nMembers = Count("member count");
        // Each member needs at least a name length and a type byte.
        if (static_cast<std::size_t>(nMembers) > m_limits.nMaxMembers ||
            static_cast<std::size_t>(nMembers) > m_in.Left() / 2) {
          m_in.Fail(nCountOffset, "member count " + std::to_string(nMembers) + " is out of range");
        }
        // Allocated only after the count was held against the bytes left: with 10 bytes remaining,
        // at most 5 members get this far.
        type->members.resize(static_cast<std::size_t>(nMembers));
        // Three passes because the stream holds all names, then all type bytes, then the
        // additional info of those members that have any.
        for (MemberInfo& m : type->members) m.strName = m_in.String();
        for (MemberInfo& m : type->members) m.type.eBinary = ReadBinaryType();
        for (MemberInfo& m : type->members) ReadTypeInfo(m.type);
        if (!bSystem) {
          const std::size_t nLibOffset = m_in.Offset();
          type->strLibrary = Library(nLibOffset, m_in.I32());
        }
        ClassTypePtr shared = type;
        const NodeId nNode = StartClass(nId, shared, nOffset);
        return nNode;
      }
      case RecordType::e_BinaryObjectString: {
        const std::int32_t nId = m_in.I32();
        return Register(nId, nOffset, StringNode{m_in.String()});
      }
      case RecordType::e_BinaryArray:
        return ReadBinaryArray(nOffset);
      case RecordType::e_ArraySinglePrimitive:
        return ReadPrimitiveArray(nOffset);
      case RecordType::e_ArraySingleObject:
      case RecordType::e_ArraySingleString: {
        const std::int32_t nId = m_in.I32();
        const std::size_t nLengthOffset = m_in.Offset();
        const std::int32_t nLength = Count("array length");
        // The length is not compared with the bytes left, because a run of nulls can stand for
        // many elements in a few bytes. The shared budget is the bound here.
        ChargeElements(static_cast<std::uint64_t>(nLength), nLengthOffset);
        ArrayNode node;
        const bool bObject = nRecord == static_cast<std::uint8_t>(RecordType::e_ArraySingleObject);
        node.eRecord = bObject ? ArrayRecord::e_Object : ArrayRecord::e_String;
        node.element = bObject ? TypeRef::Object() : TypeRef::String();
        node.lengths = {nLength};
        const NodeId nNode = Register(nId, nOffset, std::move(node));
        Push(nNode, true, static_cast<std::size_t>(nLength), nOffset);
        return nNode;
      }
      default:
        break;
    }
    // Fail does not return, so no value is needed after it.
    m_in.Fail(nOffset, "record type " + std::to_string(nRecord) + " is not an object record");
  }

  NodeId StartClass(std::int32_t nId, const ClassTypePtr& type, std::size_t nOffset) {
    ClassNode node;
    node.type = type;
    node.bValueType = nId < 0;
    // Every value starts as null, so Step only has to advance past a null member.
    node.values.resize(type->members.size());
    const NodeId nNode = Register(nId, nOffset, std::move(node));
    // Stored under the instance's own id, also for class-with-id records, so any earlier instance
    // can be named as the source. Doing it before the members are read lets a nested object reuse
    // the class of the one around it.
    m_metadata.emplace(nId, type);
    Push(nNode, false, type->members.size(), nOffset);
    return nNode;
  }

  NodeId ReadBinaryArray(std::size_t nOffset) {
    const std::int32_t nId = m_in.I32();
    const std::size_t nShapeOffset = m_in.Offset();
    const std::uint8_t nShape = m_in.U8();
    if (nShape > static_cast<std::uint8_t>(ArrayShape::e_RectangularOffset)) {
      m_in.Fail(nShapeOffset, "unknown array kind " + std::to_string(nShape));
    }
    ArrayNode node;
    node.eRecord = ArrayRecord::e_Binary;
    node.eShape = static_cast<ArrayShape>(nShape);
    const std::size_t nRankOffset = m_in.Offset();
    const std::int32_t nRank = m_in.I32();
    const bool bRectangular =
        node.eShape == ArrayShape::e_Rectangular || node.eShape == ArrayShape::e_RectangularOffset;
    // Only the rectangular shapes may have several dimensions; a jagged array is a single
    // dimension whose elements are arrays.
    if (nRank < 1 || nRank > kMaxRank || (!bRectangular && nRank != 1)) {
      m_in.Fail(nRankOffset, "array rank " + std::to_string(nRank) + " is out of range");
    }
    std::uint64_t nCount = 1;
    for (std::int32_t r = 0; r < nRank; ++r) {
      const std::size_t nLengthOffset = m_in.Offset();
      const std::int32_t nLength = Count("array length");
      // Tested before multiplying, since a wrapped product could look small. The zero test keeps
      // the division defined.
      if (nLength != 0 && nCount > UINT64_MAX / static_cast<std::uint64_t>(nLength)) {
        m_in.Fail(nLengthOffset, "array size overflows");
      }
      nCount *= static_cast<std::uint64_t>(nLength);
      // Applied after each rank, so under a limit of 4 the lengths 5 and 0 are refused although
      // their product is 0.
      if (nCount > m_limits.nMaxElements) {
        m_in.Fail(nLengthOffset, "array of more elements than the element limit allows");
      }
      node.lengths.push_back(nLength);
    }
    if (node.eShape == ArrayShape::e_SingleOffset || node.eShape == ArrayShape::e_JaggedOffset ||
        node.eShape == ArrayShape::e_RectangularOffset) {
      for (std::int32_t r = 0; r < nRank; ++r) node.lowerBounds.push_back(m_in.I32());
    }
    node.element.eBinary = ReadBinaryType();
    ReadTypeInfo(node.element);
    if (node.element.eBinary == BinaryType::e_Primitive) {
      // Variable-size primitives report 0; counting them as at least one byte gives a usable lower
      // bound and avoids dividing by zero.
      const std::size_t nMin = std::max<std::size_t>(FixedSizeOf(node.element.ePrimitive), 1);
      if (nCount > m_in.Left() / nMin) m_in.Fail(nOffset, "array is longer than the data left");
    }
    ChargeElements(nCount, nOffset);
    const NodeId nNode = Register(nId, nOffset, std::move(node));
    Push(nNode, true, static_cast<std::size_t>(nCount), nOffset);
    return nNode;
  }

  NodeId ReadPrimitiveArray(std::size_t nOffset) {
    const std::int32_t nId = m_in.I32();
    const std::size_t nLengthOffset = m_in.Offset();
    const std::int32_t nLength = Count("array length");
    const PrimitiveType eType = ReadPrimitiveType();
    const std::size_t nMin = std::max<std::size_t>(FixedSizeOf(eType), 1);
    // The type byte is already consumed, so only element data is counted: 12 bytes left allow at
    // most 3 Int32 values.
    if (static_cast<std::size_t>(nLength) > m_in.Left() / nMin) {
      m_in.Fail(nLengthOffset, "array of " + std::to_string(nLength) + " elements is longer than the data left");
    }
    ChargeElements(static_cast<std::uint64_t>(nLength), nLengthOffset);
    ArrayNode node;
    node.eRecord = ArrayRecord::e_Primitive;
    node.element = TypeRef::Primitive(eType);
    node.lengths = {nLength};
    node.elements.reserve(static_cast<std::size_t>(nLength));
    // Packed primitives contain no nested records, so they are read on the spot and the array
    // needs no frame.
    for (std::int32_t i = 0; i < nLength; ++i) node.elements.push_back(Value::Of(m_in.Primitive(eType)));
    return Register(nId, nOffset, std::move(node));
  }

  // The declared type of the slot the top frame fills next.
  const TypeRef& SlotType(const Frame& f) const {
    // All elements of an array share one type, while a class declares one for each member. The
    // frame must still have a slot left.
    if (f.bArray) return std::get<ArrayNode>(m_graph.At(f.nNode)).element;
    return std::get<ClassNode>(m_graph.At(f.nNode)).type->members[f.nNext].type;
  }

  // Array elements are added as they are read rather than all at once, so a record
  // that claims a huge array costs nothing until its elements are really there.
  Value& Slot(NodeId nNode, std::size_t nSlot) {
    Node& node = m_graph.At(nNode);
    if (auto* a = std::get_if<ArrayNode>(&node)) {
      // Growing fills skipped slots with null, so nulls and pending references need no write of
      // their own.
      if (a->elements.size() <= nSlot) a->elements.resize(nSlot + 1);
      return a->elements[nSlot];
    }
    return std::get<ClassNode>(node).values[nSlot];
  }

  // Does one piece of work: closes a full frame, reads a library record, or handles the next slot
  // or run of slots. Run calls it until the stack is empty.
  void Step() {
    Frame& f = m_stack.back();
    // The parent's nNext was advanced before this frame was pushed, so popping is enough to resume
    // it. An array that ended in nulls may be shorter than declared: one value and a run of four
    // leave 1 element, and the resize makes it 5.
    if (f.nNext == f.nCount) {
      if (f.bArray) std::get<ArrayNode>(m_graph.At(f.nNode)).elements.resize(f.nCount);  // trailing nulls
      m_stack.pop_back();
      return;
    }
    // Copied out because f may dangle once a child has pushed its own frame.
    const NodeId nContainer = f.nNode;
    const std::size_t nSlot = f.nNext;
    const std::size_t nOffset = m_in.Offset();
    // Lives in the container node or its class type, which stay put while nodes are added.
    const TypeRef& declared = SlotType(f);
    // A declared primitive has no record byte; its value follows directly.
    if (declared.eBinary == BinaryType::e_Primitive) {
      Slot(nContainer, nSlot) = Value::Of(m_in.Primitive(declared.ePrimitive));
      ++f.nNext;
      return;
    }
    const std::uint8_t nRecord = m_in.U8();
    switch (static_cast<RecordType>(nRecord)) {
      // A library may be declared just before the object that needs it. The slot is not advanced,
      // so the next Step reads the record that fills it.
      case RecordType::e_BinaryLibrary:
        ReadLibrary(nOffset);
        return;
      case RecordType::e_ObjectNull:
        ++f.nNext;
        return;
      case RecordType::e_ObjectNullMultiple256:
      case RecordType::e_ObjectNullMultiple: {
        if (!f.bArray) m_in.Fail(nOffset, "a run of nulls inside a class record");
        const std::int64_t nNulls = nRecord == static_cast<std::uint8_t>(RecordType::e_ObjectNullMultiple256)
                                        ? m_in.U8()
                                        : m_in.I32();
        // With 10 slots and 7 done, a run of 3 is accepted and one of 4 is not. The first test
        // also keeps zero and negative counts from reaching the unsigned cast.
        if (nNulls < 1 || static_cast<std::uint64_t>(nNulls) > f.nCount - f.nNext) {
          m_in.Fail(nOffset, "run of " + std::to_string(nNulls) + " nulls where " + std::to_string(f.nCount - f.nNext) +
                                 " elements are left");
        }
        f.nNext += static_cast<std::size_t>(nNulls);
        return;
      }
      case RecordType::e_MemberReference: {
        const std::int32_t nRef = m_in.I32();
        // Left null for now; both the lookup and the type check wait for Resolve, as the target
        // may come later in the stream.
        m_fixups.push_back(Fixup{nContainer, nSlot, nRef, nOffset});
        ++f.nNext;
        return;
      }
      case RecordType::e_MemberPrimitiveTyped: {
        // A primitive with its own type code is a boxed value, and only a slot declared as object
        // can hold one.
        if (declared.eBinary != BinaryType::e_Object) {
          m_in.Fail(nOffset, "a primitive value where " + Describe(declared) + " is declared");
        }
        const PrimitiveType eType = ReadPrimitiveType();
        Slot(nContainer, nSlot) = Value::Of(m_in.Primitive(eType));
        ++f.nNext;
        return;
      }
      default:
        break;
    }
    if (!IsObjectRecord(nRecord)) m_in.Fail(nOffset, "record type " + std::to_string(nRecord) + " cannot stand here");
    ++f.nNext;  // before the child may push a frame of its own (which invalidates f)
    const NodeId nChild = ReadObjectRecord(nRecord, nOffset);
    // Works although the child may still be unfilled: its kind and, for an array, its element type
    // are set when it is registered.
    if (!Fits(declared, m_graph.At(nChild))) {
      m_in.Fail(nOffset, std::string(NodeKind(m_graph.At(nChild))) + " where " + Describe(declared) + " is declared");
    }
    Slot(nContainer, nSlot) = Value::Ref(nChild);
  }

  // Applies the same type rule to references as Step does to objects read in place. Linking by
  // node id lets objects refer to each other in cycles.
  void Resolve() {
    for (const Fixup& fix : m_fixups) {
      auto it = m_objects.find(fix.nRefId);
      if (it == m_objects.end()) {
        m_in.Fail(fix.nOffset, "reference to object " + std::to_string(fix.nRefId) + ", which is not in the stream");
      }
      const Node& container = m_graph.At(fix.nContainer);
      // Finds the declared type as SlotType does, but from the stored slot, since the frame is
      // gone by now.
      const TypeRef& declared = std::holds_alternative<ArrayNode>(container)
                                    ? std::get<ArrayNode>(container).element
                                    : std::get<ClassNode>(container).type->members[fix.nSlot].type;
      if (!Fits(declared, m_graph.At(it->second))) {
        m_in.Fail(fix.nOffset, "reference to " + std::string(NodeKind(m_graph.At(it->second))) + " where " +
                                   Describe(declared) + " is declared");
      }
      Slot(fix.nContainer, fix.nSlot) = Value::Ref(it->second);
    }
  }

  ByteReader m_in;
  // A reference, so the limits must outlive the reader; Read uses both within one call.
  const ReadLimits& m_limits;
  std::size_t m_nSize;
  Graph m_graph;
  // From ids in the stream to node ids. The two differ: stream ids may be sparse or negative,
  // while node ids count up from 0.
  std::unordered_map<std::int32_t, NodeId> m_objects;
  // Keyed by the object id of an instance, not by class name.
  std::unordered_map<std::int32_t, ClassTypePtr> m_metadata;
  std::unordered_map<std::int32_t, std::string> m_libraries;
  std::vector<Fixup> m_fixups;
  std::vector<Frame> m_stack;
  std::size_t m_nRecords = 0;
  // Total over all arrays so far. It stays within nMaxElements, which keeps the subtraction in
  // ChargeElements from wrapping.
  std::size_t m_nElements = 0;
};

}  // namespace

Graph Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) { return GraphReader(bytes, limits).Run(); }

// Only ParseError becomes a result; other exceptions, such as a failed allocation, pass through.
// The graph is assigned only on success, so a failed read leaves it as constructed and not half
// filled.
ReadResult TryRead(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  ReadResult result;
  try {
    result.graph = Read(bytes, limits);
  } catch (const ParseError& e) {
    result.strError = e.what();
    result.nErrorOffset = e.Offset();
  }
  return result;
}

}  // namespace gw::nrbf

/*
 * Builds the in-memory object graph and looks things up in it. The typed Add functions each fill
 * in one node and hand it to AddNode, whose return value is the node's position in the store and
 * so its id. Children are therefore added first, and their ids are then wrapped with Value::Ref
 * and placed in a parent. References are not checked when they are stored; the As lookups answer
 * an unknown id with nullptr instead.
 */
#include "platform/nrbf/graph.h"

namespace gw::nrbf {

Value Value::Of(PrimitiveValue primitive) {
  Value v;
  v.m_value = std::move(primitive);
  return v;
}

Value Value::Ref(NodeId nId) {
  Value v;
  v.m_value = NodeRef{nId};
  return v;
}

// The index found in the class metadata also selects the value, since both lists share one order.
// The size test covers a node whose values list is shorter than its member list.
const Value* ClassNode::Find(std::string_view strMember) const {
  if (!type) return nullptr;
  const int i = type->FindMember(strMember);
  if (i < 0 || static_cast<std::size_t>(i) >= values.size()) return nullptr;
  return &values[static_cast<std::size_t>(i)];
}

Value* ClassNode::Find(std::string_view strMember) {
  return const_cast<Value*>(static_cast<const ClassNode*>(this)->Find(strMember));
}

// Replaces whatever the slot held. The value is not compared with the declared member type, so
// keeping the two in step is up to the caller.
bool ClassNode::Set(std::string_view strMember, Value value) {
  Value* slot = Find(strMember);
  if (!slot) return false;
  *slot = std::move(value);
  return true;
}

namespace {

// Each case spells out the exact C++ type, because the variant alternative is what TypeOf later
// maps back to a PrimitiveType.
PrimitiveValue DefaultOf(PrimitiveType eType) {
  switch (eType) {
    case PrimitiveType::e_Boolean: return false;
    case PrimitiveType::e_Byte: return std::uint8_t{0};
    case PrimitiveType::e_Char: return char16_t{0};
    case PrimitiveType::e_Decimal: return Decimal{"0"};
    case PrimitiveType::e_Double: return 0.0;
    case PrimitiveType::e_Int16: return std::int16_t{0};
    case PrimitiveType::e_Int32: return std::int32_t{0};
    case PrimitiveType::e_Int64: return std::int64_t{0};
    case PrimitiveType::e_SByte: return std::int8_t{0};
    case PrimitiveType::e_Single: return 0.0f;
    case PrimitiveType::e_TimeSpan: return TimeSpan{};
    case PrimitiveType::e_DateTime: return DateTime{};
    case PrimitiveType::e_UInt16: return std::uint16_t{0};
    case PrimitiveType::e_UInt32: return std::uint32_t{0};
    case PrimitiveType::e_UInt64: return std::uint64_t{0};
  }
  return std::int32_t{0};
}

}  // namespace

NodeId Graph::AddNode(Node node) {
  m_nodes.push_back(std::move(node));
  return static_cast<NodeId>(m_nodes.size() - 1);
}

// The type must not be null, as it is read at once. Struct and enum members also start as null,
// since only e_Primitive members get a default value.
NodeId Graph::AddClass(ClassTypePtr type, bool bValueType) {
  ClassNode node;
  node.bValueType = bValueType;
  node.values.reserve(type->members.size());
  for (const MemberInfo& member : type->members) {
    if (member.type.eBinary == BinaryType::e_Primitive) {
      node.values.push_back(Value::Of(DefaultOf(member.type.ePrimitive)));
    } else {
      node.values.push_back(Value::Null());
    }
  }
  // Moved last because the loop above still reads the members through it.
  node.type = std::move(type);
  return AddNode(std::move(node));
}

NodeId Graph::AddString(std::string strValue) { return AddNode(StringNode{std::move(strValue)}); }

// eType is recorded as given and is not compared with the alternatives the values hold.
NodeId Graph::AddPrimitiveArray(PrimitiveType eType, std::vector<PrimitiveValue> values) {
  ArrayNode node;
  node.eRecord = ArrayRecord::e_Primitive;
  node.lengths = {static_cast<std::int32_t>(values.size())};
  node.element = TypeRef::Primitive(eType);
  node.elements.reserve(values.size());
  for (PrimitiveValue& v : values) node.elements.push_back(Value::Of(std::move(v)));
  return AddNode(std::move(node));
}

NodeId Graph::AddArray(TypeRef element, std::vector<Value> elements) {
  ArrayNode node;
  node.eRecord = ArrayRecord::e_Binary;
  // Taken before elements is moved from, after which its size would no longer be the count.
  node.lengths = {static_cast<std::int32_t>(elements.size())};
  node.element = std::move(element);
  node.elements = std::move(elements);
  return AddNode(std::move(node));
}

NodeId Graph::AddObjectArray(std::vector<Value> elements) {
  ArrayNode node;
  node.eRecord = ArrayRecord::e_Object;
  node.lengths = {static_cast<std::int32_t>(elements.size())};
  node.element = TypeRef::Object();
  node.elements = std::move(elements);
  return AddNode(std::move(node));
}

NodeId Graph::AddStringArray(std::vector<Value> elements) {
  ArrayNode node;
  node.eRecord = ArrayRecord::e_String;
  node.lengths = {static_cast<std::int32_t>(elements.size())};
  node.element = TypeRef::String();
  node.elements = std::move(elements);
  return AddNode(std::move(node));
}

// The range test comes first, so kNoNode gives nullptr too; get_if then does the same for a node
// of another kind.
const ClassNode* Graph::AsClass(NodeId nId) const {
  return nId < m_nodes.size() ? std::get_if<ClassNode>(&m_nodes[nId]) : nullptr;
}
ClassNode* Graph::AsClass(NodeId nId) {
  return nId < m_nodes.size() ? std::get_if<ClassNode>(&m_nodes[nId]) : nullptr;
}
const StringNode* Graph::AsString(NodeId nId) const {
  return nId < m_nodes.size() ? std::get_if<StringNode>(&m_nodes[nId]) : nullptr;
}
const ArrayNode* Graph::AsArray(NodeId nId) const {
  return nId < m_nodes.size() ? std::get_if<ArrayNode>(&m_nodes[nId]) : nullptr;
}
ArrayNode* Graph::AsArray(NodeId nId) {
  return nId < m_nodes.size() ? std::get_if<ArrayNode>(&m_nodes[nId]) : nullptr;
}

const std::string* Graph::StringOf(const Value& value) const {
  if (!value.IsNode()) return nullptr;
  const StringNode* s = AsString(value.Node());
  return s ? &s->strValue : nullptr;
}

}  // namespace gw::nrbf

#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/nrbf/nrbf_types.h"

// An MS-NRBF object graph in memory: nodes (class instances, strings, arrays) held by
// a Graph and addressed by NodeId, so hostile input can never build dangling or owning
// cycles. Identity matters: two members naming the same string node are written as one
// string and a member reference, exactly as the formatter does for one string instance.
namespace gw::nrbf {

using NodeId = std::uint32_t;
inline constexpr NodeId kNoNode = std::numeric_limits<NodeId>::max();

struct NodeRef {
  NodeId nId = kNoNode;
  bool operator==(const NodeRef&) const = default;
};

// A member or array element: null, a primitive, or a node of the graph.
class Value {
 public:
  Value() = default;  // null
  static Value Null() { return Value(); }
  static Value Of(PrimitiveValue primitive);
  static Value Ref(NodeId nId);

  bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
  bool IsPrimitive() const { return std::holds_alternative<PrimitiveValue>(m_value); }
  bool IsNode() const { return std::holds_alternative<NodeRef>(m_value); }
  // Only valid when IsPrimitive() / IsNode().
  const PrimitiveValue& Primitive() const { return std::get<PrimitiveValue>(m_value); }
  NodeId Node() const { return std::get<NodeRef>(m_value).nId; }
  // The primitive as T, or nullptr when this is not a primitive of exactly that type.
  template <class T>
  const T* Get() const {
    const auto* p = std::get_if<PrimitiveValue>(&m_value);
    return p ? std::get_if<T>(p) : nullptr;
  }
  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, PrimitiveValue, NodeRef> m_value;
};

// An instance of a class. A value type (struct, enum) is written inline wherever it
// is used; a reference type is written once as a top-level record and referenced.
struct ClassNode {
  ClassTypePtr type;
  std::vector<Value> values;  // one per member of type->members, same order
  bool bValueType = false;

  // The member with this name, or nullptr (members are matched by name on reading:
  // runtimes do not agree on member order).
  const Value* Find(std::string_view strMember) const;
  Value* Find(std::string_view strMember);
  // Sets a member by name; false when the class has no such member.
  bool Set(std::string_view strMember, Value value);
};

struct StringNode {
  std::string strValue;  // valid UTF-8
};

// The record an array is written as.
enum class ArrayRecord : std::uint8_t {
  e_Binary = 7,      // any element type, any shape (struct arrays, Player[])
  e_Primitive = 15,  // single, primitive elements packed
  e_Object = 16,     // single, object elements
  e_String = 17,     // single, string elements
};

enum class ArrayShape : std::uint8_t {
  e_Single = 0,
  e_Jagged = 1,
  e_Rectangular = 2,
  e_SingleOffset = 3,
  e_JaggedOffset = 4,
  e_RectangularOffset = 5,
};

struct ArrayNode {
  ArrayRecord eRecord = ArrayRecord::e_Binary;
  ArrayShape eShape = ArrayShape::e_Single;
  std::vector<std::int32_t> lengths;      // one per rank
  std::vector<std::int32_t> lowerBounds;  // one per rank for the offset shapes, else empty
  TypeRef element;                        // element type
  std::vector<Value> elements;            // row-major, product of lengths
};

using Node = std::variant<ClassNode, StringNode, ArrayNode>;

// References returned by At/AsClass/AsArray stay valid while nodes are added.
class Graph {
 public:
  // A new instance with every member at its default: zero / false for primitives,
  // null for everything else.
  NodeId AddClass(ClassTypePtr type, bool bValueType = false);
  NodeId AddString(std::string strValue);
  // Record 15: a single-dimension array of packed primitives.
  NodeId AddPrimitiveArray(PrimitiveType eType, std::vector<PrimitiveValue> values);
  // Record 7, single dimension: struct arrays (value-type class elements written
  // inline) and arrays of class references.
  NodeId AddArray(TypeRef element, std::vector<Value> elements);
  // Records 16 and 17.
  NodeId AddObjectArray(std::vector<Value> elements);
  NodeId AddStringArray(std::vector<Value> elements);
  NodeId AddNode(Node node);

  std::size_t Size() const { return m_nodes.size(); }
  bool Contains(NodeId nId) const { return nId < m_nodes.size(); }
  const Node& At(NodeId nId) const { return m_nodes.at(nId); }
  Node& At(NodeId nId) { return m_nodes.at(nId); }

  // The node as that kind, or nullptr when the id is unknown or of another kind.
  const ClassNode* AsClass(NodeId nId) const;
  ClassNode* AsClass(NodeId nId);
  const StringNode* AsString(NodeId nId) const;
  const ArrayNode* AsArray(NodeId nId) const;
  ArrayNode* AsArray(NodeId nId);

  // The string a value names: the node's text, or nullptr for null / non-strings.
  const std::string* StringOf(const Value& value) const;

  NodeId Root() const { return m_root; }
  void SetRoot(NodeId nId) { m_root = nId; }

 private:
  std::deque<Node> m_nodes;  // a deque: adding a node never moves the others
  NodeId m_root = kNoNode;
};

}  // namespace gw::nrbf

#pragma once

// Shared reading rules of the four data documents: rows found by element name anywhere in
// the document, attributes and children by name with defaults, numbers strictly decimal.
// Every failure is a DataLoadError naming the document, the line and the element.

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gw {

class DataLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TableDocument {
 public:
  // Parses `xml` as the document `docName` ("weapon_data"); throws DataLoadError.
  TableDocument(std::string docName, std::string_view xml);

  // Reads the file <folder>/<docName>.xml; throws DataLoadError when it is missing or unreadable.
  static std::string ReadDocumentFile(const std::string& folder, const std::string& docName);

  // Calls `row` for every element named `rowName`, in document order.
  void ForEachRow(const char* rowName, const std::function<void(const pugi::xml_node&)>& row) const;

  // Attribute readers: a missing attribute gives 0 / empty text.
  int32_t AttrInt(const pugi::xml_node& row, const char* name) const;
  std::string AttrString(const pugi::xml_node& row, const char* name) const;

  // Child readers: a missing child gives the default.
  int32_t ChildInt(const pugi::xml_node& row, const char* name, int32_t fallback) const;
  float ChildFloat(const pugi::xml_node& row, const char* name, float fallback) const;
  std::string ChildString(const pugi::xml_node& row, const char* name, const std::string& fallback) const;

  const std::string& Name() const { return name_; }

 private:
  [[noreturn]] void Fail(const pugi::xml_node& node, const std::string& what) const;
  int LineOf(ptrdiff_t offset) const;

  std::string name_;
  std::string text_;
  pugi::xml_document doc_;
};

}  // namespace gw

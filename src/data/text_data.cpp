/*
 * Loads the message rows and returns a message by id in one of two languages. GetText picks the
 * column and leaves the row search to the comment getters, which share Find.
 */
#include "data/text_data.h"

#include "data/table_loader.h"

namespace gw {

void TextData::Load(const std::string& folder) { LoadFromText(TableDocument::ReadDocumentFile(folder, DOCUMENT)); }

void TextData::LoadFromText(std::string_view xml) {
  TableDocument doc(DOCUMENT, xml);
  std::vector<TextLayers> rows;
  doc.ForEachRow("text", [&](const pugi::xml_node& n) {
    TextLayers t;
    t.nID = doc.AttrInt(n, "id");
    t.strComment = doc.ChildString(n, "comment", "");
    t.strComment_kr = doc.ChildString(n, "comment_kr", "");
    rows.push_back(std::move(t));
  });
  // Swaps in the new rows only after the whole document has been read.
  m_Rows = std::move(rows);
}

const TextLayers* TextData::Find(int nID) const {
  for (const auto& t : m_Rows) {
    if (t.nID == nID) return &t;
  }
  return nullptr;
}

std::string TextData::GetComment(int nID) const {
  const TextLayers* t = Find(nID);
  return t ? t->strComment : std::string();
}

std::string TextData::GetComment_kr(int nID) const {
  const TextLayers* t = Find(nID);
  return t ? t->strComment_kr : std::string();
}

std::string TextData::GetText(int nID, SystemLanguage eLanguage) const {
  // There is no fallback between languages: a row without Korean text gives an empty string, not
  // the English one.
  return UsesKorean(eLanguage) ? GetComment_kr(nID) : GetComment(nID);
}

}  // namespace gw

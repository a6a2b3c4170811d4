#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/enums.h"
#include "data/table_records.h"

namespace gw {

// The text table ("text_data"): every message the player sees, in English and Korean.
class TextData {
 public:
  static constexpr const char* DOCUMENT = "text_data";

  void Load(const std::string& folder);  // throws DataLoadError; the table is kept on failure
  void LoadFromText(std::string_view xml);

  const std::vector<TextLayers>& Rows() const { return m_Rows; }
  const TextLayers* Find(int nID) const;

  std::string GetComment(int nID) const;     // English; empty text for an unknown id
  std::string GetComment_kr(int nID) const;  // Korean; empty text for an unknown id

  // The language rule: Korean text when the option is Korean, English for every other value.
  std::string GetText(int nID, SystemLanguage eLanguage) const;

 private:
  std::vector<TextLayers> m_Rows;
};

// True when a screen should show the Korean column for this language option.
inline bool UsesKorean(SystemLanguage eLanguage) { return eLanguage == SystemLanguage::Korean; }

const reflect::TypeInfo& ReflectType(const TextData*);

}  // namespace gw

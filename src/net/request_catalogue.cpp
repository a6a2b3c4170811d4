/*
 * Builds the request URLs of the game server as plain strings; nothing is sent from here. Each
 * function names its script and lists its parameters, and Build joins them in that order. Text
 * values pass through PercentEncode on the way, so callers hand over raw text; encoding it
 * beforehand would encode it twice.
 */
#include "net/request_catalogue.h"

#include <initializer_list>
#include <utility>

namespace gw::requests {

namespace {

// One query parameter, already in its final text form.
struct Param {
  // Only a view, so the key's text must outlive the Param; the callers below pass string literals.
  std::string_view strKey;
  std::string strValue;
};

// Text must be escaped, or a "&" or "=" inside a name would be read as the start of another
// parameter. Number needs no escaping, since digits and a minus sign are allowed as they are.
Param Text(std::string_view key, std::string_view value) { return {key, PercentEncode(value)}; }
Param Number(std::string_view key, std::int64_t value) { return {key, std::to_string(value)}; }

// The prefix is put in front unchanged, with no slash added, so it has to end where the script
// name can follow.
std::string Build(std::string_view strPrefix, std::string_view strScript,
                  std::initializer_list<Param> params) {
  std::string url;
  // The 96 is room for the parameters; a longer query still works and merely makes the string
  // grow.
  url.reserve(strPrefix.size() + strScript.size() + 96);
  url.append(strPrefix).append(strScript);
  // The first parameter follows "?" and the later ones "&".
  char cSep = '?';
  for (const Param& p : params) {
    url += cSep;
    url.append(p.strKey).append("=").append(p.strValue);
    cSep = '&';
  }
  return url;
}

}  // namespace

// Works byte by byte, so a UTF-8 letter of two bytes becomes two escapes: C3 A9 turns into
// "%C3%A9".
std::string PercentEncode(std::string_view strText) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three characters per byte is the worst case, so the string does not have to grow in the loop.
  out.reserve(strText.size() * 3);
  // The bytes must be unsigned: as a negative char, a byte above 0x7F would give a negative index
  // into kHex.
  for (unsigned char c : strText) {
    const bool bUnreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                             c == '~';
    if (bUnreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string LoginAccount(std::string_view strPrefix, std::string_view strDeviceId,
                         std::string_view strVersion, std::string_view strDevice) {
  return Build(strPrefix, "loginAccount.php",
               {Text("id", strDeviceId), Text("ver", strVersion), Text("device", strDevice)});
}

std::string CheckVersionUrl(std::string_view strPrefix, std::string_view strDevice) {
  return Build(strPrefix, "checkversionurl.php", {Text("device", strDevice)});
}

std::string UpdateRank(std::string_view strPrefix, std::string_view strId,
                       std::string_view strName, int nLevel, int nType, int nScore, int nKill,
                       int nTime) {
  return Build(strPrefix, "updateRank.php",
               {Text("id", strId), Text("name", strName), Number("level", nLevel),
                Number("type", nType), Number("score", nScore), Number("kill", nKill),
                Number("time", nTime)});
}

std::string ReadRankList(std::string_view strPrefix, std::string_view strId, int nOption) {
  return Build(strPrefix, "readRankList.php", {Text("id", strId), Number("option", nOption)});
}

std::string UpdateName(std::string_view strPrefix, std::string_view strId,
                       std::string_view strName) {
  return Build(strPrefix, "updateName.php", {Text("id", strId), Text("name", strName)});
}

std::string UpdateMoney(std::string_view strPrefix, std::string_view strId, int nType,
                        std::int64_t nMoney) {
  return Build(strPrefix, "updateMoney.php",
               {Text("id", strId), Number("type", nType), Number("money", nMoney)});
}

std::string UpdateStage(std::string_view strPrefix, std::string_view strId, int nType,
                        int nStage) {
  return Build(strPrefix, "updateStage.php",
               {Text("id", strId), Number("type", nType), Number("stage", nStage)});
}

std::string CharacterSelect(std::string_view strPrefix, std::string_view strId, int nType) {
  return Build(strPrefix, "characterselect.php", {Text("id", strId), Number("type", nType)});
}

std::string InsertCharacter(std::string_view strPrefix, std::string_view strId, int nType) {
  return Build(strPrefix, "insertCharacter.php", {Text("id", strId), Number("type", nType)});
}

std::string UpdateAttendance(std::string_view strPrefix, std::string_view strId) {
  return Build(strPrefix, "updateAttendance.php", {Text("id", strId)});
}

std::string UpdateADS(std::string_view strPrefix, std::string_view strId, int nType) {
  return Build(strPrefix, "updateADS.php", {Text("id", strId), Number("type", nType)});
}

std::string UpdateInterADS(std::string_view strPrefix, std::string_view strId) {
  return Build(strPrefix, "updateinterADS.php", {Text("id", strId)});
}

// Pays from the free cash first and takes only the remainder from the other. For a positive price
// the two parts add up to it: price 100 with 30 free gives 30 and 70.
CashPayment SplitCashPayment(int nPrice, int nFreeCashHeld) {
  CashPayment payment;
  // A price of zero or less takes nothing from either balance.
  if (nPrice <= 0) return payment;
  // A negative balance counts as none; otherwise the subtraction below would charge more than the
  // price.
  const int nFree = nFreeCashHeld > 0 ? nFreeCashHeld : 0;
  if (nFree >= nPrice) {
    payment.nFreeCash = nPrice;
  } else {
    payment.nFreeCash = nFree;
    payment.nCash = nPrice - nFree;
  }
  return payment;
}

}  // namespace gw::requests

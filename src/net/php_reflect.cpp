#include "net/php.h"
#include "platform/reflect/access.h"
#include "platform/reflect/type_info.h"

namespace gw {

const reflect::TypeInfo& ReflectType(const PHP*) {
  static const reflect::TypeInfo t = reflect::RecordBuilder<PHP>("PHP")
                                         .Field("m_bRecvMsg", &PHP::m_bRecvMsg)
                                         .Field("m_bRecvComplete", &PHP::m_bRecvComplete)
                                         .Field("m_nMsgID", &PHP::m_nMsgID)
                                         .Field("m_strReqMsg", &PHP::m_strReqMsg)
                                         .Field("m_fSendTime", &PHP::m_fSendTime)
                                         .Field("m_bPacketSend", &PHP::m_bPacketSend)
                                         .Field("m_bNoAnswer", &PHP::m_bNoAnswer)
                                         .Build();
  return t;
}

void PHP::RegisterReflectionRoot() {
  // The root stays registered for the process and resolves to whichever channel is
  // current, so "PHP.m_bNoAnswer" reads as empty, not unknown, between scenes.
  static const bool bRegistered = [] {
    reflect::RegisterRoot("PHP", [] {
      PHP* php = Current();
      return php != nullptr ? reflect::MakeRef(*php) : reflect::Ref{};
    });
    return true;
  }();
  (void)bRegistered;
}

}  // namespace gw

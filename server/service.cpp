/*
 * Turns one request target into exactly one Outcome, handed to the caller's done callback. Handle
 * answers the health and metrics paths at once, charges the rest to the client address's rate
 * limit, and passes known paths to HandleGame. That parses and checks the query, applies the
 * per-player limits, and then either replies directly or gives the store a callback that owns done
 * and the log hash. Replies to writes therefore wait for the store's answer and may come from
 * another thread, after Handle has returned.
 */
#include "server/service.h"

#include <charconv>
#include <utility>

#include "server/clock.h"
#include "server/metrics.h"
#include "server/player_key.h"
#include "server/ranking_name.h"
#include "server/store.h"

namespace gw::server {

namespace {

constexpr std::size_t MAX_RANK = 50;  // lines the game's table holds, own line included

// Error replies start with a word, not a number, so the game's reply parser drops them.
Outcome Error(int nStatus, Endpoint e, std::string_view why) {
  Outcome o;
  o.nStatus = nStatus;
  o.strBody = "error|" + std::string(why);
  o.eEndpoint = e;
  return o;
}

Outcome Reply(Endpoint e, int nId, std::string_view payload = {}) {
  Outcome o;
  // A 32-bit int needs at most 11 characters with its sign, so the conversion cannot run out of
  // room and ec needs no check.
  char id[16];
  auto [end, ec] = std::to_chars(id, id + sizeof id, nId);
  (void)ec;
  o.strBody.reserve(static_cast<std::size_t>(end - id) + 1 + payload.size());
  o.strBody.append(id, end);
  o.strBody += '|';
  o.strBody += payload;
  o.eEndpoint = e;
  return o;
}

// The store's answer to a write: ok once it is committed, 503 otherwise. Everything
// is moved in and out once, since the answer comes exactly once.
Store::Ack StoredOr503(Endpoint e, std::string strHash, Service::Done done, Outcome ok) {
  // The success reply is built before the write is queued and dropped if the write fails. The
  // lambda is mutable because it moves its captures out, so a second call would find them empty.
  return [e, hash = std::move(strHash), done = std::move(done), ok = std::move(ok)](bool bStored) mutable {
    Outcome o = bStored ? std::move(ok) : Error(503, e, "not stored");
    o.strPlayerHash = std::move(hash);
    done(std::move(o));
  };
}

ReportKind KindOf(Endpoint e) {
  switch (e) {
    case Endpoint::e_UPDATE_MONEY: return ReportKind::e_MONEY;
    case Endpoint::e_UPDATE_STAGE: return ReportKind::e_STAGE;
    case Endpoint::e_CHARACTER_SELECT: return ReportKind::e_CHARACTER_SELECT;
    case Endpoint::e_INSERT_CHARACTER: return ReportKind::e_CHARACTER_INSERT;
    case Endpoint::e_UPDATE_ATTENDANCE: return ReportKind::e_ATTENDANCE;
    case Endpoint::e_UPDATE_ADS: return ReportKind::e_ADS;
    case Endpoint::e_UPDATE_INTER_ADS: return ReportKind::e_INTER_ADS;
    // Reached by any endpoint without a case above, so a new plain report needs its own case or
    // its rows are stored as logins.
    default: return ReportKind::e_LOGIN;
  }
}

}  // namespace

// Writes one line per entry in the order rank, name, level, character, score, kill, time, such as
// "1!Ann!5!2!900!30!120". The separators are not escaped, so a name must hold neither '!' nor a
// line break. SqliteStore builds its board text with this too.
std::string FormatRankLines(const std::vector<RankLine>& lines) {
  std::string out;
  for (const RankLine& l : lines) {
    out += std::to_string(l.nRank);
    out += '!';
    out += l.strName;
    for (std::int64_t v : {l.nLevel, l.nCharacter, l.nScore, l.nKill, l.nTime}) {
      out += '!';
      out += std::to_string(v);
    }
    out += '\n';
  }
  return out;
}

// The limiters read m_config, not the moved-from parameter, so m_config must stay declared before
// them in the class. The store, clock and metrics are held by reference and must outlive the
// service.
Service::Service(ServiceConfig config, Store& store, const Clock& clock, Metrics& metrics)
    : m_config(std::move(config)),
      m_store(store),
      m_clock(clock),
      m_metrics(metrics),
      m_ipLimit(m_config.fIpRate, m_config.fIpBurst),
      m_idLimit(m_config.fIdRate, m_config.fIdBurst),
      m_nameLimit(m_config.fNameRate, m_config.fNameBurst) {}

void Service::Handle(std::string_view strTarget, const std::string& strRemote, Done done) {
  std::size_t q = strTarget.find('?');
  std::string_view path = strTarget.substr(0, q);
  // Without the test, npos + 1 would wrap to 0 and the whole target would be taken for the query.
  std::string_view query = q == std::string_view::npos ? std::string_view() : strTarget.substr(q + 1);
  Endpoint e = FindEndpoint(path);
  switch (e) {
    case Endpoint::e_HEALTHZ: {
      bool healthy = m_store.Healthy();
      Outcome o;
      o.nStatus = healthy ? 200 : 503;
      o.strBody = healthy ? "ok\n" : "store unavailable\n";
      o.eEndpoint = e;
      done(std::move(o));
      return;
    }
    case Endpoint::e_METRICS: {
      Outcome o;
      o.strBody = m_metrics.Render(m_store.QueueDepth());
      o.strContentType = "text/plain; version=0.0.4; charset=utf-8";
      o.eEndpoint = e;
      done(std::move(o));
      return;
    }
    default: break;
  }
  // Checked before the 404, so requests for unknown paths use up the address's allowance as well.
  if (!m_ipLimit.Allow(strRemote, m_clock.NowMicros())) {
    done(Error(429, e, "too many requests"));
    return;
  }
  if (e == Endpoint::e_UNKNOWN) {
    done(Error(404, e, "not found"));
    return;
  }
  HandleGame(e, query, strRemote, std::move(done));
}

bool Service::AllowAddress(const std::string& strRemote) { return m_ipLimit.Allow(strRemote, m_clock.NowMicros()); }

void Service::HandleGame(Endpoint e, std::string_view strQuery, const std::string& strRemote, Done done) {
  auto pairs = ParseQuery(strQuery);
  if (!pairs) {
    done(Error(400, e, "malformed query"));
    return;
  }
  std::string why;
  auto params = CheckRequest(e, *pairs, why);
  if (!params) {
    done(Error(400, e, why));
    return;
  }
  // Read once, so the limits, the stored time and the day derived from it all agree, even around
  // midnight.
  const std::int64_t now = m_clock.NowMicros();
  // Has to come before strText[0] is read, since this request carries no device identifier. It is
  // limited by address only.
  if (e == Endpoint::e_CHECK_VERSION_URL) {
    done(Reply(e, reply::RECV_OK, m_config.strStoreUrl));
    return;
  }
  // Every other path starts with the device identifier.
  const std::string& deviceId = params->strText[0];
  // The key identifies the player to the limiters and the store; the shorter hash only travels in
  // the Outcome for logging.
  std::string player = PlayerKey(deviceId);
  std::string logHash = LogHash(deviceId);
  // The checks stop at the first refusal, so a player over the limit does not draw on the
  // address's name bucket. Player keys and addresses share m_nameLimit, each with its own bucket;
  // at the default rate of 0.1 a token returns every ten seconds.
  if (!m_idLimit.Allow(player, now) ||
      (e == Endpoint::e_UPDATE_NAME && (!m_nameLimit.Allow(player, now) || !m_nameLimit.Allow(strRemote, now)))) {
    Outcome o = Error(429, e, "too many requests");
    o.strPlayerHash = std::move(logHash);
    done(std::move(o));
    return;
  }
  const auto& n = params->nNumber;
  switch (e) {
    case Endpoint::e_LOGIN_ACCOUNT: {
      // The dereference relies on CheckRequest having refused versions that do not parse. An
      // outdated client still has its login stored, and then gets "0|999" instead of "0|".
      bool outdated = CompareVersions(*ParseVersion(params->strText[1]), m_config.minVersion) < 0;
      ReportRow row{player, ReportKind::e_LOGIN, 0, 0, params->strText[1] + " " + params->strText[2], now};
      m_store.AddReport(std::move(row),
                        StoredOr503(e, std::move(logHash), std::move(done),
                                    outdated ? Reply(e, reply::RECV_OK, reply::OUTDATED_CLIENT) : Reply(e, reply::RECV_OK)));
      return;
    }
    case Endpoint::e_UPDATE_RANK: {
      RankUpdate u;
      u.strPlayer = player;
      u.nDay = LocalDay(now);
      u.result.nLevel = n[2];
      u.result.nCharacter = n[3];
      // Score, kill and time, in the order ReadRankList reads them back. Each has its own
      // timestamp, since the table stores one per value.
      u.result.nValue = {n[4], n[5], n[6]};
      u.result.tAt = {now, now, now};
      // The acknowledgement means the update was processed and its group committed, not that it
      // beat the day's earlier result.
      m_store.UpdateRank(std::move(u),
                         StoredOr503(e, std::move(logHash), std::move(done), Reply(e, reply::RECV_RANK_UPDATE_ACK)));
      return;
    }
    case Endpoint::e_READ_RANK_LIST: {
      // The store spends one of the MAX_RANK lines on the player's own entry, leaving up to 49 for
      // the top of the board.
      RankQuery query{player, LocalDay(now), static_cast<int>(n[1]), MAX_RANK};
      m_store.ReadRankList(std::move(query), [e, hash = std::move(logHash), done = std::move(done)](
                                                 std::optional<std::string> lines) mutable {
        Outcome o = lines ? Reply(e, reply::RECV_RANK_ACK, *lines) : Error(503, e, "board unavailable");
        o.strPlayerHash = std::move(hash);
        done(std::move(o));
      });
      return;
    }
    case Endpoint::e_UPDATE_NAME: {
      auto name = CheckRankingName(params->strText[1]);
      if (!name) {
        // An unacceptable name gets the same 1003 reply, with status 200, as a name already taken,
        // and never reaches the store.
        Outcome o = Reply(e, reply::RECV_RANK_REGISTRATION_NAK);
        o.strPlayerHash = std::move(logHash);
        done(std::move(o));
        return;
      }
      m_store.UpdateName(NameUpdate{player, std::move(*name), now},
                         [e, hash = std::move(logHash), done = std::move(done)](NameOutcome outcome) mutable {
                           Outcome o = outcome == NameOutcome::e_ACCEPTED ? Reply(e, reply::RECV_RANK_REGISTRATION_ACK)
                                       : outcome == NameOutcome::e_TAKEN  ? Reply(e, reply::RECV_RANK_REGISTRATION_NAK)
                                                                          : Error(503, e, "not stored");
                           o.strPlayerHash = std::move(hash);
                           done(std::move(o));
                         });
      return;
    }
    default: {
      // The plain reports: the keys after the identifier are type and value, where given.
      ReportRow row{player, KindOf(e), n[1], n[2], {}, now};
      m_store.AddReport(std::move(row), StoredOr503(e, std::move(logHash), std::move(done), Reply(e, reply::RECV_OK)));
      return;
    }
  }
}

}  // namespace gw::server

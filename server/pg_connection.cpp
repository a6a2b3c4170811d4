/*
 * Wraps one libpq connection and turns failed statements into exceptions. Prepared statements live
 * in the server session, so Prepare records each one it made and Reset replays the list after
 * reconnecting. Run can only name a statement prepared earlier. libpq does not allow two threads
 * to use one connection at the same time.
 */
#include "server/pg_connection.h"

#include <cstring>
#include <stdexcept>

namespace gw::server {

PgConnection::PgConnection(const std::string& strUri) {
  m_conn = PQconnectdb(strUri.c_str());
  if (PQstatus(m_conn) != CONNECTION_OK) {
    // Copied before PQfinish, which frees the connection and its message. The destructor does not
    // run when a constructor throws, so the connection is freed here.
    std::string message = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(m_conn);
    PQfinish(m_conn);
    m_conn = nullptr;
    throw std::runtime_error(message);
  }
  Exec("SET client_min_messages = warning");
}

PgConnection::~PgConnection() {
  if (m_conn) PQfinish(m_conn);
}

void PgConnection::Prepare(const char* szName, const char* szSql) {
  PgResult r(PQprepare(m_conn, szName, szSql, 0, nullptr));
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
    throw std::runtime_error(std::string("cannot prepare ") + szName + ": " + PQerrorMessage(m_conn));
  }
  m_prepared.emplace_back(szName, szSql);
}

PgResult PgConnection::Run(const char* szName, const std::vector<std::string>& params, bool bAllowUniqueViolation) {
  std::vector<const char*> values;
  values.reserve(params.size());
  // The pointers borrow from params, which must stay unchanged until the call returns.
  for (const auto& p : params) values.push_back(p.c_str());
  PgResult r(PQexecPrepared(m_conn, szName, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
  ExecStatusType status = PQresultStatus(r.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return r;
  const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
  // Inside a transaction block PostgreSQL has already marked the transaction failed, so the caller
  // must still roll back after getting nullptr.
  if (bAllowUniqueViolation && state && std::strcmp(state, "23505") == 0) return nullptr;
  throw PgError(std::string(szName) + ": " + PQerrorMessage(m_conn), state ? state : "");
}

void PgConnection::Exec(const char* szSql) {
  PgResult r(PQexec(m_conn, szSql));
  ExecStatusType status = PQresultStatus(r.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    throw PgError(std::string("PostgreSQL: ") + PQerrorMessage(m_conn), state ? state : "");
  }
}

bool PgConnection::Reset() {
  if (Ok()) return true;
  PQreset(m_conn);
  if (!Ok()) return false;
  try {
    // Prepare appends to m_prepared, so the list is moved out first; looping over the member
    // itself would invalidate the iterators.
    auto prepared = std::move(m_prepared);
    m_prepared.clear();
    for (auto& [name, sql] : prepared) Prepare(name.c_str(), sql.c_str());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace gw::server

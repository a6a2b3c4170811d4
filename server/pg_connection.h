#pragma once
// A thin owner of one libpq connection: prepared statements only, text parameters.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <libpq-fe.h>

namespace gw::server {

struct PgResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

// A failed statement, with the SQLSTATE code PostgreSQL gave (empty when none).
class PgError : public std::runtime_error {
 public:
  PgError(const std::string& strMessage, std::string strState)
      : std::runtime_error(strMessage), m_strState(std::move(strState)) {}
  const std::string& State() const { return m_strState; }
  // A serialization failure or a deadlock: the transaction may simply be run again.
  bool Retryable() const { return m_strState == "40001" || m_strState == "40P01"; }

 private:
  std::string m_strState;
};

class PgConnection {
 public:
  // Throws std::runtime_error naming the failure (never the address, which may hold a password).
  explicit PgConnection(const std::string& strUri);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  void Prepare(const char* szName, const char* szSql);
  // Runs a prepared statement; throws on failure unless bAllowUniqueViolation is set
  // and the failure is a unique violation, in which case it returns nothing.
  PgResult Run(const char* szName, const std::vector<std::string>& params, bool bAllowUniqueViolation = false);
  // Plain SQL without parameters (transactions, schema).
  void Exec(const char* szSql);
  bool Ok() const { return m_conn && PQstatus(m_conn) == CONNECTION_OK; }
  // Inside a transaction block (open or failed), so that ROLLBACK has one to end.
  bool InTransaction() const { return Ok() && PQtransactionStatus(m_conn) != PQTRANS_IDLE; }
  // Reconnects a broken connection and prepares its statements again.
  bool Reset();

 private:
  PGconn* m_conn = nullptr;
  std::vector<std::pair<std::string, std::string>> m_prepared;
};

}  // namespace gw::server

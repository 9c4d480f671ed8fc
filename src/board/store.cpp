/*
 * Picks the store by the address's prefix: `sqlite:board.db` opens the path `board.db`, while a
 * PostgreSQL address is passed on whole, prefix included, with `connections`.
 */
#include "board/store.h"

#include <stdexcept>

#include "board/store_common.h"

namespace board {

std::unique_ptr<Store> OpenStore(const std::string& address, int connections) {
  if (address.rfind("sqlite:", 0) == 0) return OpenSqliteStore(address.substr(7));
  if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
    return OpenPostgresStore(address, connections);
  }
  throw std::runtime_error("a database is sqlite:PATH or postgresql://..., not " + address);
}

}  // namespace board

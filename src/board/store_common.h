#pragma once
// The two stores behind OpenStore.
#include <memory>
#include <string>

#include "board/store.h"

namespace board {

std::unique_ptr<Store> OpenSqliteStore(const std::string& path);
// `connections`: how many the process keeps open at most.
std::unique_ptr<Store> OpenPostgresStore(const std::string& address, int connections);

}  // namespace board

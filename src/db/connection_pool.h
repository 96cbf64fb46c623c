// A pool of connections to one database file. Connections are opened on
// demand up to a limit; a connection handed back is clean (no transaction
// left open) or it is closed instead of going back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "db/connection.h"

namespace tavrun::db {

class ConnectionPool;

// A connection on loan from a pool; it goes back when the lease ends.
class PooledConnection {
 public:
  PooledConnection(ConnectionPool& pool, std::unique_ptr<Connection> connection)
      : pool_(&pool), connection_(std::move(connection)) {}
  ~PooledConnection();
  PooledConnection(const PooledConnection&) = delete;
  PooledConnection& operator=(const PooledConnection&) = delete;

  Connection& operator*() const { return *connection_; }
  Connection* operator->() const { return connection_.get(); }

 private:
  ConnectionPool* pool_;
  std::unique_ptr<Connection> connection_;
};

class ConnectionPool {
 public:
  static constexpr std::size_t kMaxConnections = 8;
  static constexpr std::chrono::seconds kAcquireTimeout{30};

  // Opens the pool with its first connection, so that a file that cannot be
  // opened fails here. Answers nullptr and fills `error` then. Every
  // connection of the pool gets `access`.
  static std::unique_ptr<ConnectionPool> open(std::filesystem::path file, shell::Failure& error,
                                              FileAccess access = FileAccess::read_write);

  // Lends a connection, waiting for one to come back when all are in use.
  // Answers nullptr and fills `error` when none could be had in time or a
  // new one failed to open.
  std::unique_ptr<PooledConnection> acquire(shell::Failure& error);

  // Connections open now, lent out or idle (for tests).
  std::size_t open_count() const;

 private:
  friend class PooledConnection;
  ConnectionPool(std::filesystem::path file, FileAccess access) : file_(std::move(file)), access_(access) {}
  void give_back(std::unique_ptr<Connection> connection);

  const std::filesystem::path file_;
  const FileAccess access_;
  mutable std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t open_ = 0;
};

}  // namespace tavrun::db

/*
 * Lends connections to one database file and takes them back, with mutex_ guarding idle_ and
 * open_. acquire hands out an idle connection, opens a new one while open_ is below the limit, or
 * waits on returned_. The lease's destructor passes the connection to give_back, so the pool must
 * outlive its leases.
 */
#include "db/connection_pool.h"

namespace tavrun::db {

PooledConnection::~PooledConnection() { pool_->give_back(std::move(connection_)); }

std::unique_ptr<ConnectionPool> ConnectionPool::open(std::filesystem::path file, shell::Failure& error,
                                                    FileAccess access) {
  std::unique_ptr<ConnectionPool> pool(new ConnectionPool(std::move(file), access));
  auto first = Connection::open(pool->file_, error, access);
  if (!first) return nullptr;
  pool->idle_.push_back(std::move(first));
  pool->open_ = 1;
  return pool;
}

std::unique_ptr<PooledConnection> ConnectionPool::acquire(shell::Failure& error) {
  std::unique_lock lock(mutex_);
  // Fixed once, so a wakeup that finds the connection already taken does not restart the 30
  // seconds.
  const auto deadline = std::chrono::steady_clock::now() + kAcquireTimeout;
  while (idle_.empty() && open_ >= kMaxConnections) {
    if (returned_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty() && open_ >= kMaxConnections) {
      error = {shell::FailureCode::db_busy, "pool timed out while waiting for an open connection"};
      return nullptr;
    }
  }
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return std::make_unique<PooledConnection>(*this, std::move(connection));
  }
  // Open outside the lock: opening touches the file and may wait on it.
  ++open_;
  lock.unlock();
  auto connection = Connection::open(file_, error, access_);
  if (!connection) {
    // The slot was counted before unlocking; it is released here and a waiter woken to try opening
    // its own.
    lock.lock();
    --open_;
    returned_.notify_one();
    return nullptr;
  }
  return std::make_unique<PooledConnection>(*this, std::move(connection));
}

void ConnectionPool::give_back(std::unique_ptr<Connection> connection) {
  // A transaction left open (a failed COMMIT, a BEGIN sent through execute)
  // must not leak into the next borrower's work.
  if (connection->in_transaction()) (void)connection->exec("ROLLBACK");
  connection->set_transaction_control_refused(false);
  std::lock_guard lock(mutex_);
  // Still in a transaction, so the ROLLBACK did not end it: closing takes open_ from, say, 8 to 7,
  // and the woken waiter can open a fresh connection.
  if (connection->in_transaction()) {
    connection.reset();
    --open_;
  } else {
    idle_.push_back(std::move(connection));
  }
  returned_.notify_one();
}

std::size_t ConnectionPool::open_count() const {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace tavrun::db

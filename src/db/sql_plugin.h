// The SQL plugin: the page's load, execute and select commands over SQLite,
// and the table of open databases that db_batch runs on. The page may open
// exactly one database, tavrun.db in the data folder, under the connection
// string "sqlite:tavrun.db"; every other string is refused, so no page text
// can name another file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "db/connection_pool.h"
#include "shell/channel/command.h"

namespace tavrun::db {

// The one connection string the page may load.
inline constexpr std::string_view kConnectionString = "sqlite:tavrun.db";
inline constexpr std::string_view kDatabaseFileName = "tavrun.db";

class SqlPlugin {
 public:
  explicit SqlPlugin(std::filesystem::path data_dir);
  // Waits for running calls to end (the process may exit while a batch runs
  // on a worker thread), then closes every connection.
  ~SqlPlugin();
  SqlPlugin(const SqlPlugin&) = delete;
  SqlPlugin& operator=(const SqlPlugin&) = delete;

  // Waits for running calls, then closes every connection; a later load
  // opens afresh. Before the process starts again over its own data.
  void close_all();

  // `plugin:sql|load` {db}: opens tavrun.db (creating the folder and the file
  // when missing) and answers the connection string. A file whose schema
  // version this build does not know (above kSchemaVersion, or negative) is
  // opened read-only and left byte for byte as it was, for the interface to
  // refuse; any other is switched to the write-ahead log. Answers the SQL
  // layer's text when the file cannot be read as a database. Loading it again
  // answers the same string and keeps the open pool.
  shell::CommandResult load(const shell::Json& args);

  // `plugin:sql|execute` {db, query, values = []}: runs one statement outside
  // any batch and answers [rows affected, last inserted id].
  shell::CommandResult execute(const shell::Json& args);

  // `plugin:sql|select` {db, query, values = []}: runs one query and answers
  // its rows, each an object keyed by column name.
  shell::CommandResult select(const shell::Json& args);

  using Work = std::function<shell::CommandResult(Connection&)>;

  // Runs `work` on a pooled connection of the database loaded under `db`
  // (exact, case-sensitive match), holding the read side of the table's lock
  // throughout, so the table cannot change under it. Answers
  // `db-not-loaded` when it is not loaded, the SQL layer's failure when no
  // connection can be had, else what `work` answers. The connection goes
  // back to the pool clean, whatever `work` left open.
  shell::CommandResult with_connection(std::string_view db, const Work& work);

 private:
  const std::filesystem::path data_dir_;
  std::shared_mutex instances_lock_;
  std::map<std::string, std::unique_ptr<ConnectionPool>, std::less<>> instances_;
};

}  // namespace tavrun::db

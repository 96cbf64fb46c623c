// The floor of big_batch.mjs: the same statements straight on the SQLite C
// API, in one transaction on a fresh file with the app's settings (WAL,
// foreign keys), each distinct SQL text prepared once as db_batch does.
// Usage: tavrun_batch_floor <statements.json> <database file> <runs>
// The file holds {"setup": [sql...], "stmts": [{sql, params}...]}; prints the
// time of each run in milliseconds, one per line. Reading the file is not timed.
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

using Json = nlohmann::json;

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

void exec(sqlite3* db, const std::string& sql) { check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db); }

void bind(sqlite3_stmt* statement, const Json& params) {
  int index = 1;
  for (const auto& value : params) {
    if (value.is_null()) {
      sqlite3_bind_null(statement, index);
    } else if (value.is_number_integer()) {
      sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    } else if (value.is_number()) {
      sqlite3_bind_double(statement, index, value.get<double>());
    } else if (value.is_string()) {
      const auto& text = value.get_ref<const std::string&>();
      sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
      const std::string text = value.dump();
      sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    ++index;
  }
}

double run_once(const Json& input, const std::string& file) {
  std::remove(file.c_str());
  std::remove((file + "-wal").c_str());
  std::remove((file + "-shm").c_str());
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr), db);
  sqlite3_busy_timeout(db, 5000);
  exec(db, "PRAGMA foreign_keys = ON");
  exec(db, "PRAGMA journal_mode = WAL");
  for (const auto& sql : input["setup"]) exec(db, sql.get<std::string>());

  const auto start = std::chrono::steady_clock::now();
  exec(db, "BEGIN");
  std::map<std::string, sqlite3_stmt*, std::less<>> prepared;
  for (const auto& statement : input["stmts"]) {
    const auto& sql = statement["sql"].get_ref<const std::string&>();
    sqlite3_stmt*& handle = prepared[sql];
    if (handle == nullptr) {
      check(sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &handle, nullptr), db);
    } else {
      sqlite3_reset(handle);
      sqlite3_clear_bindings(handle);
    }
    bind(handle, statement["params"]);
    int rc;
    while ((rc = sqlite3_step(handle)) == SQLITE_ROW) {
    }
    check(rc, db);
  }
  for (auto& [sql, handle] : prepared) sqlite3_finalize(handle);
  exec(db, "COMMIT");
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  sqlite3_close(db);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <statements.json> <database file> <runs>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  const Json input = Json::parse(in);
  for (int i = 0, runs = std::atoi(argv[3]); i < runs; ++i) std::printf("%.3f\n", run_once(input, argv[2]));
  return 0;
}

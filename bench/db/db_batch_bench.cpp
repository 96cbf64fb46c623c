// db_batch against its floor, side by side in the same run: the same insert
// statements straight on the SQLite C API in one transaction. Each benchmark
// reports its own time, the floor's, and the ratio between them.
//   one_batch_of_1000: one db_batch call with 1000 inserts (goal: ratio < 2)
//   1000_single_batches: 1000 db_batch calls of one insert each; each is its
//     own transaction, so it is also set against 1000 commits on the C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "db/db_batch.h"
#include "db/sql_plugin.h"

namespace {

namespace fs = std::filesystem;
using tavrun::db::SqlPlugin;
using tavrun::shell::Json;
using Clock = std::chrono::steady_clock;

// Both sides run this many rows per pass, and the printf padding in make_inserts leaves room for
// far larger counts.
constexpr int kStatements = 1000;
constexpr const char* kCreate =
    "CREATE TABLE note (id TEXT PRIMARY KEY, subject_id TEXT NOT NULL, title TEXT NOT NULL, "
    "content_json TEXT NOT NULL DEFAULT '', content_text TEXT NOT NULL DEFAULT '', sort INTEGER NOT NULL DEFAULT 0, "
    "created_at TEXT NOT NULL, updated_at TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO note (id, subject_id, title, content_json, content_text, sort, created_at, updated_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";

// One statement with its parameters in placeholder order. Each entry carries its own copy of the
// SQL text, since both the JSON call and the floor's statement map work from the text.
struct Insert {
  std::string sql = kInsert;
  Json params;
};

// The counter padded to twelve digits keeps the ids distinct: i = 7 ends in 000000000007. The ids
// are the same on each call and each pass, so the table has to be emptied before the same inserts
// run again.
std::vector<Insert> make_inserts() {
  std::vector<Insert> inserts;
  for (int i = 0; i < kStatements; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "5f0c2a9e-0000-4000-8000-%012d", i);
    const Json content = {{"type", "doc"}, {"content", {{{"type", "paragraph"}, {"text", "Noter til time " + std::to_string(i)}}}}};
    inserts.push_back({kInsert,
                       {id, "9b1d7c3e-1111-4111-8111-000000000001", "Note " + std::to_string(i), content,
                        "Noter til time " + std::to_string(i) + ": fotosyntese, celleånding og enzymer.", i,
                        "2024-05-01T08:30:00.000Z", "2024-05-01T08:30:00.000Z"}});
  }
  return inserts;
}

// Encodes the inserts from first up to, not including, first + count; the range must lie inside
// the vector, as the index is unchecked. (0, 1000) gives one call with everything, (i, 1) a call
// with a single insert.
std::string batch_args(const std::vector<Insert>& inserts, std::size_t first, std::size_t count) {
  Json stmts = Json::array();
  for (std::size_t i = first; i < first + count; ++i) stmts.push_back({{"sql", inserts[i].sql}, {"params", inserts[i].params}});
  return Json{{"db", tavrun::db::kConnectionString}, {"stmts", stmts}}.dump();
}

// A step reports success as SQLITE_DONE or SQLITE_ROW, not SQLITE_OK, so all three pass. Anything
// else aborts the run, because a ratio over failed inserts would mean nothing.
void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

// The floor: its own file beside the plugin's, opened with the same settings.
class Floor {
 public:
  explicit Floor(const fs::path& file) {
    check(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr), db_);
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA foreign_keys = ON");
    exec("PRAGMA journal_mode = WAL");
    exec(kCreate);
  }
  ~Floor() { sqlite3_close(db_); }

  void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), db_); }

  // Prepared once per distinct text within a transaction, as db_batch does;
  // each statement bound, run and reset.
  void run(const std::vector<Insert>& inserts, bool one_transaction) {
    // Without BEGIN, SQLite commits after each insert, so 1000 inserts cost 1000 commits instead
    // of one.
    if (one_transaction) exec("BEGIN");
    std::map<std::string, sqlite3_stmt*> prepared;
    for (const auto& insert : inserts) {
      // A reference into the map: a new text starts as null, and the prepare below stores its
      // handle in the map itself. With one transaction, the 1000 equal texts lead to one prepare
      // and 999 reuses.
      sqlite3_stmt*& statement = prepared[insert.sql];
      if (statement == nullptr) {
        check(sqlite3_prepare_v2(db_, insert.sql.c_str(), static_cast<int>(insert.sql.size()), &statement, nullptr), db_);
      } else {
        // A statement that has been stepped refuses new bindings until it is reset. Clearing then
        // sets the old values to NULL, so none can leak into the next row.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
      }
      bind(statement, insert.params);
      check(sqlite3_step(statement), db_);
      if (!one_transaction) {
        sqlite3_finalize(statement);
        // Null sends the next insert with this text back to the prepare branch, so each commit
        // also pays for its own prepare. It also keeps the loop below from finalizing the handle
        // twice, as finalizing null does nothing.
        statement = nullptr;
      }
    }
    for (auto& [sql, statement] : prepared) sqlite3_finalize(statement);
    if (one_transaction) exec("COMMIT");
  }

 private:
  // SQLite numbers parameters from 1. Of the eight values, the sort number goes in as an integer,
  // the content object as its JSON text, and the other six as plain text.
  static void bind(sqlite3_stmt* statement, const Json& params) {
    int index = 1;
    for (const auto& value : params) {
      if (value.is_number_integer()) {
        sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
      } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      } else {
        const std::string text = value.dump();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed here because the text
        // is gone before the statement is stepped.
        sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      }
      ++index;
    }
  }
  sqlite3* db_ = nullptr;
};

class Setup {
 public:
  // Members are initialised in the order they are declared, and the comma expressions rely on it:
  // a leftover folder is removed before the plugin gets its path, and the folder exists before the
  // floor opens its file, since SQLite creates files but not folders.
  Setup()
      : dir_(fs::temp_directory_path() / ("tavrun-db-bench-" + std::to_string(::getpid()))),
        plugin_((fs::remove_all(dir_), dir_ / "data")),
        floor_((fs::create_directories(dir_), dir_ / "floor.db")) {
    plugin_.load({{"db", tavrun::db::kConnectionString}});
    for (const char* sql : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", kCreate}) {
      plugin_.execute({{"db", tavrun::db::kConnectionString}, {"query", sql}});
    }
  }
  ~Setup() { fs::remove_all(dir_); }

  // Empties both databases, outside the timed spans; the repeated ids would otherwise break the
  // primary key on the second pass.
  void clear() {
    plugin_.execute({{"db", tavrun::db::kConnectionString}, {"query", "DELETE FROM note"}});
    floor_.exec("DELETE FROM note");
  }
  // As the command runs it: decoded from the call's text, then run.
  void batch(const std::string& raw) {
    tavrun::db::BatchArgs args;
    std::string error;
    if (!tavrun::db::decode_batch_args(raw, args, error)) {
      std::fprintf(stderr, "db_batch: %s\n", error.c_str());
      std::abort();
    }
    auto result = tavrun::db::db_batch(plugin_, args);
    if (!result.ok()) {
      std::fprintf(stderr, "db_batch: %s\n", result.value().dump().c_str());
      std::abort();
    }
  }
  Floor& floor() { return floor_; }

 private:
  fs::path dir_;
  SqlPlugin plugin_;
  Floor floor_;
};

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The totals are in seconds over all iterations. With 10 iterations, a batch total of 0.03 and a
// floor total of 0.02 give 2 ms and a ratio of 1.5.
void report(benchmark::State& state, double batch_total, const std::pair<const char*, double>& floor) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters[std::string(floor.first) + "_ms"] = floor.second / iterations * 1e3;
  state.counters[std::string("ratio_to_") + floor.first] = batch_total / floor.second;
}

void one_batch_of_1000(benchmark::State& state) {
  Setup setup;
  const auto inserts = make_inserts();
  const std::string raw = batch_args(inserts, 0, inserts.size());
  double batch_total = 0, floor_total = 0;
  for (auto _ : state) {
    setup.clear();
    auto start = Clock::now();
    setup.batch(raw);
    const double batch_time = seconds_since(start);
    start = Clock::now();
    setup.floor().run(inserts, /*one_transaction=*/true);
    floor_total += seconds_since(start);
    batch_total += batch_time;
    // Only this time counts for the benchmark, so clearing and the floor's run add to the wall
    // time but not to the result.
    state.SetIterationTime(batch_time);
  }
  report(state, batch_total, {"floor", floor_total});
}

void single_batches_1000(benchmark::State& state) {
  Setup setup;
  const auto inserts = make_inserts();
  std::vector<std::string> raws;
  // Encoded ahead of the loop, so building the JSON is not charged to db_batch.
  for (std::size_t i = 0; i < inserts.size(); ++i) raws.push_back(batch_args(inserts, i, 1));
  double batch_total = 0, floor_total = 0, commits_total = 0;
  for (auto _ : state) {
    setup.clear();
    auto start = Clock::now();
    for (const auto& raw : raws) setup.batch(raw);
    const double batch_time = seconds_since(start);
    start = Clock::now();
    setup.floor().run(inserts, /*one_transaction=*/true);
    floor_total += seconds_since(start);
    // The floor runs twice per iteration with the same ids, so its table is emptied in between,
    // off the clock.
    setup.floor().exec("DELETE FROM note");
    start = Clock::now();
    setup.floor().run(inserts, /*one_transaction=*/false);
    commits_total += seconds_since(start);
    batch_total += batch_time;
    state.SetIterationTime(batch_time);
  }
  report(state, batch_total, {"floor", floor_total});
  report(state, batch_total, {"floor_1000_commits", commits_total});
}

BENCHMARK(one_batch_of_1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(single_batches_1000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

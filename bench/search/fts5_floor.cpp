// The search benchmark's floor: loads a corpus into an in-memory FTS5 table
// with the index's four fields and runs each query with bm25 and the same
// field weights, best 30 first. Prints one JSON line of timings.
//
//   tavrun_search_fts5_floor CORPUS QUERIES ROUNDS
//
// CORPUS: one document a line, four fields separated by tabs (title, tags,
// location, body). QUERIES: one FTS5 query a line. Every query runs ROUNDS
// times; the timings are of single runs.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void execOrDie(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::cerr << "fts5_floor: " << (error ? error : "unknown error") << " in " << sql << '\n';
    std::exit(1);
  }
}

sqlite3_stmt* prepareOrDie(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    std::cerr << "fts5_floor: " << sqlite3_errmsg(db) << '\n';
    std::exit(1);
  }
  return statement;
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return parts;
    start = tab + 1;
  }
}

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  size_t at = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tavrun_search_fts5_floor CORPUS QUERIES ROUNDS\n";
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[3]));
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return 1;
  execOrDie(db, "CREATE VIRTUAL TABLE doc USING fts5(title, tags, location, body, tokenize = 'unicode61')");

  const auto buildStart = Clock::now();
  execOrDie(db, "BEGIN");
  sqlite3_stmt* insert = prepareOrDie(db, "INSERT INTO doc (title, tags, location, body) VALUES (?, ?, ?, ?)");
  std::ifstream corpus(argv[1]);
  std::string line;
  size_t documents = 0;
  while (std::getline(corpus, line)) {
    auto fields = splitTabs(line);
    fields.resize(4);
    for (int i = 0; i < 4; i++) sqlite3_bind_text(insert, i + 1, fields[i].c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      std::cerr << "fts5_floor: " << sqlite3_errmsg(db) << '\n';
      return 1;
    }
    sqlite3_reset(insert);
    documents++;
  }
  sqlite3_finalize(insert);
  execOrDie(db, "COMMIT");
  const double buildMs = millisecondsSince(buildStart);

  std::vector<std::string> queries;
  std::ifstream queryFile(argv[2]);
  while (std::getline(queryFile, line)) queries.push_back(line);

  sqlite3_stmt* search = prepareOrDie(
      db, "SELECT rowid, bm25(doc, 3.2, 2.4, 1.3, 1.0) AS rank FROM doc WHERE doc MATCH ? ORDER BY rank LIMIT 30");
  std::vector<double> timings;
  long long rows = 0;
  for (int round = 0; round < rounds; round++) {
    for (const auto& query : queries) {
      const auto start = Clock::now();
      sqlite3_bind_text(search, 1, query.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(search) == SQLITE_ROW) rows++;
      sqlite3_reset(search);
      timings.push_back(millisecondsSince(start));
    }
  }
  sqlite3_finalize(search);
  sqlite3_close(db);
  std::printf("{\"documents\":%zu,\"buildMs\":%.3f,\"p50Ms\":%.4f,\"p95Ms\":%.4f,\"rows\":%lld}\n", documents, buildMs,
              percentile(timings, 0.5), percentile(timings, 0.95), rows);
  return 0;
}

// Database files made outside the plugin, as another program (or a newer
// version of this one) would leave them, and what a test compares them by.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_data_dir.h"

namespace tavrun::db::testing {

enum class Journal { rollback, wal };

// A closed database at `file` with one table, one row and `version`.
inline void make_database(const std::filesystem::path& file, std::int64_t version, Journal journal) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql = std::string(journal == Journal::wal ? "PRAGMA journal_mode = WAL;" : "") +
                          "CREATE TABLE kept (a); INSERT INTO kept VALUES ('elevens data');" +
                          "PRAGMA user_version = " + std::to_string(version) + ";";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

inline std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the files beside `file` that start with its name
// ("tavrun.db-wal", "tavrun.db-shm", "tavrun.db-journal"), sorted.
inline std::vector<std::string> files_beside(const std::filesystem::path& file) {
  std::vector<std::string> names;
  const std::string prefix = file.filename().string();
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name != prefix && name.starts_with(prefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tavrun::db::testing

// Small databases and archives for the backup tests: a database of this
// program at a chosen schema version with notes and attachment rows, and
// zip archives built entry by entry (hostile ones included).
#pragma once

#include <sqlite3.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tavrun::testing {

inline void exec_sql(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error(text + " in " + sql);
  }
}

// A fresh database with the tables of each schema version, as the interface's migrations make them
// (columns cut to what the host reads).
inline void make_database(const std::filesystem::path& path, int version, const std::vector<std::string>& notes,
                          const std::vector<std::string>& attachments = {}) {
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::remove(path);  // always a fresh file
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  const std::vector<std::vector<std::string>> steps = {
      {"setting", "education", "school_year", "subject", "folder", "assignment", "tag", "note_tag"},
      {"assignment_link"},
      {"cue_card"},
      {"source", "assignment_source"},
      {"plan_event"},
      {"attachment_text", "term", "term_note"},
  };
  exec_sql(db, "CREATE TABLE note (id INTEGER PRIMARY KEY, title TEXT NOT NULL)");
  exec_sql(db, "CREATE TABLE attachment (id INTEGER PRIMARY KEY, storage_path TEXT NOT NULL)");
  for (int step = 0; step < version && step < static_cast<int>(steps.size()); ++step) {
    for (const auto& table : steps[static_cast<std::size_t>(step)]) exec_sql(db, "CREATE TABLE " + table + " (id)");
  }
  for (const auto& title : notes) exec_sql(db, "INSERT INTO note (title) VALUES ('" + title + "')");
  for (const auto& name : attachments) exec_sql(db, "INSERT INTO attachment (storage_path) VALUES ('" + name + "')");
  exec_sql(db, "PRAGMA user_version = " + std::to_string(version));
  sqlite3_close(db);
}

// The note titles of a database in id order, or {"<unreadable>"}.
inline std::vector<std::string> note_titles(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  std::vector<std::string> titles;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {"<unreadable>"};
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT title FROM note ORDER BY id", -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {"<unreadable>"};
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    titles.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return titles;
}

inline std::string integrity(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  std::string result = "<unopened>";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A zip archive with the given entries, deflated or stored as they are.
inline void make_zip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
                     bool stored = false) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  std::vector<std::string> kept;
  kept.reserve(entries.size());
  for (const auto& [name, content] : entries) {
    kept.push_back(content);
    zip_source_t* source = zip_source_buffer(archive, kept.back().data(), kept.back().size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  zip_close(archive);
}

inline std::string valid_manifest() {
  return R"({"app": "TAVRUN", "format": 1, "appVersion": "1.3.4", "schemaVersion": 6, "createdAt": 1})";
}

}  // namespace tavrun::testing

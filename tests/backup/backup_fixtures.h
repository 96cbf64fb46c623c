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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../shell/test_app.h"
#include "shell/channel/failure.h"

namespace tavrun::testing {

// The code's name of a failed step, "" for one that was done.
inline std::string code_of(const shell::Status& status) {
  return status.ok() ? std::string() : std::string(shell::code_name(status.failure().code));
}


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

// One entry of a hand-made archive: its bytes as stored and, where a lying
// header is the point, the uncompressed size it declares (then in ZIP64
// fields, deflated).
struct RawEntry {
  std::string name;
  std::string stored;
  std::optional<std::uint64_t> declared_size;
};

// A zip archive written byte by byte, for headers libzip would never write.
inline std::string make_raw_zip(const std::vector<RawEntry>& entries) {
  auto le = [](std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  auto crc32 = [](const std::string& data) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : data) {
      crc ^= byte;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  };
  std::string out;
  std::string central;
  for (const auto& entry : entries) {
    const bool zip64 = entry.declared_size.has_value();
    const std::uint64_t offset = out.size();
    const std::uint32_t crc = zip64 ? 0 : crc32(entry.stored);
    std::string extra;
    if (zip64) {
      le(extra, 1, 2);
      le(extra, 16, 2);
      le(extra, *entry.declared_size, 8);
      le(extra, entry.stored.size(), 8);
    }
    auto header_fields = [&](std::string& to) {
      le(to, zip64 ? 45 : 20, 2);  // version needed
      le(to, 0x0800, 2);           // names in UTF-8
      le(to, zip64 ? 8 : 0, 2);    // deflated or stored
      le(to, 0, 2);                // time
      le(to, 0x21, 2);             // 1980-01-01
      le(to, crc, 4);
      le(to, zip64 ? 0xFFFFFFFF : entry.stored.size(), 4);
      le(to, zip64 ? 0xFFFFFFFF : entry.stored.size(), 4);
      le(to, entry.name.size(), 2);
      le(to, extra.size(), 2);
    };
    le(out, 0x04034b50, 4);
    header_fields(out);
    out += entry.name + extra + entry.stored;
    le(central, 0x02014b50, 4);
    le(central, 45, 2);  // made by
    header_fields(central);
    le(central, 0, 2);  // comment
    le(central, 0, 2);  // disk
    le(central, 0, 2);  // internal attributes
    le(central, 0, 4);  // external attributes
    le(central, offset, 4);
    central += entry.name + extra;
  }
  const std::uint64_t central_at = out.size();
  out += central;
  le(out, 0x06054b50, 4);
  le(out, 0, 2);
  le(out, 0, 2);
  le(out, entries.size(), 2);
  le(out, entries.size(), 2);
  le(out, central.size(), 4);
  le(out, central_at, 4);
  le(out, 0, 2);
  return out;
}

inline std::string valid_manifest() {
  return R"({"app": "TAVRUN", "format": 1, "appVersion": "1.3.4", "schemaVersion": 6, "createdAt": 1})";
}

}  // namespace tavrun::testing

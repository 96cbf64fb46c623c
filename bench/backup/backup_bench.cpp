// Snapshot and full backup on a large data folder, each beside its floor
// measured in the same run:
//   - snapshot of the database beside `sqlite3 <db> "VACUUM INTO ..."` on the
//     same file (goal: at most 1.2 times the floor);
//   - full backup export with the attachments (photos, PDFs and Office files,
//     compressed already, as a student's are) beside `zip -0` of the same
//     files (goal: at most 1.5 times) and beside reading every input byte and
//     writing it once to one file; and the host's peak memory growth during
//     the export (goal: at most 64 MB above idle).
// Sizes: TAVRUN_BENCH_DB_MB (200) and TAVRUN_BENCH_ATTACHMENTS_MB (1024).
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "backup/archive_export.h"
#include "backup/snapshots.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

long env_or(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value ? std::atol(value) : fallback;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// "VmRSS" or "VmHWM" of this process, in kB.
long status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size() + 1);
  }
  return -1;
}

void make_database(const fs::path& path, long megabytes) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  const std::string rows = std::to_string(megabytes * 1024);  // about 1 kB each
  const std::string sql =
      "PRAGMA journal_mode = WAL;"
      "CREATE TABLE note (id INTEGER PRIMARY KEY, title TEXT NOT NULL, body BLOB);"
      "CREATE TABLE attachment (id INTEGER PRIMARY KEY, storage_path TEXT NOT NULL);"
      "CREATE INDEX note_title ON note (title);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + rows + ") "
      "INSERT INTO note (title, body) SELECT 'note ' || i, randomblob(900) FROM n;"
      "PRAGMA user_version = 6;";
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "cannot build the database: %s\n", error);
    std::exit(1);
  }
  sqlite3_close(db);
}

// Random bytes stand in for the compressed content of photos, PDFs and
// Office files; the names carry their extensions.
void make_attachments(const fs::path& folder, long megabytes) {
  fs::create_directories(folder);
  std::mt19937_64 random(42);
  std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
  const long files = std::max(1L, megabytes / 16);
  const char* extensions[] = {".jpg", ".pdf", ".docx", ".png", ".heic", ".xlsx"};
  for (long f = 0; f < files; ++f) {
    std::ofstream out(folder / ("file-" + std::to_string(f) + extensions[f % std::size(extensions)]),
                      std::ios::binary);
    for (long mb = 0; mb < megabytes / files; ++mb) {
      for (auto& word : block) word = random();
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
    }
  }
}

// Every input byte read once and written once into one flushed file.
void copy_all_into_one(const std::vector<fs::path>& inputs, const fs::path& out) {
  const int to = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char> buffer(1 << 20);
  for (const auto& input : inputs) {
    const int from = ::open(input.c_str(), O_RDONLY);
    for (ssize_t n; (n = ::read(from, buffer.data(), buffer.size())) > 0;) {
      if (::write(to, buffer.data(), static_cast<std::size_t>(n)) != n) std::exit(1);
    }
    ::close(from);
  }
  ::fsync(to);
  ::close(to);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const long db_mb = env_or("TAVRUN_BENCH_DB_MB", 200);
  const long attachments_mb = env_or("TAVRUN_BENCH_ATTACHMENTS_MB", 1024);
  std::string pattern = (fs::temp_directory_path() / "tavrun-backup-bench-XXXXXX").string();
  const fs::path root = ::mkdtemp(pattern.data());
  const tavrun::backup::AppPaths paths{root / "tavrun.db", root};
  std::printf("building a %ld MB database and %ld MB of attachments in %s\n", db_mb, attachments_mb, root.c_str());
  make_database(paths.db_path, db_mb);
  std::printf("database: %.0f MB\n", static_cast<double>(fs::file_size(paths.db_path)) / 1e6);

  // Snapshot against the command-line VACUUM INTO, interleaved, median of three.
  std::vector<double> ours, floor;
  for (int round = 0; round < 3; ++round) {
    const fs::path cli_target = root / "cli-copy.db";
    fs::remove(cli_target);
    const std::string command = "sqlite3 '" + paths.db_path.string() + "' \"VACUUM INTO '" + cli_target.string() + "'\"";
    auto start = Clock::now();
    if (std::system(command.c_str()) != 0) return 1;
    floor.push_back(seconds_since(start));
    fs::remove(cli_target);

    start = Clock::now();
    auto made = tavrun::backup::create_snapshot(paths, "manual", 1000 + round);
    ours.push_back(seconds_since(start));
    if (!made.ok()) {
      std::fprintf(stderr, "snapshot failed: %s\n", made.failure().detail.c_str());
      return 1;
    }
  }
  std::printf("snapshot: %.2f s   floor (sqlite3 VACUUM INTO): %.2f s   ratio %.2f (goal <= 1.2)\n", median(ours),
              median(floor), median(ours) / median(floor));
  fs::remove_all(root / "backups");

  make_attachments(root / "attachments", attachments_mb);
  std::vector<fs::path> inputs{paths.db_path};
  for (const auto& item : fs::directory_iterator(root / "attachments")) inputs.push_back(item.path());

  auto start = Clock::now();
  copy_all_into_one(inputs, root / "floor.bin");
  const double copy_floor = seconds_since(start);
  fs::remove(root / "floor.bin");

  // The same files stored by zip, the archive flushed as ours is.
  const fs::path stored_zip = root / "stored.zip";
  const std::string zip_command = "cd '" + root.string() + "' && zip -0 -q -r '" + stored_zip.string() +
                                  "' tavrun.db attachments && sync '" + stored_zip.string() + "'";
  start = Clock::now();
  if (std::system(zip_command.c_str()) != 0) {
    std::fprintf(stderr, "zip -0 failed (Debian's zip is in scripts/setup.sh)\n");
    return 1;
  }
  const double zip_floor = seconds_since(start);
  fs::remove(stored_zip);

  const long idle_kb = status_kb("VmRSS");
  // Resets the peak to the present size, so the peak below is the export's.
  std::ofstream("/proc/self/clear_refs") << "5";
  start = Clock::now();
  const auto exported = tavrun::backup::export_backup(paths, root / "out.tavrun", "1.3.4", 1);
  const double export_seconds = seconds_since(start);
  const long peak_kb = status_kb("VmHWM");
  if (!exported.ok()) {
    std::fprintf(stderr, "export failed: %s\n", exported.failure().detail.c_str());
    return 1;
  }
  std::printf("export: %.2f s   floor (zip -0 of the same files): %.2f s   ratio %.2f (goal <= 1.5)\n",
              export_seconds, zip_floor, export_seconds / zip_floor);
  std::printf("export: %.2f s   floor (read and write every byte once): %.2f s   ratio %.2f\n", export_seconds,
              copy_floor, export_seconds / copy_floor);
  std::printf("export peak memory growth: %.1f MB above idle (%.1f MB)   goal <= 64 MB\n",
              static_cast<double>(peak_kb - idle_kb) / 1024.0, static_cast<double>(idle_kb) / 1024.0);
  fs::remove_all(root);
  return 0;
}

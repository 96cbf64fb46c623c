// A restore never replaces the live data while the program runs: it is
// staged in data folder / restore-pending, checked, flushed and marked
// complete with READY; start-up maintenance swaps it in at the next start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "backup/app_paths.h"

namespace tavrun::backup {

inline constexpr const char* kReadyMarker = "READY";
inline constexpr const char* kInvalidName = "Ugyldigt navn";
inline constexpr const char* kSnapshotGone = "Sikkerhedskopien findes ikke længere.";
inline constexpr const char* kNotABackupFile = "Filen er ikke en gyldig backupfil.";
inline constexpr const char* kManifestUnreadable = "Backupfilens indholdsfortegnelse kan ikke læses.";
inline constexpr const char* kForeignBackup =
    "Filen er ikke en TAVRUN-backup, eller den er lavet med en nyere version.";
inline constexpr const char* kNoDatabaseInBackup = "Backupfilen indeholder ingen database.";
inline constexpr const char* kBackupTooLarge = "Der er ikke plads nok på disken til at gendanne backuppen.";

// Limits on an archive from outside, far above what an export writes.
inline constexpr std::uint64_t kMaxManifestBytes = 64 * 1024;
inline constexpr std::uint64_t kMaxArchiveEntries = 100'000;

// data folder / restore-pending, emptied, with its attachments folder.
std::variant<std::filesystem::path, std::string> prepare_restore_dir(const std::filesystem::path& data_dir);

// Flushes the staged files and their folders, then writes READY (flushed).
std::optional<std::string> write_ready_marker(const std::filesystem::path& staging, const std::string& kind);

// Both stage a database without the triggers and views our schema does not
// have (drop_foreign_schema_objects); the snapshot itself stays as it was.

// Stages the snapshot `name` of data folder / backups. nullopt: staged with
// READY, the caller restarts. Else the Danish or system text; an unfinished
// staging is removed.
std::optional<std::string> stage_snapshot_restore(const AppPaths& paths, const std::string& name,
                                                  std::int64_t max_schema);

// Stages a full backup archive at `src`, extracting only tavrun.db and
// attachments/<plain file name> (never a folder of ours such as the trash),
// counted against the sizes the archive declares; a sum of sizes beyond any
// disk is refused with kBackupTooLarge.
// nullopt: staged with READY. Else the text; nothing stays staged.
std::optional<std::string> stage_archive_restore(const AppPaths& paths, const std::filesystem::path& src,
                                                 std::int64_t max_schema);

}  // namespace tavrun::backup

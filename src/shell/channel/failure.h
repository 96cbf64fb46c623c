// How a command fails on the command channel: a code from one list, which
// the interface turns into the Danish sentence a student reads, and a detail
// for the log (the system's, SQLite's or a library's own English text, a path).
// The page never sees the detail on screen, so no pattern on English text
// decides what a student reads.
//
// To add a failure: one enumerator, one line in kFailureCodeNames, the same
// name in FAILURE_CODES of ui/shell/ipc/failureCodes.ts, and its sentence in
// errorText; a test compares the two lists and the type check the sentences.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tavrun::shell {

// Must match FAILURE_CODES in ui/shell/ipc/failureCodes.ts.
enum class FailureCode {
  // The update commands'; other programs read these names, keep them.
  unavailable,
  network,
  not_found,
  signature,
  disk,
  location,
  failed,

  // The system's errno values, by kind (errno_kind).
  disk_full,
  not_allowed,
  missing,
  exists,
  busy,
  resources,
  bad_name,
  other_drive,
  drive_unreachable,
  unsupported,
  io,
  system,

  // SQLite's result codes, by kind (db/connection.h: sql_failure).
  db_not_null,
  db_unique,
  db_foreign_key,
  db_check,
  db_constraint,
  db_corrupt,
  db_not_a_database,
  db_busy,
  db_read_only,
  db_full,
  db_io,
  db_cannot_open,
  db_too_big,
  db_not_loaded,
  db_error,

  // The command channel itself.
  bad_request,    // a message or its arguments are not what the command takes
  refused,        // the capability check or the channel refused the message
  unknown_command,
  too_large,      // the body is over the channel's limit
  no_answer,      // the command ended without answering
  unreachable,    // the page's request never reached the host (the bridge says so)
  internal,       // a fault of the host's own

  // Archives and backups.
  archive_damaged,
  snapshot_gone,
  not_a_backup,
  backup_unreadable,
  backup_not_ours,
  backup_no_database,
  backup_too_large,
  backup_damaged,
  backup_too_new,
  not_a_database,
  not_our_database,
  staged_damaged,     // a staged restore whose database is damaged
  staged_unreadable,  // a staged restore whose files cannot be read
  staged_unusable,    // a staged restore whose files cannot take their place

  // Files and dialogs.
  not_chosen,      // a path the dialog did not answer
  cannot_save_here,
  window_not_ready,
  no_program,
  launch_failed,
  not_a_file,            // a chosen path that is a folder or a device, not a plain file
  attachment_too_large,  // a file over the attachment store's limit
};

// The wire name of each code, in the enum's order.
inline constexpr auto kFailureCodeNames = std::to_array<std::pair<FailureCode, std::string_view>>({
    {FailureCode::unavailable, "unavailable"},
    {FailureCode::network, "network"},
    {FailureCode::not_found, "not-found"},
    {FailureCode::signature, "signature"},
    {FailureCode::disk, "disk"},
    {FailureCode::location, "location"},
    {FailureCode::failed, "failed"},
    {FailureCode::disk_full, "disk-full"},
    {FailureCode::not_allowed, "not-allowed"},
    {FailureCode::missing, "missing"},
    {FailureCode::exists, "exists"},
    {FailureCode::busy, "busy"},
    {FailureCode::resources, "resources"},
    {FailureCode::bad_name, "bad-name"},
    {FailureCode::other_drive, "other-drive"},
    {FailureCode::drive_unreachable, "drive-unreachable"},
    {FailureCode::unsupported, "unsupported"},
    {FailureCode::io, "io"},
    {FailureCode::system, "system"},
    {FailureCode::db_not_null, "db-not-null"},
    {FailureCode::db_unique, "db-unique"},
    {FailureCode::db_foreign_key, "db-foreign-key"},
    {FailureCode::db_check, "db-check"},
    {FailureCode::db_constraint, "db-constraint"},
    {FailureCode::db_corrupt, "db-corrupt"},
    {FailureCode::db_not_a_database, "db-not-a-database"},
    {FailureCode::db_busy, "db-busy"},
    {FailureCode::db_read_only, "db-read-only"},
    {FailureCode::db_full, "db-full"},
    {FailureCode::db_io, "db-io"},
    {FailureCode::db_cannot_open, "db-cannot-open"},
    {FailureCode::db_too_big, "db-too-big"},
    {FailureCode::db_not_loaded, "db-not-loaded"},
    {FailureCode::db_error, "db-error"},
    {FailureCode::bad_request, "bad-request"},
    {FailureCode::refused, "refused"},
    {FailureCode::unknown_command, "unknown-command"},
    {FailureCode::too_large, "too-large"},
    {FailureCode::no_answer, "no-answer"},
    {FailureCode::unreachable, "unreachable"},
    {FailureCode::internal, "internal"},
    {FailureCode::archive_damaged, "archive-damaged"},
    {FailureCode::snapshot_gone, "snapshot-gone"},
    {FailureCode::not_a_backup, "not-a-backup"},
    {FailureCode::backup_unreadable, "backup-unreadable"},
    {FailureCode::backup_not_ours, "backup-not-ours"},
    {FailureCode::backup_no_database, "backup-no-database"},
    {FailureCode::backup_too_large, "backup-too-large"},
    {FailureCode::backup_damaged, "backup-damaged"},
    {FailureCode::backup_too_new, "backup-too-new"},
    {FailureCode::not_a_database, "not-a-database"},
    {FailureCode::not_our_database, "not-our-database"},
    {FailureCode::staged_damaged, "staged-damaged"},
    {FailureCode::staged_unreadable, "staged-unreadable"},
    {FailureCode::staged_unusable, "staged-unusable"},
    {FailureCode::not_chosen, "not-chosen"},
    {FailureCode::cannot_save_here, "cannot-save-here"},
    {FailureCode::window_not_ready, "window-not-ready"},
    {FailureCode::no_program, "no-program"},
    {FailureCode::launch_failed, "launch-failed"},
    {FailureCode::not_a_file, "not-a-file"},
    {FailureCode::attachment_too_large, "attachment-too-large"},
});

// The table names every code once, in order.
static_assert(kFailureCodeNames.back().first == FailureCode::attachment_too_large);
static_assert(static_cast<std::size_t>(FailureCode::attachment_too_large) + 1 == kFailureCodeNames.size());

std::string_view code_name(FailureCode code);

struct Failure {
  FailureCode code;
  std::string detail;
};

// The failure of a system call that set `errnum`: its kind, and `context`
// (what was being done, to which path) with the system's own text.
Failure system_failure(int errnum, std::string_view context);

// The kind of an errno value; `system` for a value the list does not know.
FailureCode errno_kind(int errnum);
// True when the list names `errnum` (the test holds the list to <errno.h>).
bool errno_listed(int errnum);

// What a step that answers no value ends in: done, or its failure.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: a failure is a status
  static Status done() { return {}; }

  bool ok() const { return !failure_; }
  const Failure& failure() const { return *failure_; }

 private:
  std::optional<Failure> failure_;
};

// A value, or the failure that stood in its way.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  const T& value() const { return std::get<0>(state_); }
  T& value() { return std::get<0>(state_); }
  const Failure& failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

}  // namespace tavrun::shell

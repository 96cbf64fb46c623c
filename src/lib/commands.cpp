/*
 * Builds the table that gives each command name its argument types, the place it runs and its
 * handler. Small factory functions return one CommandSpec or a vector of them, and invoke_handler
 * at the end passes the specs to add_or_die. Handlers that need a long-lived object keep a
 * reference to it; when called, they read their arguments from the CommandContext, call the
 * function that does the work and answer with a CommandResult. Those that work in the data folder
 * get its location through with_app_paths at call time.
 */
#include "lib/commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "db/db_batch.h"
#include "backup/file_names.h"
#include "lib/attachment_files.h"
#include "lib/attachment_trash.h"
#include "lib/backup_commands.h"
#include "lib/chosen_folder_files.h"
#include "lib/command_names.h"
#include "lib/exit_handshake.h"
#include "lib/fatal.h"
#include "lib/update_commands.h"
#include "lib/with_app_paths.h"
#include "backup/snapshots.h"

namespace tavrun::lib {

namespace {

using shell::ArgType;
using shell::CommandContext;
using shell::CommandResult;
using shell::CommandSpec;
using shell::Runs;

void add_or_die(shell::CommandTable& table, CommandSpec spec) {
  // Copied before the spec is moved into the table: the message for a duplicate is put together
  // after the move, when `spec.name` can no longer be relied on.
  const std::string name = spec.name;
  // Checked before the table sees the spec, so a misspelt name stops the start-up instead of
  // becoming a command that the page's list lacks.
  if (std::find(kCommandNames.begin(), kCommandNames.end(), name) == kCommandNames.end()) {
    die(build_failed(name + " is not an application command"));
  }
  if (!table.add(std::move(spec))) die(build_failed("command registered twice: " + name));
}

CommandSpec update_available(std::string_view pubkey) {
  // Worked out once, while the table is built. The handler keeps only the bool, so the key's
  // characters need not outlive this call; a key that trims to nothing makes the command answer
  // false.
  const bool available = !updates::trimmed_pubkey(pubkey).empty();
  return {.name = "update_available",
          .handler = [available](const CommandContext&) { return CommandResult::success(available); }};
}

CommandSpec backup_list() {
  return {.name = "backup_list", .handler = [](const CommandContext& context) {
            return with_app_paths(context, [](const backup::AppPaths& paths) {
              // Starts as an empty array and not as a default value, so a data folder without
              // backups answers `[]` and not null.
              shell::Json list = shell::Json::array();
              for (const auto& entry : backup::list_backups(paths.data_dir)) list.push_back(to_json(entry));
              return CommandResult::success(std::move(list));
            });
          }};
}

CommandSpec attachment_trash() {
  return {.name = "attachment_trash",
          .args = {{"name", ArgType::string}},
          .handler = [](const CommandContext& context) {
            return with_app_paths(context, [&context](const backup::AppPaths& paths) {
              // The time is read here and passed in as a value. A failure goes back to the page as
              // trash_attachment gave it, and success carries no value.
              if (auto trashed = trash_attachment(paths.data_dir, context.string("name"), backup::unix_now());
                  !trashed.ok()) {
                return CommandResult::failure(trashed.failure());
              }
              return CommandResult::success();
            });
          }};
}

// A file the student picked in the open dialog, copied into the store by
// the host: its bytes never cross the web view. The page names the stored
// file (the store's naming rule lives there) and makes the row.
CommandSpec attachment_import(const shell::ChosenPaths& chosen) {
  // `chosen` is captured by reference through a reference parameter, so the stored handler refers
  // to the caller's ChosenPaths itself and stays valid after this function returns, for as long as
  // that object lives. The same holds for the other factories that take a reference.
  return {.name = "attachment_import",
          .runs = Runs::task,
          .args = {{"path", ArgType::string}, {"name", ArgType::string}},
          .handler = [&chosen](const CommandContext& context) {
            return with_app_paths(context, [&](const backup::AppPaths& paths) {
              auto imported = import_chosen_file(paths.data_dir, chosen, context.string("path"), context.string("name"));
              if (!imported.ok()) return CommandResult::failure(imported.failure());
              const ImportedFile& file = imported.value();
              // The answer leaves out the stored name, because the page sent it and already has
              // it.
              return CommandResult::success(shell::Json{{"size", file.size}, {"mime", file.mime}});
            });
          }};
}

// The folder import's view of a folder the student chose in the folder
// dialog: its files and links, and pieces of a file below it or of a file
// the open dialog answered, so that a big zip never has to be sent whole.
CommandSpec import_folder_list(const shell::ChosenPaths& chosen) {
  return {.name = "import_folder_list",
          .runs = Runs::task,
          .args = {{"folder", ArgType::string}},
          .handler = [&chosen](const CommandContext& context) {
            return with_app_paths(context, [&](const backup::AppPaths& paths) {
              auto listed = list_chosen_folder(paths.data_dir, chosen, context.string("folder"));
              if (!listed.ok()) return CommandResult::failure(listed.failure());
              // The listing is moved into the answer, so a folder with many entries is not copied
              // a second time.
              return CommandResult::success(std::move(listed.value()));
            });
          }};
}

CommandSpec import_read(const shell::ChosenPaths& chosen) {
  return {.name = "import_read",
          .runs = Runs::task,
          .args = {{"path", ArgType::string}, {"offset", ArgType::integer}, {"length", ArgType::integer}},
          .handler = [&chosen](const CommandContext& context) {
            return with_app_paths(context, [&](const backup::AppPaths& paths) {
              const auto offset = context.integer("offset");
              const auto length = context.integer("length");
              // Must come before the casts below: an offset of -1 would turn into
              // 18446744073709551615 as an unsigned number and look like a position far past the
              // end. Zero passes for both values and is left to read_chosen_piece.
              if (offset < 0 || length < 0) return CommandResult::failure(shell::FailureCode::bad_request, "a negative piece");
              auto piece = read_chosen_piece(paths.data_dir, chosen, context.string("path"), static_cast<std::uint64_t>(offset),
                                             static_cast<std::uint64_t>(length));
              if (!piece.ok()) return CommandResult::failure(piece.failure());
              // Wrapped as a binary value, so the bytes are not spelled out as a JSON array of
              // numbers.
              return CommandResult::success(shell::Json::binary(std::move(piece.value())));
            });
          }};
}

// Decoder and handler are tied by type: the decoder stores a db::BatchArgs in the std::any, and
// the handler must ask for that same type to get it back. A body that does not decode becomes a
// `bad_request` with the decoder's own message.
CommandSpec db_batch(db::SqlPlugin& sql) {
  return {.name = "db_batch",
          .runs = Runs::task,
          // Its own decoder: a repeated key inside a statement is an error that
          // a parsed object no longer shows. It runs once, on the worker.
          .decode = [](std::string_view body, std::any& decoded) -> shell::Status {
            db::BatchArgs args;
            std::string error;
            if (!db::decode_batch_args(body, args, error)) return shell::Failure{shell::FailureCode::bad_request, error};
            decoded = std::move(args);
            return shell::Status::done();
          },
          .handler = [&sql](const CommandContext& context) {
            return db::db_batch(sql, context.decoded<db::BatchArgs>());
          }};
}

// A saved file arrives in pieces, each a raw body appended where save_begin
// opened it. These run as tasks: save_begin's worker waits while the dialog
// is open on the main thread, the others write to the disk.
std::vector<CommandSpec> save_commands(files::SaveDialog& dialog, files::OpenSaves& saves) {
  // The four handlers share one OpenSaves, which is how a later call finds the save that
  // save_begin opened. Begin and part take a raw body and so pass on the whole request; end and
  // abort take the save's number as a checked integer argument.
  std::vector<CommandSpec> specs;
  specs.push_back({.name = "save_begin",
                   .runs = Runs::task,
                   .body = shell::Body::raw,
                   .handler = [&dialog, &saves](const CommandContext& context) {
                     return files::save_begin(context.request(), dialog, saves);
                   }});
  specs.push_back({.name = "save_part",
                   .runs = Runs::task,
                   .body = shell::Body::raw,
                   .handler = [&saves](const CommandContext& context) { return files::save_part(context.request(), saves); }});
  specs.push_back({.name = "save_end",
                   .runs = Runs::task,
                   .args = {{"save", ArgType::integer}},
                   .handler = [&saves](const CommandContext& context) {
                     return files::save_end(context.integer("save"), saves);
                   }});
  specs.push_back({.name = "save_abort",
                   .runs = Runs::task,
                   .args = {{"save", ArgType::integer}},
                   .handler = [&saves](const CommandContext& context) {
                     return files::save_abort(context.integer("save"), saves);
                   }});
  return specs;
}

}  // namespace

// Each null pointer in `deps` leaves out the commands that depend on it. With all of them null the
// table still holds five: attachment_trash, backup_list, update_available, closeguard_ready and
// exit_app.
shell::CommandTable invoke_handler(const CommandDeps& deps) {
  shell::CommandTable table;
  if (deps.sql) add_or_die(table, db_batch(*deps.sql));
  if (deps.save_dialog && deps.open_saves) {
    // The loop keeps the returned vector alive until it ends, so its specs can be moved out one by
    // one.
    for (auto& spec : save_commands(*deps.save_dialog, *deps.open_saves)) add_or_die(table, std::move(spec));
  }
  add_or_die(table, attachment_trash());
  add_or_die(table, backup_list());
  // Without the dialogs' answers there is nothing to check a path against, so the commands that
  // take one are left out together. backup_list stays outside this block because it reads only the
  // data folder.
  if (deps.chosen_paths) {
    add_or_die(table, attachment_import(*deps.chosen_paths));
    add_or_die(table, import_folder_list(*deps.chosen_paths));
    add_or_die(table, import_read(*deps.chosen_paths));
    for (auto& spec : backup_commands(*deps.chosen_paths)) add_or_die(table, std::move(spec));
  }
  // Registered even when `deps.updater` is null, so the page can always ask whether updates exist
  // for this build before it calls the commands below.
  add_or_die(table, update_available(deps.updater_pubkey));
  if (deps.updater) {
    for (auto& spec : update_commands(*deps.updater)) add_or_die(table, std::move(spec));
  }
  add_or_die(table, closeguard_ready_command());
  add_or_die(table, exit_app_command());
  return table;
}

}  // namespace tavrun::lib

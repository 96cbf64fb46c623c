/*
 * Turns the page's save requests into calls on SaveDialog and OpenSaves, and their outcomes into
 * command answers. save_begin settles name, type and location and answers the id that the later
 * calls pass back; the state between calls lives in OpenSaves, none of it here. Ids arrive as
 * header text for save_part and as signed integers for save_end and save_abort, so both forms are
 * checked before use.
 */
#include "files/save_file.h"

#include <charconv>

#include "files/save_request.h"
#include "shell/channel/ascii_text.h"

namespace tavrun::files {

namespace {

using shell::CommandResult;
using shell::FailureCode;

bool is_raw_body(const shell::Request& request) {
  const auto type = request.header("content-type");
  return type && type->starts_with("application/octet-stream");
}

// The whole text must be one decimal number: "12a" stops before the "a", so end falls short and it
// is refused, as are a sign and a value past 64 bits.
std::optional<std::uint64_t> save_id(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  std::uint64_t id = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), id);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return id;
}

// An id the host never gives (the open saves answer for ids it gave).
CommandResult no_save_named() { return CommandResult::failure(FailureCode::bad_request, "no save named"); }

}  // namespace

CommandResult save_begin(const shell::Request& request, SaveDialog& dialog, OpenSaves& saves) {
  const auto name = decoded_header(request.header("x-name"));
  const std::string file_name = name ? cleaned_file_name(*name) : std::string();
  if (file_name.empty()) return CommandResult::failure(FailureCode::bad_request, "no file name");
  const auto extension_text = decoded_header(request.header("x-ext"));
  if (!extension_text || extension_text->empty()) return CommandResult::failure(FailureCode::bad_request, "no file type");
  const std::string extension = shell::ascii_lower(*extension_text);
  auto label = decoded_header(request.header("x-label"));
  // A label that is absent, empty or badly encoded is no failure; the extension stands in, so the
  // dialog's filter still has a name.
  if (!label || label->empty()) label = extension;
  if (!is_saveable_extension(extension)) {
    return CommandResult::failure(FailureCode::cannot_save_here, "not a type we save: " + extension);
  }

  // The dialog stays open as long as the student likes; the page may be gone
  // by the answer.
  const std::uint64_t page = saves.page();
  SaveQuestion question{.title = "Gem som", .default_path = file_name, .filter_name = *label, .extension = extension};
  std::filesystem::path target;
  for (;;) {
    const SaveAnswer answer = dialog.ask(question);
    if (answer.outcome == SaveAnswer::Outcome::failed) return CommandResult::failure(FailureCode::window_not_ready, answer.text);
    if (answer.outcome == SaveAnswer::Outcome::cancelled) return CommandResult::success(nullptr);
    const std::filesystem::path chosen(answer.text);
    if (!chosen.is_absolute()) return CommandResult::failure(FailureCode::cannot_save_here, "not a full path: " + answer.text);
    target = with_extension(chosen, extension);
    // The dialog confirmed overwriting the name it showed, not the one the
    // extension made of it: an existing file under that name is asked about.
    std::error_code error;
    // For "pdf" the answer /home/a/essay becomes /home/a/essay.pdf; if that exists, the dialog
    // opens again on it, and accepting it makes target equal chosen, which ends the loop.
    // symlink_status makes a dangling link count as existing.
    if (target == chosen || !std::filesystem::exists(std::filesystem::symlink_status(target, error))) break;
    question.default_path = target.string();
  }
  auto opened = saves.begin(target, page);
  if (!opened.ok()) return CommandResult::failure(opened.failure());
  return CommandResult::success(opened.value());
}

CommandResult save_part(const shell::Request& request, OpenSaves& saves) {
  if (!is_raw_body(request)) return CommandResult::failure(FailureCode::bad_request, "the body is not the file's bytes");
  const auto id = save_id(request.header(kSaveIdHeader));
  if (!id) return no_save_named();
  if (auto written = saves.append(*id, request.body); !written.ok()) return CommandResult::failure(written.failure());
  return CommandResult::success(nullptr);
}

CommandResult save_end(std::int64_t id, OpenSaves& saves) {
  // Checked before the cast, which would turn -1 into the largest 64-bit id.
  if (id < 0) return no_save_named();
  auto ended = saves.end(static_cast<std::uint64_t>(id));
  if (!ended.ok()) return CommandResult::failure(ended.failure());
  return CommandResult::success(path_text(ended.value()));
}

CommandResult save_abort(std::int64_t id, OpenSaves& saves) {
  // A negative id is skipped rather than refused, so the answer stays the same.
  if (id >= 0) saves.abort(static_cast<std::uint64_t>(id));
  return CommandResult::success(nullptr);
}

}  // namespace tavrun::files

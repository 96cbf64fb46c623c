// Saving a file the page made, in pieces so that no request carries all of
// it: save_begin asks the student where it goes in the save dialog and opens
// it there, save_part writes the next piece (a raw body), save_end puts the
// file in place, save_abort drops it. The dialog is GTK and lives in the
// shell; this layer only asks it through SaveDialog, so tests answer with a stub.
#pragma once

#include <cstdint>
#include <string>

#include "files/open_saves.h"
#include "shell/channel/command.h"
#include "shell/channel/request.h"

namespace tavrun::files {

struct SaveQuestion {
  std::string title;          // "Gem som"
  std::string default_path;   // a bare name, or an absolute path to ask again
  std::string filter_name;
  std::string extension;
};

struct SaveAnswer {
  enum class Outcome { chosen, cancelled, failed };
  Outcome outcome = Outcome::cancelled;
  std::string text;  // the chosen path, or the reason it failed
};

class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  // Shows the dialog and blocks until the student answers. Called from a
  // worker thread, never the main one.
  virtual SaveAnswer ask(const SaveQuestion& question) = 0;
};

// The header save_part names its save by.
inline constexpr std::string_view kSaveIdHeader = "x-save";

// Asks where the file named by the x-name, x-ext and x-label headers goes and
// opens it there: answers the save's id, null when cancelled, or the failure:
// `bad-request` for a request without its name or type, `cannot-save-here`,
// `window-not-ready`, `resources` when too many saves are open, or the
// system's; nothing is opened for a page gone while the dialog was open.
// Nothing is written before a location is chosen.
shell::CommandResult save_begin(const shell::Request& request, SaveDialog& dialog, OpenSaves& saves);

// Writes the raw body after the earlier pieces of the save in kSaveIdHeader:
// answers null, `bad-request` for a save that is not open or a body that is
// not bytes, or the system's failure, which ends the save.
shell::CommandResult save_part(const shell::Request& request, OpenSaves& saves);

// Puts the save in place: answers the written path, or the failure; a failed
// save leaves any file it was replacing whole. The id is closed either way.
shell::CommandResult save_end(std::int64_t id, OpenSaves& saves);

// Drops the save; the file it would have replaced stays as it was. Answers
// null, also for an id that is not open (the page aborts after any failure).
shell::CommandResult save_abort(std::int64_t id, OpenSaves& saves);

}  // namespace tavrun::files

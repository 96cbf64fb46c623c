// The save_file command: the page hands over a finished file as a raw body,
// the student picks where it goes in the save dialog, and the host writes it.
// The dialog is GTK and lives in the shell; this layer only asks it through
// SaveDialog, so tests answer with a stub.
#pragma once

#include <string>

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

// Runs one save request: answers the written path, null when cancelled, or
// the failure: `bad-request` for a request without the file, its name or its
// type, `cannot-save-here`, `window-not-ready`, or the system's. Nothing is written before a location is chosen; a failed
// write leaves any file it was replacing whole.
shell::CommandResult save_file(const shell::Request& request, SaveDialog& dialog);

}  // namespace tavrun::files

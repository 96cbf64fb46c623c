// The saves the page has begun and not yet ended: each a file being written
// in pieces beside the place the student chose, known to the page by an id.
// Pieces are written as they arrive; nothing replaces the chosen file before
// the save ends. Commands on several workers may reach it at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "shell/channel/failure.h"
#include "shell/plugins/replace_file.h"

namespace tavrun::files {

class OpenSaves {
 public:
  // More open at once is a page that lost count, not a student saving.
  static constexpr std::size_t kMaxOpen = 8;

  OpenSaves() = default;
  OpenSaves(const OpenSaves&) = delete;
  OpenSaves& operator=(const OpenSaves&) = delete;
  ~OpenSaves() { abandon_all(); }

  // The page whose saves are open now; abandon_all moves on to the next.
  std::uint64_t page() const;
  // Opens a save that will replace `target` for `page`, as page() said it
  // before the dialog; answers its id, `bad-request` when that page has gone
  // since (nobody would end the save), `resources` when kMaxOpen are open,
  // or the system's failure.
  shell::Result<std::uint64_t> begin(const std::filesystem::path& target, std::uint64_t page);
  // Writes `bytes` after the save's earlier pieces. `bad-request` for an id
  // that is not open; a failed write ends the save, its temporary removed.
  shell::Status append(std::uint64_t id, std::string_view bytes);
  // Puts the save in place and answers its path; the id is closed either way.
  shell::Result<std::filesystem::path> end(std::uint64_t id);
  // Drops the save, leaving the target as it was; nothing for an id not open.
  void abort(std::uint64_t id);
  // Drops every open save: the page that began them is gone.
  void abandon_all();

 private:
  struct Save {
    explicit Save(shell::ReplacingFile opened) : file(std::move(opened)) {}
    std::mutex writing;  // one piece at a time, and none while it ends
    shell::ReplacingFile file;
  };
  std::shared_ptr<Save> find(std::uint64_t id) const;
  std::shared_ptr<Save> take(std::uint64_t id);

  mutable std::mutex lock_;
  std::uint64_t page_ = 0;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, std::shared_ptr<Save>> open_;
};

}  // namespace tavrun::files

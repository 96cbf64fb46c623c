/*
 * Keeps the table of open saves and carries each from begin through its appended pieces to end or
 * abort. lock_ guards the table and the page number, while each save has its own mutex for file
 * work. The two are never held together, so a slow write does not block other saves.
 */
#include "files/open_saves.h"

#include <string>

namespace tavrun::files {

namespace {

shell::Failure not_open(std::uint64_t id) {
  return {shell::FailureCode::bad_request, "no save is open as " + std::to_string(id)};
}

}  // namespace

std::uint64_t OpenSaves::page() const {
  std::lock_guard guard(lock_);
  return page_;
}

shell::Result<std::uint64_t> OpenSaves::begin(const std::filesystem::path& target, std::uint64_t page) {
  std::lock_guard guard(lock_);
  // If page() said 3 before the dialog and abandon_all has since moved on to 4, the save is
  // refused.
  if (page != page_) return shell::Failure{shell::FailureCode::bad_request, "the page that began the save is gone"};
  if (open_.size() >= kMaxOpen) {
    return shell::Failure{shell::FailureCode::resources, std::to_string(kMaxOpen) + " saves are open already"};
  }
  auto file = shell::ReplacingFile::open(target);
  if (!file.ok()) return file.failure();
  // Ids are not reused, so a late piece for an ended save cannot land in another one.
  const std::uint64_t id = next_id_++;
  open_.emplace(id, std::make_shared<Save>(std::move(file.value())));
  return id;
}

std::shared_ptr<OpenSaves::Save> OpenSaves::find(std::uint64_t id) const {
  std::lock_guard guard(lock_);
  const auto found = open_.find(id);
  return found == open_.end() ? nullptr : found->second;
}

// Removal under the lock gives the save to one caller only, so ending and aborting it at once
// cannot both act on it.
std::shared_ptr<OpenSaves::Save> OpenSaves::take(std::uint64_t id) {
  std::lock_guard guard(lock_);
  const auto found = open_.find(id);
  if (found == open_.end()) return nullptr;
  auto save = std::move(found->second);
  open_.erase(found);
  return save;
}

shell::Status OpenSaves::append(std::uint64_t id, std::string_view bytes) {
  const auto save = find(id);
  if (!save) return not_open(id);
  shell::Status written;
  {
    std::lock_guard writing(save->writing);
    written = save->file.append(bytes);
  }
  if (!written.ok()) take(id);
  return written;
}

shell::Result<std::filesystem::path> OpenSaves::end(std::uint64_t id) {
  const auto save = take(id);
  if (!save) return not_open(id);
  // Waits for a piece still being written by an append that found the save before it was taken.
  std::lock_guard writing(save->writing);
  if (auto committed = save->file.commit(); !committed.ok()) return committed.failure();
  return save->file.target();
}

void OpenSaves::abort(std::uint64_t id) {
  if (const auto save = take(id)) {
    std::lock_guard writing(save->writing);
    save->file.discard();
  }
}

void OpenSaves::abandon_all() {
  std::map<std::uint64_t, std::shared_ptr<Save>> abandoned;
  {
    std::lock_guard guard(lock_);
    // Changed under the same lock as the swap, so a racing begin is either swept up here or
    // refused.
    ++page_;
    abandoned.swap(open_);
  }
  for (auto& [id, save] : abandoned) {
    std::lock_guard writing(save->writing);
    save->file.discard();
  }
}

}  // namespace tavrun::files

// The files of a folder the student chose in the host's folder dialog, for
// the folder import: listed with their sizes, and read in pieces, together
// with files the open dialog answered (a zip file). Only what lies below a
// chosen folder is reached, and only through real folders: a link anywhere
// on the way is never followed (the listing names it, so the page can say
// it was left out), and nothing inside the data folder is ever answered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/channel/command.h"
#include "shell/channel/failure.h"
#include "shell/plugins/chosen_paths.h"

namespace tavrun::lib {

// Most files a listing answers: years of a school folder, far below what
// the answer costs to send.
inline constexpr std::size_t kMaxListedFiles = 100'000;
// The largest piece one read answers.
inline constexpr std::uint64_t kMaxPieceBytes = 16ull * 1024 * 1024;

// The files below `folder`, which the folder dialog must have answered in
// this run: {files: [{path, size}], links: [path]}, paths relative to the
// folder with "/" between parts, in no set order. Links (to files or
// folders) are listed, not followed; other special files and the data
// folder, where it lies inside, are left out. Fails with `not-chosen` for a
// folder no dialog answered, `not-allowed` for the data folder or a folder
// inside it, `too-large` past kMaxListedFiles, else the system's.
shell::Result<shell::Json> list_chosen_folder(const std::filesystem::path& data_dir, const shell::ChosenPaths& chosen,
                                              const std::string& folder);

// Up to `length` bytes (at most kMaxPieceBytes) of a file open_chosen_file
// takes, from `offset`; fewer at the file's end (as it was when opened),
// none past it. Fails as
// open_chosen_file does, with `bad-request` for a piece too large.
shell::Result<std::vector<std::uint8_t>> read_chosen_piece(const std::filesystem::path& data_dir,
                                                           const shell::ChosenPaths& chosen, const std::string& path,
                                                           std::uint64_t offset, std::uint64_t length);

}  // namespace tavrun::lib

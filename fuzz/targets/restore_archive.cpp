// A full backup archive from outside, staged for restore: any bytes are
// staged or refused, and either way nothing lands outside the staging
// folder, and a refusal leaves nothing staged.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>

#include "backup/restore_staging.h"
#include "fuzz_check.h"
#include "../../tests/shell/test_app.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavrun::testing::TempDir root;
  const tavrun::backup::AppPaths paths{root.path() / "data" / "tavrun.db", root.path() / "data"};
  fs::create_directories(paths.data_dir);
  const fs::path archive = root.path() / "backup.zip";
  if (std::FILE* out = std::fopen(archive.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
  }

  const auto staged = tavrun::backup::stage_archive_restore(paths, archive, 1'000'000);

  const fs::path staging = paths.data_dir / "restore-pending";
  for (auto it = fs::recursive_directory_iterator(root.path()); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& found = it->path();
    if (found == archive || found == paths.data_dir || found == staging) continue;
    const auto relative = found.lexically_relative(staging);
    FUZZ_CHECK(!relative.empty() && *relative.begin() != "..");
    FUZZ_CHECK(staged.ok());
    FUZZ_CHECK(!fs::is_symlink(it->symlink_status()));
  }
  return 0;
}

// The scope check of paths, over a small real tree with links that lead
// out, up and round in circles: whatever text a command is given, a path the
// check lets through lies inside the allowed folder (as the standard
// library resolves it too) and is never the denied file.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shell/channel/scope.h"

namespace fs = std::filesystem;

namespace {

struct Tree {
  fs::path root, allowed, denied;
  tavrun::shell::Scope scope;
  tavrun::shell::PathVariables variables;

  Tree() {
    std::string pattern = (fs::temp_directory_path() / "tavrun-fuzz-scope-XXXXXX").string();
    root = fs::canonical(::mkdtemp(pattern.data()));
    allowed = root / "data";
    fs::create_directories(allowed / "attachments" / "sub");
    fs::create_directories(root / "secret");
    for (const fs::path& file : {allowed / "tavrun.db", allowed / "attachments" / "a.txt", root / "secret" / "key"}) {
      std::FILE* out = std::fopen(file.c_str(), "w");
      if (out) std::fclose(out);
    }
    fs::create_symlink(root / "secret", allowed / "attachments" / "out");
    fs::create_symlink("..", allowed / "attachments" / "sub" / "up");
    fs::create_symlink("loop", allowed / "attachments" / "loop");
    fs::create_symlink(allowed / "tavrun.db", allowed / "attachments" / "db");
    denied = allowed / "tavrun.db";
    variables["$APPDATA"] = allowed;
    scope.allow("$APPDATA/**");
    scope.deny("$APPDATA/tavrun.db");
  }
  ~Tree() {
    std::error_code error;
    fs::remove_all(root, error);
  }
};

bool inside(const fs::path& path, const fs::path& base) {
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++p) {
    if (p == path.end() || *p != *b) return false;
  }
  return true;
}

void check(const Tree& tree, std::string_view text) {
  const auto resolved = tree.scope.allowed_path(text, tree.variables);
  if (!resolved) return;
  FUZZ_CHECK(inside(*resolved, tree.allowed));
  FUZZ_CHECK(*resolved != tree.denied);
  std::error_code error;
  const fs::path again = fs::weakly_canonical(*resolved, error);
  if (!error) {
    FUZZ_CHECK(inside(again, tree.allowed));
    FUZZ_CHECK(again != tree.denied);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Tree tree;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)tavrun::shell::parse_path_pattern(text, tree.variables);
  (void)tavrun::shell::resolve_for_scope(text);
  check(tree, text);
  check(tree, (tree.allowed / "attachments").string() + "/" + std::string(text));
  return 0;
}

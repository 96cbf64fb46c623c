/*
 * The check reads .h and .cpp files as plain text and compares folder names, so nothing is
 * compiled and the included headers need not exist. A layer's rank is its index in the list, so
 * the order of the entries decides the outcome. sources_under gathers the files, quoted_include
 * takes the names out of their lines, and rank_of ranks both sides for find_breaches to compare.
 */
#include "include_rules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

namespace tavrun::layers {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTools = "tools";

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The rank of the layer that `path` ("db/x.h") lies in: the longest layer
// folder that is a whole leading part of it.
std::optional<std::size_t> rank_of(std::string_view path, const std::vector<std::string>& layers) {
  std::optional<std::size_t> found;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string& layer = layers[i];
    // The size test comes first so that path[layer.size()] stays in range. The slash test keeps
    // "dbx/y.cpp" out of layer "db", and the strict comparison lets the first of two equal entries
    // win.
    if (path.size() > layer.size() && path.starts_with(layer) && path[layer.size()] == '/' &&
        layer.size() > longest) {
      found = i;
      longest = layer.size();
    }
  }
  return found;
}

bool in_tools(std::string_view path) { return path.starts_with(std::string(kTools) + "/"); }

// The quoted name of an `#include "..."` line, if it is one.
std::optional<std::string> quoted_include(std::string_view line) {
  line = trim(line);
  if (!line.starts_with('#')) return std::nullopt;
  line = trim(line.substr(1));
  if (!line.starts_with("include")) return std::nullopt;
  line = trim(line.substr(7));
  if (!line.starts_with('"')) return std::nullopt;
  // The search starts past the opening quote. For "lib/run.h" followed by a comment it ends at 10,
  // so the name is the 9 characters from index 1.
  const auto end = line.find('"', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(1, end - 1));
}

bool is_source(const fs::path& file) {
  const auto ext = file.extension();
  return ext == ".h" || ext == ".cpp";
}

struct Source {
  fs::path file;
  std::string shown;  // relative to the root, for messages
  std::string named;  // as an include would name it, for the layer look-up
};

std::vector<Source> sources_under(const fs::path& root, std::string_view folder, bool named_from_inside) {
  std::vector<Source> found;
  const fs::path base = root / folder;
  std::error_code error;
  if (!fs::is_directory(base, error)) return found;
  for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file() || !is_source(it->path())) continue;
    const std::string shown = fs::relative(it->path(), root).generic_string();
    // With the flag, src/db/x.cpp is named "db/x.cpp"; without it, config/app_config.h keeps its
    // folder, which is itself the layer's name.
    const std::string named = named_from_inside ? fs::relative(it->path(), base).generic_string() : shown;
    found.push_back({it->path(), shown, named});
  }
  // Directory iteration has no set order; sorting keeps the order of the breaches stable between
  // runs.
  std::sort(found.begin(), found.end(), [](const Source& a, const Source& b) { return a.shown < b.shown; });
  return found;
}

}  // namespace

std::string Breach::text() const {
  return file + ":" + std::to_string(line) + ": " + (include.empty() ? "" : "#include \"" + include + "\": ") +
         reason;
}

std::vector<std::string> read_layer_list(const fs::path& list_file) {
  std::vector<std::string> layers;
  std::ifstream in(list_file);
  std::string line;
  while (std::getline(in, line)) {
    // entry points into line, which the next getline overwrites, so emplace_back stores a copy.
    const std::string_view entry = trim(line);
    if (!entry.empty() && !entry.starts_with('#')) layers.emplace_back(entry);
  }
  return layers;
}

std::vector<Breach> find_breaches(const fs::path& root, const std::vector<std::string>& layers) {
  std::vector<Source> sources = sources_under(root, "src", true);
  for (auto& extra : {sources_under(root, "config", false), sources_under(root, std::string(kTools), false)}) {
    sources.insert(sources.end(), extra.begin(), extra.end());
  }

  std::vector<Breach> breaches;
  for (const Source& source : sources) {
    const bool tool = in_tools(source.named);
    // A program file has no slash and so no rank, which leaves the tools branch below as the one
    // that can report it.
    const bool program = source.named.find('/') == std::string::npos;  // directly in src/
    const auto own = rank_of(source.named, layers);
    if (!tool && !program && !own) {
      breaches.push_back({source.shown, 0, "", "in no layer of the list"});
      continue;
    }
    std::ifstream in(source.file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto include = quoted_include(line);
      if (!include) continue;
      const auto target = rank_of(*include, layers);
      // With shell/channel, shell/window, db, config and lib as ranks 0 to 4, a db file including
      // "lib/run.h" gives 4 > 2 and is reported. An include in no layer, such as "x_local.h", has
      // no target and passes.
      if (in_tools(*include) && !tool) {
        breaches.push_back({source.shown, number, *include, "the build tools stand alone"});
      } else if (tool && target) {
        breaches.push_back({source.shown, number, *include, "the build tools include no layer"});
      } else if (own && target && *target > *own) {
        breaches.push_back({source.shown, number, *include,
                            layers[*target] + " is above " + layers[*own]});
      }
    }
  }
  return breaches;
}

}  // namespace tavrun::layers

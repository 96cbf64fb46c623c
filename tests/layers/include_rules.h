// The host's layer rule as a check over the source tree: a file includes
// headers of its own layer and of the layers below it, never of one above.
// The layers come from src/layers.txt, the list the build adds them from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavrun::layers {

// The layer folders of `list_file`, lowest first: one per line, blank lines
// and lines starting with '#' left out. Empty when the file cannot be read.
std::vector<std::string> read_layer_list(const std::filesystem::path& list_file);

// One include that breaks the rule, as "src/db/x.cpp:12: ..." with the reason.
struct Breach {
  std::string file;  // relative to the tree's root
  int line = 0;
  std::string include;
  std::string reason;
  std::string text() const;
};

// Scans `root`'s src/ (layer folders named as includes name them), config/
// (a layer of the list, at the top of the tree) and tools/ (build tools, which
// stand alone: they include no layer and no layer includes them). A file
// directly in src/ is the program and may include any layer; a file in a
// folder of src/ that the list does not name is a breach of its own, since
// the rule cannot see it. Only quoted includes count.
std::vector<Breach> find_breaches(const std::filesystem::path& root, const std::vector<std::string>& layers);

}  // namespace tavrun::layers

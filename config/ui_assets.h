// The interface's embedded files (generated at build time from dist/).
#pragma once

#include <span>

#include "shell/window/asset_table.h"

namespace tavrun::config {

std::span<const shell::EmbeddedFile> ui_assets();

}  // namespace tavrun::config

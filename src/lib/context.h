// The application context: configuration, capability set and embedded assets,
// built once before the application, on a thread with an 8 MiB stack.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "shell/window/application.h"

namespace tavrun::lib {

inline constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;

// The context for the data folder; the reason when the capability set does
// not resolve.
std::variant<shell::AppContext, std::string> build_context(const std::filesystem::path& data_dir, bool automation);

// Runs `work` on a new thread with a stack of `stack_bytes` and waits for it.
// Answers false when the thread cannot be started (`work` has not run).
bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace tavrun::lib

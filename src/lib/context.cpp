/*
 * Gathers the configuration, the resolved permissions and the data folder into one AppContext, and
 * offers a way to run a job on a thread with a chosen stack size. The two functions do not call
 * each other; a caller that wants the context built on a larger stack passes that work to
 * run_on_thread_with_stack.
 */
#include "lib/context.h"

#include <pthread.h>

#include "config/app_config.h"
#include "config/capabilities.h"
#include "config/ui_assets.h"
#include "lib/attachment_files.h"
#include "shell/process/data_dir.h"

namespace tavrun::lib {

std::variant<shell::AppContext, std::string> build_context(const std::filesystem::path& data_dir, bool automation) {
  // Resolved first, so a capability set that does not fit the catalogue returns its reason before
  // any other part is built.
  auto authority = shell::Authority::resolve(config::permission_catalogue(), config::capabilities());
  if (auto* error = std::get_if<std::string>(&authority)) return *error;
  const std::string identifier(config::kIdentifier);
  // The attachment route's lambda copies `data_dir`, because it is called long after this
  // function's reference may have ended.
  shell::ShellConfig shell_config{
      .identifier = identifier,
      .product_name = std::string(config::kProductName),
      .version = std::string(config::kVersion),
      .content_security_policy = std::string(config::kContentSecurityPolicy),
      .language = std::string(config::kInterfaceLanguage),
      .window = config::main_window(),
      .assets = config::ui_assets(),
      .file_routes = {{.prefix = std::string(kAttachmentAddressPrefix),
                       .resolve = [data_dir](std::string_view name) { return attachment_file(data_dir, name); }}},
      .dev_url = config::dev_server_url(),
      .automation = automation,
      .folders = shell::app_folders_for(identifier, data_dir),
  };
  // The early return above has ruled out the string, so this std::get cannot throw.
  return shell::AppContext{std::move(shell_config), std::move(std::get<shell::Authority>(authority))};
}

// `work` is passed by address and not copied, which holds because the join keeps the caller here
// until it has finished. It must not let an exception out: nothing on the new thread catches one.
bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread;
  // A refused stack size ends the chain before pthread_create, so `thread` is set only when
  // `started` is true, and only then may it be joined.
  const bool started = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                       pthread_create(
                           &thread, &attributes,
                           +[](void* data) -> void* {
                             (*static_cast<const std::function<void()>*>(data))();
                             return nullptr;
                           },
                           const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
}

}  // namespace tavrun::lib

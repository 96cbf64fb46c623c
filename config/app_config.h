// The application's fixed description: identity, the one window and the
// content security policy. Compiled in; nothing is read from a file.
#pragma once

#include <string_view>

#include "shell/channel/command.h"
#include "shell/window/shell_config.h"

namespace tavrun::config {

inline constexpr std::string_view kIdentifier = "dk.belkar.tavrun";
inline constexpr std::string_view kProductName = "TAVRUN";
inline constexpr std::string_view kPackageName = "TAVRUN";
inline constexpr std::string_view kVersion = "1.3.4";
inline constexpr std::string_view kAuthors = "BELKAR";
inline constexpr std::string_view kDescription = "TAVRUN by BELKAR \u2014 offline study and knowledge app";

// The interface is Danish whatever the system's language, so the web view's
// own texts (date pickers, Intl's default locale, navigator.language) are too.
inline constexpr std::string_view kInterfaceLanguage = "da-DK";

// The plain-HTTP origin of the command channel, for web views without custom
// schemes; ours uses the ipc: scheme, but the policy admits both.
inline constexpr std::string_view kIpcHttpOrigin = "http://ipc.localhost";

// Seven directives, in this order, sent with every page the shell serves.
// The attachment address lies in our own origin, so 'self' admits it; the
// pictures name it all the same, so that a later narrowing of 'self' keeps it.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; "
    "img-src 'self' blob: data: tavrun://localhost/attachment/; "
    "style-src 'self' 'unsafe-inline'; "
    "font-src 'self' data:; "
    "script-src 'self' 'wasm-unsafe-eval'; "
    "frame-src 'self' blob:; "
    "connect-src 'self' ipc: http://ipc.localhost";

// The window `main`.
shell::WindowConfig main_window();

// The release feed's public key as built (the CMake cache variable), untrimmed.
std::string_view updater_pubkey();

// The host name of the update server, a build setting beside the key.
std::string_view update_host();

// The updater plugin's settings without the key: no endpoints of its own (our
// update check names the feed), no downgrades, signed versions only.
shell::Json updater_settings();

// The loopback address of the dev server, in development builds only.
std::optional<std::string> dev_server_url();

}  // namespace tavrun::config

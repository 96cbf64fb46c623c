#!/usr/bin/env bash
# Installs what the build and the test suites need on Debian 12, only what is
# missing, then the interface's packages from the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  libsqlite3-dev sqlite3 nlohmann-json3-dev libzip-dev libcurl4-openssl-dev
  libsodium-dev libbrotli-dev brotli
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick chromium
  # Under Xvfb alone a window cannot go full screen: the presenter test starts
  # this small window manager on its display.
  openbox
  # Without a colour emoji font the greeting's waving hand draws as an empty box.
  fonts-noto-color-emoji
  # The Danish recognition model the build gzips into the interface's assets;
  # the command-line engine is the OCR benchmark's native floor.
  tesseract-ocr-dan tesseract-ocr
  # The export tests read the PDFs with poppler and check the Word parts with xmllint.
  poppler-utils libxml2-utils
  # The workbook import tests make their workbooks with LibreOffice Calc; the
  # deck export tests convert the exported slides with LibreOffice Impress.
  libreoffice-calc-nogui libreoffice-impress-nogui
  # The backup benchmark's floor: the same files stored by zip -0.
  zip
  # The update tests sign a package with minisign and make a throw-away CA with openssl.
  minisign openssl
  # The window's date picker names months and weekdays from the da_DK locale.
  locales
  # The appearance tests run a settings portal of their own on a private bus.
  dbus-daemon
  # The installed desktop file and AppStream metainfo are checked by their
  # validators; the icons are drawn from the SVG by GDK Pixbuf's thumbnailer,
  # and the window's class and icon are read back with xprop.
  desktop-file-utils appstream-util libgdk-pixbuf2.0-bin librsvg2-common x11-utils
  # The host's fuzz targets (tools/fuzz.sh): clang with libFuzzer and the sanitizers.
  clang-14 libclang-rt-14-dev
  nodejs npm
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  # nodejs/npm may come from elsewhere (nvm, NodeSource); a working node is enough.
  if [[ $pkg == nodejs || $pkg == npm ]] && command -v "${pkg/nodejs/node}" >/dev/null 2>&1; then
    continue
  fi
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installerer Debian-pakker: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ! locale -a 2>/dev/null | grep -qix 'da_DK.utf8'; then
  echo "Laver den danske locale da_DK.UTF-8"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" localedef -i da_DK -f UTF-8 da_DK.UTF-8
fi

# The interface's tools need Node 20 or newer; Debian 12 ships 18. Then the
# Node binary published on the npm registry is unpacked into .tools/node
# (npm pack fetches only that tarball and checks its integrity; nothing runs).
NODE_VERSION=20.20.2
source scripts/node-env.sh
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if ((node_major < 20)); then
  case $(uname -m) in
    x86_64) node_arch=x64 ;;
    aarch64) node_arch=arm64 ;;
    *) echo "Ingen Node 20 til $(uname -m) på npm; installer Node 20 eller nyere selv." >&2; exit 1 ;;
  esac
  echo "Henter Node $NODE_VERSION fra npm (systemets node er $(node --version))"
  unpack=$(mktemp -d)
  trap 'rm -rf "$unpack"' EXIT
  (cd "$unpack" && npm pack --loglevel=error "node-linux-$node_arch@$NODE_VERSION" >/dev/null)
  rm -rf .tools/node
  mkdir -p .tools/node
  tar -xzf "$unpack"/node-linux-*.tgz -C .tools/node --strip-components=1
  source scripts/node-env.sh
  # The interface's packages were installed for the old node; install them again.
  rm -f node_modules/.package-lock.json
fi

# npm ci only when the lock file changed since the last install.
stamp=node_modules/.package-lock.json
if [[ ! -f $stamp || package-lock.json -nt $stamp ]]; then
  npm ci --no-audit --no-fund
fi

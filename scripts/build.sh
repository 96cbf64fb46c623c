#!/usr/bin/env bash
# Builds the interface and the host (the interface is embedded in the binary).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/node-env.sh
build_type=${BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
cmake --build build -j"$(nproc)"

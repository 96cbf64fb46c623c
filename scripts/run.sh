#!/usr/bin/env bash
# Sets up, builds and starts TAVRUN.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
source scripts/node-env.sh
./scripts/build.sh
exec ./build/src/tavrun "$@"

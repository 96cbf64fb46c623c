#!/usr/bin/env bash
# Sets up, builds and runs every test suite: host (CTest), interface (Vitest),
# browser preview (Playwright on chromium) and the desktop app end to end
# (WebKitWebDriver under Xvfb). Stops at the first failing suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
source scripts/node-env.sh
./scripts/build.sh

step() { printf '\n==> %s\n' "$*"; }
step "Host tests (CTest)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
step "Interface tests (Vitest)"
npm test --silent
step "Type check"
npm run typecheck --silent
step "Browser preview tests (Playwright)"
npm run test:browser --silent
step "Desktop tests (WebKitWebDriver under Xvfb)"
npm run test:desktop --silent
step "Benchmark: 100,000 statements in one batch from the page"
# Printed, not judged: its goals are read from the figures beside their floors.
node bench/shell/big_batch.mjs
step "Benchmark: computing big sheets"
npx vite-node bench/sheet/compute.bench.ts
step "All suites passed"

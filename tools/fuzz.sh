#!/usr/bin/env bash
# Builds the host's fuzz targets with clang and runs each for a while,
# keeping the inputs that reach new code in fuzz/corpus/<target> (merged, so
# the folder stays small). The ordinary test run replays those folders.
#
#   tools/fuzz.sh [seconds per target, default 600] [target ...]
#
# A crash leaves its input in build-fuzz/findings/<target>/; copy it into the
# corpus once the fault is mended, so the replay keeps it mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
build=build-fuzz
jobs=${FUZZ_JOBS:-4}

if [[ ! -f $build/CMakeCache.txt ]]; then
  # The interface is not part of these programs: an empty folder stands in
  # for its build.
  mkdir -p "$build/no-ui"
  cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRUN_FUZZ=ON -DTAVRUN_BUILD_TESTS=OFF -DTAVRUN_BUILD_UI=OFF \
    -DTAVRUN_DIST_DIR="$PWD/$build/no-ui" >/dev/null
fi
cmake --build "$build" --target fuzz_targets -j "$jobs"

targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=($(sed -n 's/^set(TAVRUN_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/CMakeLists.txt))
fi

run_one() {
  local name=$1 corpus=fuzz/corpus/$1 fresh=$build/fresh/$1 findings=$build/findings/$1
  mkdir -p "$corpus" "$fresh" "$findings"
  # Leaks are checked too; inputs up to 64 KiB (the readers' own limits are
  # far above what finds new paths).
  nice -n 19 "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" "$fresh" "$corpus" >"$build/findings/$name.log" 2>&1 || {
    echo "$name: FOUND A FAULT (see $build/findings/$name.log and $findings/)"
    return 1
  }
  "$build/fuzz/fuzz_$name" -merge=1 "$corpus" "$fresh" >>"$build/findings/$name.log" 2>&1
  rm -rf "$fresh"
  echo "$name: clean for ${seconds}s, $(ls "$corpus" | wc -l) corpus inputs"
}

status=0
running=0
for name in "${targets[@]}"; do
  run_one "$name" &
  if ((++running >= jobs)); then
    wait -n || status=1
    ((running--))
  fi
done
while ((running > 0)); do
  wait -n || status=1
  ((running--))
done
exit $status

#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a given
# number of seconds (not part of the test command).
#
#   tests/fuzz/run.sh [seconds per target] [target ...]   (default: 60, all)
#
# Environment: BUILD_DIR (default build-fuzz in the source folder), JOBS, and
# FUZZ_FLAGS for more libFuzzer flags (e.g. "-fork=1 -ignore_ooms=1" to go on
# past a known finding).
# Crash inputs land in <build>/fuzz-findings/<target>/; the corpus of each
# target is kept in <build>/fuzz-corpus/<target>/ so later runs go on from it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD_DIR:-$root/build-fuzz}"
jobs="${JOBS:-2}"
seconds="${1:-60}"
shift || true
all=(ini keyline format number lines import readrecord)
targets=("${@:-${all[@]}}")

# libFuzzer ships with clang's runtime libraries.
if ! command -v clang++ >/dev/null 2>&1 || \
   ! find /usr/lib/llvm-*/lib/clang -name 'libclang_rt.fuzzer-x86_64.a' 2>/dev/null | grep -q .; then
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q clang libclang-rt-dev
  else
    echo "clang and libclang-rt-dev are needed (run as root to install them)" >&2
    exit 1
  fi
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKEYHOARDS_FUZZ=ON -DKEYHOARDS_TESTS=OFF -DKEYHOARDS_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

# Files the import target writes go to memory where it can, since it syncs them.
scratch="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  findings="$build/fuzz-findings/$t"
  mkdir -p "$corpus" "$findings"
  echo "== fuzz_$t for ${seconds}s"
  log="$findings/last-run.log"
  if TMPDIR="$scratch" ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
     "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
       -malloc_limit_mb=512 -artifact_prefix="$findings/" -print_final_stats=1 ${FUZZ_FLAGS:-} "$corpus" >"$log" 2>&1; then
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  else
    echo "   fuzz_$t found a crash; see $log and the input in $findings/" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 >&2 || true
    status=1
  fi
done
exit $status

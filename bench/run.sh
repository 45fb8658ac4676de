#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every benchmark executable under
# <build>/bench, printing each timing beside its multiple of the reference
# benchmark of the same executable (the one whose name starts with "Reference";
# of several, the one with the same size argument, as in Reference/1000000),
# followed by the benchmark's counters (sizes, memory peaks). The typing
# benchmark starts its own Xvfb and openbox, and is skipped where they are
# missing.
#
#   bench/run.sh [build-dir]      (default: build-bench in the source folder;
#                                  BUILD_DIR in the environment works as well)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-${BUILD_DIR:-$root/build-bench}}"
jobs="${JOBS:-2}"

# Tests are not needed for timings and are left out of this configuration.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKEYHOARDS_TESTS=OFF -DKEYHOARDS_BENCH=ON >/dev/null

# Only the benchmark targets are built; the programs and tests are not needed
# for the timings.
mapfile -t targets < <(find "$root/bench" -name CMakeLists.txt -print0 \
  | xargs -0 sed -n 's/^[[:space:]]*add_executable(\([A-Za-z0-9_]*\).*/\1/p' | sort -u)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "no benchmark targets found" >&2
  exit 1
fi
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
status=0
while IFS= read -r -d '' exe; do
  name="$(basename "$exe")"
  echo "== $name"
  # Exit code 77: what the benchmark needs (Xvfb for typing) is not installed.
  rc=0
  "$exe" --benchmark_format=json --benchmark_out="$out/$name.json" \
    --benchmark_out_format=json >/dev/null || rc=$?
  if [ "$rc" -eq 77 ]; then
    echo "   skipped"
    continue
  elif [ "$rc" -ne 0 ]; then
    echo "   $name failed" >&2
    status=1
    continue
  fi
  python3 - "$out/$name.json" <<'PY'
import json, sys

scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
data = json.load(open(sys.argv[1]))
runs = [b for b in data["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
refs = [b for b in runs if b["name"].startswith("Reference")]
width = max((len(b["name"]) for b in runs), default=10)

def size_arg(name):
    parts = name.split("/")
    return parts[1] if len(parts) > 1 and parts[1].isdigit() else None

# A benchmark is compared with the reference of the same size argument when
# there is one, else with the first reference.
known = {"real_time", "cpu_time", "iterations", "repetitions", "repetition_index", "threads",
         "per_family_instance_index", "family_index", "items_per_second", "bytes_per_second"}
for b in runs:
    ref = next((r for r in refs if size_arg(r["name"]) and size_arg(r["name"]) == size_arg(b["name"])),
               refs[0] if refs else None)
    ref_ns = ref["real_time"] * scale[ref["time_unit"]] if ref else None
    ns = b["real_time"] * scale[b["time_unit"]]
    ratio = "%10.4gx" % (ns / ref_ns) if ref_ns else "         -"
    tag = "  (reference)" if b is ref else ""
    counters = "  ".join("%s=%.4g" % (k, v) for k, v in b.items()
                         if isinstance(v, (int, float)) and not isinstance(v, bool) and k not in known)
    print("   %-*s %12.3f %-2s %s%s%s" % (width, b["name"], b["real_time"], b["time_unit"], ratio, tag,
                                         "  " + counters if counters else ""))
PY
done < <(find "$build/bench" -type f -perm -u+x -name 'bench_*' -print0 | sort -z)
exit $status

#!/usr/bin/env bash
# Where the build's time went, read from ninja's log of the last build.
#   scripts/build-stats.sh [BUILD_DIR]     (default: build)
#
# Prints the compile seconds of every translation unit added up (the CPU time
# of the build when the jobs do not wait on each other), split into test and
# library sources, the link seconds and the 15 slowest translation units. The
# last line is the summary other scripts and notes quote:
#   compile_cpu_s=<N> test_cpu_s=<N> lib_cpu_s=<N> link_s=<N>
# Only the newest entry of each output counts, so an incremental build shows
# what that build did plus what earlier builds left standing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
log="$dir/.ninja_log"
if [ ! -f "$log" ]; then
    echo "no ninja log at $log: build first" >&2
    exit 1
fi

python3 - "$log" <<'EOF'
import sys

entries = {}
with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
    for line in f:
        if line.startswith("#"):
            continue
        parts = line.rstrip("\n").split("\t")
        if len(parts) < 4:
            continue
        start, end, output = int(parts[0]), int(parts[1]), parts[3]
        entries[output] = (end - start) / 1000.0

def is_compile(out):
    return out.endswith(".o") or out.endswith(".gch") or out.endswith(".pch")

def is_test(out):
    # Test executables, their sources (tests/ folders), the fuzz targets'
    # replay tests and the benchmark programs.
    return "/tests/" in out or "_tests.dir" in out or "fuzz" in out or "bench" in out

compile_test = compile_lib = link = 0.0
units = []
for out, secs in entries.items():
    if is_compile(out):
        units.append((secs, out))
        if is_test(out):
            compile_test += secs
        else:
            compile_lib += secs
    elif "." not in out.rsplit("/", 1)[-1] and "CMakeFiles" not in out:
        # Programs and test executables have no extension.
        link += secs

units.sort(reverse=True)
print("slowest translation units:")
for secs, out in units[:15]:
    print(f"  {secs:7.1f} s  {out}")
total = compile_test + compile_lib
print(f"translation units: {len(units)}")
print(f"compile_cpu_s={total:.0f} test_cpu_s={compile_test:.0f} lib_cpu_s={compile_lib:.0f} link_s={link:.0f}")
EOF

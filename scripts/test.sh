#!/usr/bin/env bash
# Builds everything and runs the whole test suite, warnings as errors.
#   scripts/test.sh             normal build in build/
#   scripts/test.sh --sanitize  AddressSanitizer + UBSan build in build-asan/
#   --no-deps (with either)     skips installing missing Debian packages
#                               (scripts/deps.sh), for machines without sudo
# A passing run shows the build's and the tests' progress and a summary; a
# failing test's output is shown in full.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build"
extra=()
deps=1
for arg in "$@"; do
    case "$arg" in
    --sanitize)
        dir="$root/build-asan"
        extra=(-DTROVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        ;;
    --no-deps) deps=0 ;;
    *)
        echo "usage: scripts/test.sh [--sanitize] [--no-deps]" >&2
        exit 2
        ;;
    esac
done
if [ "$deps" -eq 1 ]; then
    "$root/scripts/deps.sh"
fi
cmake -S "$root" -B "$dir" -G Ninja -DTROVEX_WERROR=ON "${extra[@]}" >/dev/null
if [ -t 1 ]; then
    # Ninja keeps its progress on one line of a terminal.
    cmake --build "$dir"
else
    # Into a pipe or a log: every 100th step, and all else (warnings, errors).
    cmake --build "$dir" | awk '/^\[[0-9]+\/[0-9]+\] / { step = $1; gsub(/[][]/, "", step); split(step, n, "/");
                                  if (n[1] % 100 == 0 || n[1] == n[2]) print "build " step; next } { print }'
fi
# Every parameterised case is named from its parameters, never shown as the
# bytes of its object.
unnamed="$(ctest --test-dir "$dir" -N | grep -E "GetParam\(\) = [0-9]+-byte object" | sed 's/ *# GetParam.*//' || true)"
if [ -n "$unnamed" ]; then
    echo "Parameterised cases shown as raw bytes; give their parameter type a PrintTo:" >&2
    echo "$unnamed" >&2
    exit 1
fi
if [ -t 1 ]; then
    # CTest keeps its progress on one line of a terminal.
    ctest --test-dir "$dir" --output-on-failure --progress -j "$(nproc)"
else
    # Every 100th passed test, and all else (failures with their output, the
    # summary).
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" |
        awk '/^Internal ctest changing into directory/ || /^ *Start +[0-9]+: / { next }
             /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed / { split($1, n, "/");
                 if (++passed % 100 == 0) print "tests " passed "/" n[2] " passed so far"; next }
             { print }'
fi

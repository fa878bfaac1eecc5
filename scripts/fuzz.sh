#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs
# each for a bounded time, starting from its seeds in fuzz/corpus/<target>/.
# Fails when a target finds a crash, a hang or a leak; the input that did it
# is kept in build-fuzz/fuzz-run/<target>/ and its name printed.
#   scripts/fuzz.sh [seconds]   seconds per target, 60 when not given
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
seconds="${1:-60}"
dir="$root/build-fuzz"
targets=(key_decoder field_number netlist_reader check_netlist design_args tolerance_grammar)

cmake -S "$root" -B "$dir" -G Ninja -DTROVEX_FUZZ=ON -DTROVEX_TESTS=OFF -DTROVEX_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir"

passed=0
failed=0
for t in "${targets[@]}"; do
    run="$dir/fuzz-run/$t"
    # New inputs go to the first folder; the seeds are only read.
    mkdir -p "$run/corpus"
    rm -f "$run"/crash-* "$run"/timeout-* "$run"/leak-* "$run"/oom-*
    if "$dir/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$run/" "$run/corpus" "$root/fuzz/corpus/$t" \
        >"$run/log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")
        secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$run/log")
        echo "fuzz $t: ${runs:-?} runs in ${secs:-?} s, nothing found"
        passed=$((passed + 1))
    else
        echo "fuzz $t: FAILED; log $run/log"
        grep -E "^(key decoder|field number|netlist reader|check netlist|design args):|^SUMMARY|Test unit written" "$run/log" || tail -n 30 "$run/log"
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

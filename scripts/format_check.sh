#!/usr/bin/env bash
# Fails, naming the places, when a C++ source differs from what clang-format
# makes of it with the repository's .clang-format.  CI runs it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
find src tests fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 clang-format --dry-run --Werror
echo "format: every source as clang-format writes it"

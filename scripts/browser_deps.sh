#!/usr/bin/env bash
# Installs what the browser tests run on besides Debian's chromium:
# playwright-core, at the version tests/browser/package-lock.json pins, with
# the machine's own npm (of its Node.js 20; not Debian's npm package).
set -euo pipefail
dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/browser"
if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
    echo "browser tests: node and npm (Node.js 20) are missing" >&2
    exit 1
fi
# npm ci leaves its own copy of the lock file; newer than ours: up to date.
if [ -f "$dir/node_modules/.package-lock.json" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ]; then
    exit 0
fi
cd "$dir"
npm ci --no-audit --no-fund --loglevel=error

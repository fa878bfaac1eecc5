#!/usr/bin/env bash
# Builds the Debian package of trovex and coilwind in build-package/ and
# prints the path of the .deb it made on the last line.
#   scripts/package.sh            installs missing Debian build packages first
#   scripts/package.sh --no-deps  does not (for machines without sudo)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-}" in
"") "$root/scripts/deps.sh" ;;
--no-deps) ;;
*)
    echo "usage: scripts/package.sh [--no-deps]" >&2
    exit 2
    ;;
esac
dir="$root/build-package"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVEX_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$dir" >&2
rm -f "$dir"/trovex_*.deb
(cd "$dir" && cpack -G DEB >&2)
deb=("$dir"/trovex_*.deb)
[ -f "${deb[0]}" ] || {
    echo "package: cpack made no .deb in $dir" >&2
    exit 1
}
echo "${deb[0]}"

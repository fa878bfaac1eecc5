#!/usr/bin/env bash
# cmake --install of this build under a prefix of its own into a staging
# DESTDIR: exactly the programs, the man pages, the README and the licence land there,
# and the installed programs and pages work from another directory.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
prefix=/opt/trovex-install-test
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$stage$prefix"

expected="./bin/coilwind
./bin/trovex
./share/doc/trovex/LICENSE
./share/doc/trovex/README.md
./share/doc/trovex/copyright
./share/man/man1/coilwind.1.gz
./share/man/man1/trovex.1.gz"
found="$(cd "$root" && find . -type f -o -type l | LC_ALL=C sort)"
if [ "$found" != "$expected" ]; then
    echo "installed files differ; found:"
    echo "$found"
    exit 1
fi
[ -z "$(find "$stage" -path "$root" -prune -o -type f -print)" ] || {
    echo "files outside the prefix"
    exit 1
}

cd "$stage"
[ "$("$root/bin/trovex" --version)" = "$("$build/src/trovex" --version)" ]
"$root/bin/coilwind" --version >/dev/null
[ "$(printf '20\n1\n500\nn\n' | "$root/bin/coilwind" | grep 'turns required')" = \
    "The number of turns required is 9.46" ]
for page in trovex coilwind; do
    err="$(man --warnings -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    [ -z "$err" ] || {
        echo "man $page: $err"
        exit 1
    }
done
echo "installed and ran under $prefix"

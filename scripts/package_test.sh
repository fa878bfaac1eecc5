#!/usr/bin/env bash
# Builds the Debian package, installs it with dpkg, runs the installed
# programs as a user would (from another directory, nothing of the source or
# build tree in reach), then purges the package and checks that none of its
# files or directories is left.  CI runs it as root; elsewhere it uses sudo.
#   scripts/package_test.sh [--no-deps]   (--no-deps: as for package.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
fail() {
    echo "package test: $*" >&2
    exit 1
}

if dpkg-query -W -f='${Status}' trovex 2>/dev/null | grep -q "installed"; then
    fail "a trovex package is installed already; remove it first (dpkg --purge trovex)"
fi
for f in /usr/bin/trovex /usr/bin/coilwind; do
    [ ! -e "$f" ] || fail "$f exists already and is not from a package"
done

deb="$("$root/scripts/package.sh" "$@" | tail -n 1)"
echo "package test: $deb"
version="$(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "package test: Depends: $depends"
echo "package test: Suggests: $(dpkg-deb -f "$deb" Suggests)"
for p in libncursesw6 libtinfo6 libchafa0 libglib2.0-0; do
    grep -qw -- "$p" <<<"$depends" || fail "Depends does not name $p"
done
[ "$(dpkg-deb -f "$deb" Suggests)" = "ngspice" ] || fail "ngspice is not suggested"

work="$(mktemp -d)"
installed=1
cleanup() {
    rm -rf "$work"
    if [ "$installed" -eq 1 ]; then
        $SUDO dpkg --purge trovex >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT
$SUDO dpkg -i "$deb"
mapfile -t owned < <(dpkg -L trovex)

cp "$root/tests/fixtures/lowpass_bw3_10mhz.ckt" "$work/lp.ckt"
cd "$work"
[ "$(command -v trovex)" = /usr/bin/trovex ] || fail "trovex is not /usr/bin/trovex on PATH"
[ "$(trovex --version)" = "trovex $version" ] || fail "trovex --version: $(trovex --version)"
[ "$(coilwind --version)" = "coilwind $version" ] || fail "coilwind --version: $(coilwind --version)"
out="$(LANG=C trovex check --at 30 lp.ckt)"
grep -qF -- "-3 dB points       10.000 MHz" <<<"$out" || fail "trovex check: $out"
grep -qF -- "Attenuation        28.633 dB at 30.000 MHz" <<<"$out" || fail "trovex check: $out"
turns="$(printf '20\n1\n500\nn\n' | coilwind | grep 'turns required')"
[ "$turns" = "The number of turns required is 9.46" ] || fail "coilwind: $turns"
if ldd /usr/bin/trovex /usr/bin/coilwind | grep -q "not found"; then
    fail "a library is missing: $(ldd /usr/bin/trovex | grep 'not found')"
fi
if grep -rqs "^path-exclude=/usr/share/man" /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d; then
    # A minimal image whose dpkg leaves man pages out: they must be in the package.
    for page in trovex coilwind; do
        dpkg-deb -c "$deb" | grep -q "\./usr/share/man/man1/$page\.1\.gz$" || fail "$page.1.gz is not in the package"
    done
    echo "package test: dpkg here installs no man pages; they are in the package"
else
    [ "$(man -w trovex)" = /usr/share/man/man1/trovex.1.gz ] || fail "man -w trovex: $(man -w trovex)"
    [ "$(man -w coilwind)" = /usr/share/man/man1/coilwind.1.gz ] || fail "man -w coilwind"
    MANWIDTH=80 man trovex 2>&1 | grep -q "trovex check \[options\] FILE" || fail "man trovex shows no page"
fi
[ -f /usr/share/doc/trovex/README.md ] || fail "no README in /usr/share/doc/trovex"
[ -f /usr/share/doc/trovex/copyright ] || fail "no copyright file in /usr/share/doc/trovex"
echo "package test: trovex --version, trovex check, coilwind and man ran from the installed paths"

$SUDO dpkg --purge trovex
installed=0
if dpkg-query -W -f='${Status}' trovex 2>/dev/null | grep -q "installed"; then
    fail "dpkg still lists trovex after the purge"
fi
for path in "${owned[@]}"; do
    [ "$path" = "/." ] && continue
    if [ -d "$path" ]; then
        # A directory stays only while another package owns it too.
        dpkg -S "$path" >/dev/null 2>&1 || fail "directory $path left behind"
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fail "$path left behind"
    fi
done
echo "package test: installed, ran and purged with nothing left behind"

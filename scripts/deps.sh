#!/usr/bin/env bash
# Installs the Debian packages TroVex needs to build and test, when missing,
# then the npm package of the browser tests (scripts/browser_deps.sh).
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libvterm-dev ngspice clang libclang-rt-dev
          hershey-fonts-data libchafa-dev libglib2.0-dev libpng-dev groff-base man-db clang-format
          zlib1g-dev console-setup-linux dialog python3 python3-numpy python3-scikit-rf
          chromium poppler-utils librsvg2-bin fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exec "$(dirname "${BASH_SOURCE[0]}")/browser_deps.sh"
fi
echo "Installing missing Debian packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
"$(dirname "${BASH_SOURCE[0]}")/browser_deps.sh"

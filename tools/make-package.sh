#!/usr/bin/env bash
# Builds the programs (no tests, no benchmarks) in their own build folder (default:
# build-package) and makes the Debian package brisvane_<version>_<arch>.deb there with CPack.
# Its path is the last line printed. Extra arguments go to cmake, e.g.
# -DCMAKE_CXX_COMPILER_LAUNCHER=ccache. Needs the packages of tools/install-packages.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-package}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DBRISVANE_BENCH=OFF -DBRISVANE_FUZZ=OFF -DBRISVANE_PACKAGE=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/brisvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/brisvane_*.deb)
if [ ! -f "${debs[0]}" ]; then
  echo "make-package.sh: CPack made no package in $build" >&2
  exit 1
fi
echo "${debs[0]}"

#!/usr/bin/env bash
# Builds the Debian package in a folder of its own: installs what is missing, configures the
# installed program (files in the user's and the machine's folders), builds and packages it.
# Prints the package's path on its last line. TALLYPORT_MAINTAINER ("Name <address>") and
# TALLYPORT_COPYRIGHT_HOLDER in the environment name whoever ships it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALLYPORT_PACKAGE_BUILD:-$root/build-package}

"$root/scripts/setup.sh" >&2
. "$root/scripts/compiler-cache.sh"

# Whoever ships the package names themselves here (packaging/CMakeLists.txt keeps the defaults).
identity=()
for variable in TALLYPORT_MAINTAINER TALLYPORT_COPYRIGHT_HOLDER; do
    if [ -n "${!variable:-}" ]; then identity+=("-D$variable=${!variable}"); fi
done

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLYPORT_BUILD_TESTS=OFF \
    -DTALLYPORT_INSTALLED_LAYOUT=ON -DCMAKE_INSTALL_PREFIX=/usr "${identity[@]}" >&2
cmake --build "$build" -j "$(nproc)" >&2
rm -f "$build"/tallyport_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/tallyport_*.deb

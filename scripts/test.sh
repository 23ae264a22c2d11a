#!/usr/bin/env bash
# The test command: installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors), starts a throwaway PostgreSQL cluster and runs
# every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALLYPORT_TEST_BUILD:-$root/build-test}

"$root/scripts/setup.sh"
. "$root/scripts/compiler-cache.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTALLYPORT_SANITIZE=ON -DTALLYPORT_WARNINGS_AS_ERRORS=ON
cmake --build "$build" -j "$(nproc)"

cluster=$(mktemp -d /tmp/tallyport-pg.XXXXXX)
trap '"$root/scripts/pg-test-cluster.sh" stop "$cluster"' EXIT
TALLYPORT_TEST_PG=$("$root/scripts/pg-test-cluster.sh" start "$cluster")
export TALLYPORT_TEST_PG

# Numbers must not depend on the process's locale: every test runs with the Polish decimal comma.
export LC_NUMERIC=pl_PL.UTF-8
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"

#!/usr/bin/env bash
# The main job on a fresh machine: installs what is missing, builds Tallyport, creates the
# embedded sample database (xe.db beside the program) and exports March 2024 from it with the
# command line. Prints where the export file is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TALLYPORT_DEMO_BUILD:-$root/build-demo}

"$root/scripts/setup.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTALLYPORT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tallyport tallyport-sample-db >/dev/null

program_dir="$build/app"
# Machine-wide settings of the demo stay in the build folder, not in /etc.
export TALLYPORT_MACHINE_SETTINGS="$build/machine-settings.ini"
if [ ! -f "$program_dir/xe.db" ]; then
    "$build/bench/tallyport-sample-db" "sqlite:$program_dir/xe.db" --documents 2000 --contractors 300
fi

mkdir -p "$build/export-files"
"$program_dir/tallyport" export --from "2024-03-01 00:00" --to "2024-03-31 23:59:59.999" \
    --dir "$build/export-files"

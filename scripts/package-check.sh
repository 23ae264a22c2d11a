#!/usr/bin/env bash
# The package as a head office gets it: builds it, installs it with apt-get, and as a new ordinary
# user shows the version, creates the sample database in the user's data folder, exports a month
# and opens the window for a moment. Then checks that the user wrote nothing outside their home
# and /tmp, and that purging the package leaves /usr and /etc as they were before it came.
# Needs root (CI runs as root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

deb=$("$root/scripts/package.sh" | tail -n 1)
echo "Package: $deb"

export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y -q "$deb"; then
    apt-get update -q
    apt-get install -y -q "$deb"
fi

user=tallyport-check
home=/home/$user
cleanup() {
    userdel -r "$user" 2>/dev/null || true
    rm -f /tmp/tallyport-before.txt /tmp/tallyport-after.txt
}
trap cleanup EXIT
useradd --create-home --shell /bin/sh "$user"

# The state without the package but with what it depends on and the user, to compare the purge
# against.
snapshot() { find /usr /etc -xdev | sort; }
dpkg -P tallyport
snapshot >/tmp/tallyport-before.txt
dpkg -i "$deb"
as_user() {
    runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"
}

as_user tallyport --version
as_user tallyport --help | sed -n '/^Pliki programu:/,$p'
as_user mkdir -p "$home/.local/share/tallyport" "$home/export"
as_user tallyport-sample-db "sqlite:$home/.local/share/tallyport/xe.db" --documents 300
# Bounded: a connection that fails is retried for minutes.
printed=$(as_user timeout 120 tallyport export --month 2024-03 --dir "$home/export")
echo "Exported: $printed"
# The path, then the number of documents written: "PATH (dokumentów: N)".
exported=${printed% (dok*}
test -s "$exported"
test -f "$home/.config/tallyport/Profile/Dirararo.VantoraProfil"
# The window stays open until it is stopped: 124 is timeout's "still running".
status=0
as_user QT_QPA_PLATFORM=offscreen timeout 5 tallyport || status=$?
test "$status" -eq 124 || { echo "The window ended with $status"; exit 1; }

written=$(find /usr /etc /var /opt /srv -xdev -user "$user" 2>/dev/null || true)
if [ -n "$written" ]; then
    echo "Written outside the home folder:"; echo "$written"; exit 1
fi

dpkg -P tallyport
snapshot >/tmp/tallyport-after.txt
if ! diff /tmp/tallyport-before.txt /tmp/tallyport-after.txt; then
    echo "Left behind in /usr or /etc after dpkg -P (lines with >)"; exit 1
fi
echo "Package check passed"

#!/usr/bin/env bash
# The package as a head office gets it: builds it, runs lintian on it, installs it with apt-get,
# and as a new ordinary user goes through the README: `tallyport check` before anything else
# (it must write nothing), the first-run lines exactly as the README has them, the scheduled
# export's command, and the Oracle steps with PostgreSQL's ODBC driver standing in for Oracle's
# (`tallyport profile` with the password on standard input, `check`, an export). Then checks that
# the user wrote nothing outside their home and /tmp, that the password is in no file in plain
# text, and that purging the package leaves /usr and /etc as they were before it came.
# Needs root (CI runs as root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "Package check failed: $*" >&2; exit 1; }

deb=$("$root/scripts/package.sh" | tail -n 1)
echo "Package: $deb"

export DEBIAN_FRONTEND=noninteractive
install_packages() {
    if ! apt-get install -y -q "$@"; then
        apt-get update -q
        apt-get install -y -q "$@"
    fi
}

# The package's own checker: an error fails the check, warnings are shown.
command -v lintian >/dev/null || install_packages lintian
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

install_packages "$deb"

user=tallyport-check
home=/home/$user
cluster=$(mktemp -d /tmp/tallyport-package-pg.XXXXXX)
cleanup() {
    "$root/scripts/pg-test-cluster.sh" stop "$cluster"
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
# The user's files with their checksums, the logs aside (every run writes them).
home_files() {
    (cd "$home" && find . -path ./.local/state -prune -o -type f -print0 | sort -z |
        xargs -0r md5sum)
}

as_user tallyport --version
as_user tallyport --help | sed -n '/^Pliki programu:/,$p'

# Before anything else: check finds no database and writes no file of the user's.
before=$(home_files)
status=0
as_user timeout 120 tallyport check || status=$?
[ "$status" -eq 1 ] || fail "check without a database ended with $status"
[ "$(home_files)" = "$before" ] || fail "check wrote into the home folder"
[ ! -e "$home/.config/tallyport" ] || fail "check made ~/.config/tallyport"

# The README's first-run lines as written there: the indented block after "First run as an
# ordinary user". No folder is made for them.
first_run=$(awk '/First run as an ordinary user/ { found = 1; next }
    found && /^    [^ ]/ { print substr($0, 5); block = 1; next }
    found && block && !/^ *$/ { exit }' "$root/README.md")
[ -n "$first_run" ] || fail "no first-run lines found in README.md"
echo "First run, as the README has it:"
echo "$first_run"
output=$(as_user timeout 300 sh -ec "$first_run")
echo "$output"
echo "$output" | grep -q '^Utworzono bazę danych: ' || fail "the sample database said nothing"
exported=$(echo "$output" | sed -n 's/ (dokumentów: \([0-9]*\))$//p')
documents=$(echo "$output" | sed -n 's/.* (dokumentów: \([0-9]*\))$/\1/p')
[ "$exported" = "$home/eksport/1.epp" ] || fail "the export printed '$exported'"
test -s "$exported"
[ "$documents" -gt 0 ] || fail "March 2024 of the sample held no documents"
test -f "$home/.config/tallyport/Profile/Dirararo.VantoraProfil"

# The scheduled export as the shipped service and crontab line run it: the previous month,
# empty in the sample, still gives its file.
examples=/usr/share/doc/tallyport/examples
grep -qx 'Persistent=true' "$examples/tallyport-export.timer" || fail "the timer is not persistent"
if systemd-analyze --version >/dev/null 2>&1; then
    systemd-analyze verify "$examples/tallyport-export.timer" "$examples/tallyport-export.service"
fi
service_command=$(sed -n 's/^ExecStart=//p' "$examples/tallyport-export.service" | sed "s|%h|$home|g")
cron_command=$(grep -v '^#' "$examples/crontab" | cut -d ' ' -f 6-)
for command in "$service_command" "$cron_command"; do
    output=$(as_user timeout 120 sh -ec "$command")
    echo "$output"
    [ "$output" = "$home/eksport/1.epp (dokumentów: 0)" ] || fail "'$command' printed '$output'"
done

# The Oracle steps, PostgreSQL's ODBC driver standing in: a server with the sample, the alias in
# the machine's alias file (the administrator), the profile with the password on standard input
# and check (the user), then an export.
url=$("$root/scripts/pg-test-cluster.sh" start "$cluster")
port=$(echo "$url" | sed 's|.*@127.0.0.1:\([0-9]*\)/.*|\1|')
server_password=$(echo "$url" | sed 's|postgresql://[^:]*:\([^@]*\)@.*|\1|')
as_user tallyport-sample-db "$url" --documents 300
cat >>/etc/tallyport/aliases.ini <<EOF
central=odbc:Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=postgres;UseDeclareFetch=1;Fetch=5000
EOF
printf '%s\n' "$server_password" |
    as_user tallyport profile -P=Centrala --user tallyport --alias central
as_user tallyport profile --show -P=Centrala
before=$(home_files)
checked=$(as_user timeout 120 tallyport check -P=Centrala)
echo "$checked"
[ "$(home_files)" = "$before" ] || fail "check wrote into the home folder"
echo "$checked" | grep -qx 'Baza danych: PostgreSQL przez ODBC' || fail "check did not go through ODBC"
echo "$checked" | grep -qx "Alias: central, plik aliasów /etc/tallyport/aliases.ini" ||
    fail "check did not name the alias file"
as_user timeout 120 tallyport export -P=Centrala --month 2024-03 --dir "$home/centrala"
test -s "$home/centrala/1.epp"
if grep -rlF "$server_password" "$home" /etc/tallyport; then
    fail "the profile's password is in a file in plain text"
fi

# Completion of the commands.
completed=$(bash -c 'source /usr/share/bash-completion/completions/tallyport
    COMP_WORDS=(tallyport pro); COMP_CWORD=1; _tallyport; echo "${COMPREPLY[*]}"')
[ "$completed" = "profile" ] || fail "bash completion gave '$completed'"

# The window stays open until it is stopped: 124 is timeout's "still running".
status=0
as_user QT_QPA_PLATFORM=offscreen timeout 5 tallyport || status=$?
test "$status" -eq 124 || fail "the window ended with $status"

written=$(find /usr /etc /var /opt /srv -xdev -user "$user" 2>/dev/null || true)
if [ -n "$written" ]; then
    echo "$written"; fail "written outside the home folder"
fi

dpkg -P tallyport
snapshot >/tmp/tallyport-after.txt
if ! diff /tmp/tallyport-before.txt /tmp/tallyport-after.txt; then
    fail "left behind in /usr or /etc after dpkg -P (lines with >)"
fi
echo "Package check passed"

#!/usr/bin/env bash
# Installs what Tallyport needs to build and test on Debian 12, skipping what is already there.
set -euo pipefail

packages=(
    build-essential cmake ccache
    qt6-base-dev
    unixodbc unixodbc-dev
    qt6-translations-l10n
    libgtest-dev libgmock-dev
    postgresql odbc-postgresql postgresql-15-orafce
    sqlite3 libsqlite3-dev
    libpq-dev
    locales
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

# The tests run under a Polish numeric locale as well, as the offices do.
if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
    echo "Generating the locale pl_PL.UTF-8"
    "${sudo_cmd[@]}" localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
fi

#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages.txt that are missing; does nothing when all are there.
# `scripts/deps.sh dev` adds those of scripts/packages-dev.txt (the tests, the browser build, the editor).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages.txt")
for extra in "$@"; do
  [ -f "$here/packages-$extra.txt" ] || { echo "deps: no list scripts/packages-$extra.txt" >&2; exit 2; }
  lists+=("$here/packages-$extra.txt")
done
mapfile -t wanted < <(cat "${lists[@]}" | grep -v -E '^\s*(#|$)')
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "deps: these packages are missing and I am neither root nor able to use sudo: ${missing[*]}" >&2
  echo "deps: install them with your package manager, then run make again" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

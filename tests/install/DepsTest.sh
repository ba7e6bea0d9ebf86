#!/usr/bin/env bash
# scripts/deps.sh with stand-ins for id, sudo, dpkg-query and apt-get in a folder of its own:
# what it does and says as a user without root and sudo, as root when apt-get fails, through
# sudo, and when everything is installed.
#   DepsTest.sh SOURCE_DIR
set -uo pipefail
deps=$1/scripts/deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The tools deps.sh uses, and nothing else from the system (no real sudo or apt-get).
mkdir "$work/bin"
for tool in bash cat grep mktemp rm env basename dirname; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done
stub() {  # name, body
  printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stub dpkg-query '[ -n "${INSTALLED:-}" ] && echo "install ok installed"; exit 0'
stub apt-get 'echo "apt-get $*" >>"$CALLS"; echo "E: Unable to locate package nosuch-package"; exit "${APT_STATUS:-0}"'
stub id 'echo "$USER_ID"'

# Runs tovrim_install_packages with the given settings; sets out, err, code and calls.
install() {  # VAR=value … -- packages …
  local settings=()
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  : >"$work/calls"
  env -i PATH="$work/bin" CALLS="$work/calls" USER_ID=1000 "${settings[@]}" \
    bash -c '. "$0"; tovrim_install_packages "$@"' "$deps" "$@" >"$work/out" 2>"$work/err"
  code=$?
  out=$(cat "$work/out"); err=$(cat "$work/err"); calls=$(cat "$work/calls")
}
check() {  # description, condition…
  local what=$1; shift
  if ! "$@"; then
    echo "FAILED: $what"; echo "  stdout: $out"; echo "  stderr: $err"; echo "  apt-get calls: $calls"
    failures=$((failures + 1))
  fi
}
contains() { [[ $1 == *"$2"* ]]; }

install -- fann-x qt-y
check "without root and sudo: fails" [ $code -ne 0 ]
check "without root and sudo: no apt-get" [ -z "$calls" ]
check "without root and sudo: names the packages and the command" \
  contains "$err" "apt-get install --no-install-recommends fann-x qt-y"

install USER_ID=0 APT_STATUS=100 -- nosuch-package
check "apt-get fails: fails" [ $code -ne 0 ]
check "apt-get fails: its output is shown" contains "$err" "E: Unable to locate package nosuch-package"

stub sudo '"$@"'
install -- fann-x
check "through sudo: succeeds" [ $code -eq 0 ]
check "through sudo: installs what is missing" contains "$calls" "install -y --no-install-recommends fann-x"
check "through sudo: quiet when apt-get succeeds" [ "$out" = "Installing: fann-x" ]

install INSTALLED=1 -- fann-x
check "all installed: succeeds" [ $code -eq 0 ]
check "all installed: no apt-get and nothing said" [ -z "$calls$out$err" ]

[ $failures -eq 0 ] && echo "deps.sh: all cases passed"
exit $((failures > 0))

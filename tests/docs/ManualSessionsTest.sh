#!/usr/bin/env bash
# The manual's sessions as written: every `$ ` command of its console blocks (a command whose
# quotes are open goes on over the next lines), run in order from an empty folder with tovrim-cli
# on PATH. A command whose shown output starts with an error message ("tovrim-cli: ") must fail,
# every other one succeed. The recipes' runs (sh tune-*.sh, and the PLAN they read) need a
# cluster and are run by the recipes' own tests.
#   ManualSessionsTest.sh TOVRIM-CLI MANUAL
set -uo pipefail
cli=$1
manual=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/run"
ln -s "$cli" "$work/bin/tovrim-cli"
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# Each command on one record: its text, a tab, "fails" or "runs".
commands=$(awk '
  function flush() {
    if (command == "") return
    gsub(/\n/, "\x1e", command)
    print command "\t" (failing ? "fails" : "runs")
    command = ""
  }
  /^```console/ { inside = 1; next }
  /^```/ { if (inside) flush(); inside = 0; next }
  !inside { next }
  open { command = command "\n" $0; open = gsub(/\x27/, "&", command) % 2; next }
  /^\$ / { flush(); command = substr($0, 3); failing = 0; open = gsub(/\x27/, "&", command) % 2; shown = 0; next }
  command != "" && !shown { failing = /^tovrim-cli: /; shown = 1 }
  END { flush() }' "$manual")
[ -n "$commands" ] || fail "no sessions in $manual"

cd "$work/run"
count=0
while IFS=$'\t' read -r command expected; do
  command=${command//$'\x1e'/$'\n'}
  case $command in
    "sh tune-"* | "export PLAN="*) continue ;;
  esac
  count=$((count + 1))
  PATH=$work/bin:$PATH bash -o pipefail -c "$command" >"$work/out" 2>&1
  code=$?
  if [ "$expected" = runs ] && [ $code -ne 0 ]; then fail "$command: exit $code: $(cat "$work/out")"; fi
  if [ "$expected" = fails ] && [ $code -eq 0 ]; then fail "$command: should fail: $(cat "$work/out")"; fi
done < <(printf '%s\n' "$commands")
[ $count -ge 30 ] || fail "only $count commands found"
[ $failures -eq 0 ]

#!/usr/bin/env bash
# tovrim-cli's shell completion as bash runs it on a few partial command lines, in a folder of
# the test's own; then the zsh and fish scripts read by their shells (each where installed).
#   CompletionTest.sh TOVRIM-CLI
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch sums.data seed.net

"$cli" completion bash > completion.bash
. ./completion.bash
failures=0
expect() {  # expect "WANTED" WORD...: completes the last word
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tovrim_cli || true  # compopt fails outside a real completion
  local got="${COMPREPLY[*]}"
  if [ "$got" != "$wanted" ]; then
    echo "FAILED: '$*' completed to '$got', not '$wanted'" >&2
    failures=$((failures + 1))
  fi
}
expect "train train-file" tovrim-cli tr
expect "table" tovrim-cli -q ta
expect "--presses" tovrim-cli train --pr
expect "rprop" tovrim-cli train-file seed.net sums.data --algorithm r
expect "sigmoid_stepwise sigmoid_symmetric sigmoid_symmetric_stepwise" tovrim-cli create 2 1 --hidden-function sigmoid_s
# An old spelling kept for scripts is not offered.
expect "--hidden-function" tovrim-cli create 2 1 --hidd
expect "--max-epochs" tovrim-cli train-file seed.net sums.data --max-ep
expect "" tovrim-cli train-file seed.net sums.data --epo
# A list: the names not written yet, after those written.
expect "rprop,incremental rprop,batch rprop,quickprop rprop,sarprop" tovrim-cli tune sums.data --algorithms rprop,
expect "rprop,quickprop" tovrim-cli tune sums.data --algorithms rprop,q
expect "batch,rprop,incremental batch,rprop,quickprop batch,rprop,sarprop" tovrim-cli tune sums.data --algorithms batch,rprop,
expect "incremental batch rprop quickprop sarprop" tovrim-cli tune sums.data --algorithms ""
expect "linear,elliot linear,elliot_symmetric" tovrim-cli tune sums.data --hidden-functions linear,el
# The shells after completion.
expect "bash zsh fish" tovrim-cli completion ""
expect "zsh" tovrim-cli completion z
expect "seed.net" tovrim-cli draw se
expect "sums.data" tovrim-cli test seed.net su
expect "" tovrim-cli train --presses ""
expect "--curve --curve-every" tovrim-cli train-file seed.net sums.data --cur

for shell in zsh fish; do
  if command -v $shell >/dev/null; then
    "$cli" completion $shell > completion.$shell
    if [ $shell = zsh ]; then zsh -n completion.zsh; else fish --no-execute completion.fish; fi ||
      { echo "FAILED: $shell does not read its completion" >&2; failures=$((failures + 1)); }
    if [ $shell = fish ]; then
      # fish completes a command line itself (complete -C), sorted: a list, and the shells.
      fishes() { fish --no-config -c "source completion.fish; complete -C '$1'" | cut -f1 | tr '\n' ' '; }
      for line in "tovrim-cli tune sums.data --algorithms rprop,q|rprop,quickprop " \
                  "tovrim-cli completion |bash fish zsh " \
                  "tovrim-cli create 2 1 --hidd|--hidden-function "; do
        got=$(fishes "${line%%|*}")
        [ "$got" = "${line#*|}" ] ||
          { echo "FAILED: fish completed '${line%%|*}' to '$got', not '${line#*|}'" >&2; failures=$((failures + 1)); }
      done
    fi
  else
    echo "$shell is not installed: its script is not read"
  fi
done
[ $failures -eq 0 ]

#!/usr/bin/env bash
# tovrim-cli's commands and the window's start against bare programs on the library (bench/bare):
# interleaved repetitions, medians, ratios. Usage: bench/commands.sh BUILD_DIR [REPETITIONS]
set -euo pipefail
build=${1:?"the build folder"}
repetitions=${2:-7}
bin=$build/bench
cli=$build/cli/tovrim-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The inputs: a 2-5-2-1 network, 300,000 lines of inputs, 600,000 samples (16 MB), the 121 sums.
"$cli" create 2 5 2 1 --seed 3 -o "$work/net.net"
awk 'BEGIN { srand(1); for (i = 0; i < 300000; i++) printf "%.6g %.6g\n", rand() * 10, rand() * 10 }' >"$work/lines"
awk 'BEGIN { srand(2); n = 600000; print n, 2, 1
  for (i = 0; i < n; i++) { a = int(rand() * 11); b = int(rand() * 11)
    printf "%.6f %.6f\n%.6f\n", a / 20, b / 20, (a + b) / 20 } }' >"$work/big.data"
"$cli" make-data "$work/sums.data"
epochs=30000

# One measured run: "wall cpu peak-KiB" appended to the file named $1.
measure() {
  local into=$1 in=$2
  shift 2
  "$bin/measure" "$in" "$work/out" "$@" >>"$work/$into"
}

window=false
if command -v Xvfb >/dev/null && [ -x "$bin/viewable" ] && [ -x "$build/app/Tovrim" ]; then
  display=:97
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  sleep 1
  window=true
fi

for ((r = 0; r < repetitions; r++)); do
  # Each pair in both orders, alternately.
  pairs=(run test add train curve window)
  for pair in "${pairs[@]}"; do
    for side in $([ $((r % 2)) -eq 0 ] && echo "bare ours" || echo "ours bare"); do
      case $pair-$side in
        run-bare) measure run-bare "$work/lines" "$bin/bare-run" "$work/net.net" ;;
        run-ours) measure run-ours "$work/lines" "$cli" run "$work/net.net" ;;
        test-bare) measure test-bare /dev/null "$bin/bare-test" "$work/net.net" "$work/big.data" ;;
        test-ours) measure test-ours /dev/null "$cli" test "$work/net.net" "$work/big.data" ;;
        add-bare) measure add-bare /dev/null "$bin/bare-add" "$work/net.net" 3 4 ;;
        add-ours) measure add-ours /dev/null "$cli" add "$work/net.net" 3 4 ;;
        train-bare) measure train-bare /dev/null "$bin/bare-train" "$work/net.net" "$work/sums.data" "$work/t1.net" $epochs 0 ;;
        train-ours) measure train-ours /dev/null "$cli" train-file "$work/net.net" "$work/sums.data" -o "$work/t2.net" \
                      --max-epochs $epochs --desired-error 0 ;;
        curve-bare) measure curve-bare /dev/null "$bin/bare-train" "$work/net.net" "$work/sums.data" "$work/t1.net" $epochs 0 1000 ;;
        curve-ours) measure curve-ours /dev/null "$cli" train-file "$work/net.net" "$work/sums.data" -o "$work/t2.net" \
                      --max-epochs $epochs --desired-error 0 --curve "$work/c.csv" --curve-every 1000 ;;
        window-bare) $window && DISPLAY=$display "$bin/viewable" "$bin/bare-window" >>"$work/window-bare" ;;
        window-ours) $window && DISPLAY=$display "$bin/viewable" "$build/app/Tovrim" >>"$work/window-ours" ;;
      esac
    done
  done
done

# median FILE COLUMN
median() { awk -v c="$2" '{print $c}' "$work/$1" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
row() {  # name, what, ours, bare, unit, goal
  printf "%-44s %10s %10s %6s   goal %s\n" "$1" "$3$5" "$4$5" "$(ratio "$3" "$4")" "$6"
}
echo
# CPU time (user + system) for the commands, which a busy machine disturbs less than wall time.
echo "medians of $repetitions                             tovrim       bare  ratio"
row "run, 300000 lines of stdin (cpu s)" x "$(median run-ours 2)" "$(median run-bare 2)" "" "<= 1.2"
row "run, 300000 lines of stdin (wall s)" x "$(median run-ours 1)" "$(median run-bare 1)" "" "<= 1.2"
row "test, 600000 samples, 16 MB (cpu s)" x "$(median test-ours 2)" "$(median test-bare 2)" "" "<= 1.0"
row "test, 600000 samples, 16 MB (peak KiB)" x "$(median test-ours 3)" "$(median test-bare 3)" "" "<= 1.2"
row "add NET 3 4 (cpu s)" x "$(median add-ours 2)" "$(median add-bare 2)" "" "<= 3.5"
row "train-file, $epochs epochs of the sums (cpu s)" x "$(median train-ours 2)" "$(median train-bare 2)" "" "<= 1.02"
row "train-file --curve c.csv (cpu s)" x "$(median curve-ours 2)" "$(median curve-bare 2)" "" "<= 1.02"
if $window; then
  row "window, start to viewable on Xvfb (s)" x "$(median window-ours 1)" "$(median window-bare 1)" "" "<= 1.10"
else
  echo "window: not measured (needs Xvfb and the viewable program, which needs Xlib)"
fi

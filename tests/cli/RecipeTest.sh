# Sourced by the tests that run the manual's distributed recipes (docs/recipes/ and the Indexed
# Job's manifest): a private folder, removed at exit after stop_daemons (which a test that
# starts daemons defines), tovrim-cli on the PATH, a small plan in PLAN, and the unsharded tune's
# table and network that each merge must give byte for byte.
# Usage: . RecipeTest.sh TEST_NAME TOVRIM_CLI SOURCE_DIR
set -euo pipefail
test_name=$1
cli=$(realpath "$2")
source_dir=$(realpath "$3")
recipes=$source_dir/docs/recipes
work=$(mktemp -d)
# The folders above a munge socket must be open to all (munged checks them).
chmod 755 "$work"
stop_daemons() { :; }
trap 'stop_daemons; rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/home"
ln -s "$cli" "$work/bin/tovrim-cli"
export PATH=$work/bin:$PATH HOME=$work/home
cd "$work"
tovrim-cli make-data sums.data
# 12 runs: uneven shards for 8 tasks.
export PLAN="sums.data --layers 2 3 1 --layers 2 1 --seeds 3 --algorithms rprop,quickprop --epochs 20 --jobs 1"
tovrim-cli tune $PLAN -o whole.net > whole.txt

# Says why the test cannot run here, in the words that CTest takes for a skip, and ends it.
skip() {
  echo "$*: test $test_name is skipped"
  exit 0
}

# The manual must show the recipe as the test runs it.
expect_in_manual() {
  local manual recipe
  manual=$(<"$source_dir/docs/manual.md")
  recipe=$(<"$1")
  if [[ $manual != *"$recipe"* ]]; then
    echo "docs/manual.md does not show $1 as it is" >&2
    return 1
  fi
}

# A recipe run in a fresh folder: its table and best.net must be the unsharded run's.
# Usage: expect_unsharded FOLDER COMMAND...
expect_unsharded() {
  local folder=$1
  shift
  mkdir "$work/$folder"
  (cd "$work/$folder" && cp ../sums.data . && "$@" > table.txt)
  cmp "$work/whole.txt" "$work/$folder/table.txt"
  cmp "$work/whole.net" "$work/$folder/best.net"
  echo "$folder: merged as the unsharded run ($(date +%T))"
}

# A free TCP port on 127.0.0.1 (nothing answers there).
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

# Waits up to 60 s for a command to succeed.
wait_for() {
  local i
  for ((i = 0; i < 120; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.5
  done
  return 1
}

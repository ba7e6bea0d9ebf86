#!/bin/bash
# A tune plan run as 3 shards through GNU parallel, 2 at a time as a job array would, then merged:
# the table, the JSON and the best network must be those of the unsharded run, byte for byte.
# Usage: TuneShardsParallel.sh TOVRIM_CLI
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$cli" make-data sums.data
plan=(tune sums.data --layers 2 3 1 --layers 2 1 --seeds 2 --algorithms rprop,sarprop,quickprop --epochs 30 --jobs 1)
"$cli" "${plan[@]}" -o whole.net > whole.txt
"$cli" "${plan[@]}" --json > whole.json
parallel --will-cite -q -j2 --halt now,fail=1 "$cli" "${plan[@]}" --shard {}/3 --shard-out s{}.json ::: 1 2 3
"$cli" tune-merge s3.json s1.json s2.json -o merged.net > merged.txt
"$cli" tune-merge --json s1.json s2.json s3.json > merged.json
cmp whole.txt merged.txt
cmp whole.json merged.json
cmp whole.net merged.net
test -s whole.net
echo "3 shards through parallel merged into the unsharded run's table, JSON and network"

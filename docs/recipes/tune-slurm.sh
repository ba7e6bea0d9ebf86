#!/bin/sh
# Slurm: tune-array.sh as a job array, one shard per task, then the merge into best.net and the
# table. Run it in the data's folder, on a file system that every node sees, with the plan in
# PLAN; further options go to sbatch (--array=0-3, 5-12:2 or 1-8%2 instead of the script's 1-8).
# sbatch --wait returns once every task has ended, with 0 even when one failed: tune-merge,
# which refuses a missing shard, is the check.
set -e
: "${PLAN:?export PLAN, the tune options}"
rm -f shard-*.json
sbatch --wait --quiet "$@" "$(dirname "$0")/tune-array.sh"
tovrim-cli tune-merge shard-*.json -o best.net

#!/bin/sh
# MPI: one rank per shard (Open MPI numbers the ranks in OMPI_COMM_WORLD_RANK), then the merge
# into best.net and the table. -x PLAN passes the plan to every rank, on other hosts too (name
# them with --host or --hostfile); --allow-run-as-root is for a run as root, --oversubscribe for
# more ranks than cores: drop them where they do not apply.
set -e
: "${PLAN:?export PLAN, the tune options}"
rm -f shard-*.json
mpirun --allow-run-as-root --oversubscribe -x PLAN -n 8 \
  sh -c 'exec tovrim-cli tune $PLAN --shard-from-env --shard-out shard-$OMPI_COMM_WORLD_RANK.json'
tovrim-cli tune-merge shard-*.json -o best.net

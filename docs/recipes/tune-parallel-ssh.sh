#!/bin/sh
# GNU parallel over ssh: 8 shards spread over the hosts in HOSTS (parallel's --sshlogin list,
# e.g. host1,host2), then the merge here into best.net and the table. Each host needs rsync and
# tovrim-cli on its PATH. FILES names the files that PLAN reads: each job gets them in a fresh
# folder on its host (--wd ...), its shard comes back, and --cleanup removes the folder's files.
set -e
: "${PLAN:?export PLAN, the tune options}" "${HOSTS:?export HOSTS, the ssh hosts}" "${FILES:?export FILES, the files that PLAN reads}"
rm -f shard-*.json
set --
for file in $FILES; do set -- "$@" --transferfile "$file"; done
parallel --will-cite -S "$HOSTS" --wd ... "$@" --return shard-{}.json --cleanup --halt now,fail=1 \
  tovrim-cli tune $PLAN --shard {}/8 --shard-out shard-{}.json ::: 1 2 3 4 5 6 7 8
tovrim-cli tune-merge shard-*.json -o best.net

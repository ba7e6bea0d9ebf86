#!/bin/bash
# The manual's Slurm recipe, docs/recipes/tune-slurm.sh submitting tune-array.sh, run on a
# one-node Slurm cluster that this test brings up on 127.0.0.1 in its private folder: its own
# slurm.conf (given by SLURM_CONF and -f), munge key and socket, spool, logs and ports, nothing
# of the system's read or written; the daemons stopped by their process ids at exit. The script's
# own array 1-8, arrays from 0 and from 5, a throttled one and a stepped one: each merge must be
# the unsharded tune's table and network, byte for byte. A listed array's tasks refuse to train,
# and so the recipe fails. Tasks of a plain srun take their shards from SLURM_PROCID.
# Usage: TuneSlurm.sh TOVRIM_CLI SOURCE_DIR
. "$(dirname "$0")/RecipeTest.sh" TuneSlurm "$@"
expect_in_manual "$recipes/tune-array.sh"
expect_in_manual "$recipes/tune-slurm.sh"
for daemon in munged slurmctld slurmd sbatch; do
  command -v "$daemon" >/dev/null || PATH=$PATH:/usr/sbin command -v "$daemon" >/dev/null ||
    skip "$daemon is missing (Debian packages munge and slurm-wlm)"
done
export PATH=$PATH:/usr/sbin

cluster=$work/cluster
mkdir -p "$cluster/munge" "$cluster/state" "$cluster/spool"
chmod 700 "$cluster/munge"
head -c 1024 /dev/urandom > "$cluster/munge/munge.key"
chmod 400 "$cluster/munge/munge.key"
pids=()
stop_daemons() {
  if [ -n "${SLURM_CONF:-}" ] && [ ${#pids[@]} -gt 1 ]; then
    # Jobs left by a failure end before their daemons.
    squeue -h -o %A 2>/dev/null | xargs -r scancel 2>/dev/null || true
    wait_for sh -c '[ -z "$(squeue -h 2>/dev/null)" ]' || true
    # Each step's slurmstepd keeps a socket in the spool until it has ended.
    wait_for sh -c '[ -z "$(find "$1" -type s)" ]' sh "$cluster/spool" || true
  fi
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}
# Says why a daemon did not come up, with the end of its log, as a skip.
daemon_failed() {
  tail -n 20 "$2" 2>/dev/null || true
  skip "$1 did not start here (its log above)"
}

munged -F --force --socket="$cluster/munge/socket" --key-file="$cluster/munge/munge.key" \
  --log-file="$cluster/munge/log" --pid-file="$cluster/munge/pid" --seed-file="$cluster/munge/seed" \
  > "$cluster/munged.out" 2>&1 &
pids+=($!)
wait_for test -S "$cluster/munge/socket" || daemon_failed munged "$cluster/munged.out"

node=$(hostname -s)
cat > "$cluster/slurm.conf" <<CONF
ClusterName=tovrimtest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$cluster/munge/socket
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/slurmctld.pid
SlurmdPidFile=$cluster/slurmd.pid
SlurmctldLogFile=$cluster/slurmctld.log
SlurmdLogFile=$cluster/slurmd.log
PlugStackConfig=$cluster/plugstack.conf
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=tune Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
: > "$cluster/plugstack.conf"
export SLURM_CONF=$cluster/slurm.conf
slurmctld -D -f "$SLURM_CONF" > "$cluster/slurmctld.out" 2>&1 &
pids+=($!)
wait_for scontrol ping || daemon_failed slurmctld "$cluster/slurmctld.log"
slurmd -D -f "$SLURM_CONF" > "$cluster/slurmd.out" 2>&1 &
pids+=($!)
wait_for sh -c 'sinfo -h -o %T | grep -qx idle' || daemon_failed slurmd "$cluster/slurmd.log"

# The recipes run side by side, each in its own folder, as the cluster queues their tasks.
runs=()
for array in "" --array=0-3 --array=5-8 --array=1-8%2 --array=1-7:2; do
  expect_unsharded "slurm${array#--array=}" sh "$recipes/tune-slurm.sh" $array &
  runs+=($!)
done

# A list is no progression that the array's variables describe: every task refuses, naming
# the form to give, and the recipe's merge finds no shard.
listed() {
  mkdir listed
  if (cd listed && cp ../sums.data . && sh "$recipes/tune-slurm.sh" --array=1,2,4 > table.txt); then
    echo "a listed array was merged" >&2
    return 1
  fi
  [ "$(grep -l "A-B or A-B:S" listed/slurm-*.out | wc -l)" -eq 3 ] || { cat listed/slurm-*.out >&2; return 1; }
  echo "listed array: refused by each task"
}
listed &
runs+=($!)

# Plain srun: four tasks, more than the node's cores.
expect_unsharded srun sh -c 'srun --overcommit -n 4 sh -c '\''exec tovrim-cli tune $PLAN --shard-from-env --shard-out shard-$SLURM_PROCID.json'\'' && tovrim-cli tune-merge shard-*.json -o best.net' &
runs+=($!)

status=0
for run in "${runs[@]}"; do wait "$run" || status=1; done
exit $status

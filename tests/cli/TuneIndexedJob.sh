#!/bin/bash
# The manual's Kubernetes recipe, docs/tune-indexed-job.yaml, without a cluster: its container's
# command run as its pods run it, once for each index 0..completions-1 in JOB_COMPLETION_INDEX,
# in one folder as in the pods' shared volume, then merged: the table and the network must be the
# unsharded tune's, byte for byte, so --shard-count must be the Job's completions and the indices
# must count as --shard-from-env counts them. The index after the last is refused. PLAN is the
# test's small plan, not the manifest's.
# Usage: TuneIndexedJob.sh TOVRIM_CLI SOURCE_DIR
. "$(dirname "$0")/RecipeTest.sh" TuneIndexedJob "$@"
manifest=$source_dir/docs/tune-indexed-job.yaml
expect_in_manual "$manifest"
grep -qx '  completionMode: Indexed' "$manifest"
completions=$(sed -n 's/^  completions: \([0-9]*\)$/\1/p' "$manifest")
# The command's third word, its shell's script, as JSON quotes it (no escapes in it).
command=$(sed -n 's/^ *command: \["sh", "-c", "\([^"\\]*\)"\]$/\1/p' "$manifest")
[ -n "$completions" ] && [ -n "$command" ] || { echo "no completions or command in $manifest" >&2; exit 1; }
run_pods() {
  local index
  for ((index = 0; index < completions; index++)); do
    JOB_COMPLETION_INDEX=$index sh -c "$command"
  done
  tovrim-cli tune-merge shard-*.json -o best.net
}
expect_unsharded pods run_pods
status=0
(cd pods && JOB_COMPLETION_INDEX=$completions sh -c "$command") 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "index $completions of $completions pods: exit code $status, not 2" >&2; exit 1; }
echo "index $completions refused"

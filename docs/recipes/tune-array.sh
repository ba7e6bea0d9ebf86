#!/bin/sh
# One shard of a tune plan per task of a Slurm job array; tune-slurm.sh submits it. The plan
# comes in PLAN, exported where it is submitted (sbatch passes the environment on).
#SBATCH --array=1-8
exec tovrim-cli tune $PLAN --shard-from-env --shard-out shard-$SLURM_ARRAY_TASK_ID.json

#!/bin/bash
# The manual's MPI recipe, docs/recipes/tune-mpi.sh, run as it is by Open MPI's mpirun on this
# machine: its merge must be the unsharded tune's table and network, byte for byte.
# Usage: TuneMpi.sh TOVRIM_CLI SOURCE_DIR
. "$(dirname "$0")/RecipeTest.sh" TuneMpi "$@"
expect_in_manual "$recipes/tune-mpi.sh"
command -v mpirun >/dev/null || skip "mpirun is missing (Debian package openmpi-bin)"
expect_unsharded mpi sh "$recipes/tune-mpi.sh"

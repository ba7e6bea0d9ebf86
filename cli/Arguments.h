#pragma once
// What tovrim-cli's subcommands share on the command line, one file a job:
//
//   InputArguments.h   NET and DATA: the networks and data files they name, read and checked
//   Validators.h       the checks on options' values, and the choice among the library's names
//                      (whose tables, both ways, are the workbench's Names.h)
//   SharedOptions.h    the options that several subcommands take (-o, --from, --seed, --json, ...)
//   TrainingOptions.h  the options of a training's set-up (the workbench's TTrainingSetup)
//   SideCarNames.h     the side-car of names beside a file named on the command line
//
// A subcommand includes this header for all of them.

#include "InputArguments.h"
#include "Names.h"
#include "SharedOptions.h"
#include "SideCarNames.h"
#include "TrainingOptions.h"
#include "Validators.h"

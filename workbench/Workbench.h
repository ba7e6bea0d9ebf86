#pragma once
// The workbench: what tovrim-cli does with networks and data files, apart from any command line,
// terminal or window. Data flows one way through it:
//
//   a network (made or loaded by the caller, with the caller's settings)
//     + a data file, read once and checked by the caller (TTrainingDataFile; trainings and
//       tests share it and leave it as it is)
//     -> a training: TrainFromFile, GrowFromFile (FileTraining.h) or the search of RunCandidates
//        (Tuning.h; tune's whole job in TuneSession.h, its shard files in TuneShards.h), each
//        reporting steps and errors to the caller's job control (JobControl.h), which may stop it
//     -> one result value: the final error, the steps done, curve points, the first step whose
//        error was not finite (TDivergence), and the trained network in place
//     -> back to the caller, which prints it, refuses a diverged network (Divergence.h) and
//        writes the files.
//
// Nothing here reads options, prints or writes a file of the user's; every failure is an
// Exception (network/Errors.h) raised to the caller. Qt Core and threads, on network and demo.

#include "Divergence.h"
#include "FileTraining.h"
#include "Names.h"
#include "TuneSession.h"
#include "TuneShards.h"
#include "Tuning.h"

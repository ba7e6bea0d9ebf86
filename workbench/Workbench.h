#pragma once
// The workbench: what tovrim-cli does with networks and data files, apart from any command line,
// terminal or window. Data flows one way through it:
//
//   a network (made or loaded by the caller), given the caller's set-up (TTrainingSetup,
//     TrainingSetup.h, in one order; the names of the library's codes both ways in Names.h)
//     + a data file, read once and checked by the caller (TTrainingDataFile; trainings and
//       tests share it and leave it as it is)
//     -> a training: TrainFromFile, GrowFromFile (FileTraining.h) or the search of RunCandidates
//        (Tuning.h; tune's whole job in TuneSession.h, its shard files in TuneShards.h), each
//        reporting steps and errors to the caller's job control (JobControl.h), which may stop it
//     -> one result value: the final error, the steps done, curve points, the first step whose
//        error was not finite (TDivergence), the trained network in place, and which network
//        to save (TFileTrainingResult::Saved)
//     -> back to the caller, which prints it, refuses a diverged network (Divergence.h) and
//        writes the files.
//
// A network's evaluation on a data file (Evaluate, Evaluation.h) goes the same way: the test
// result and the class report (Classes.h) in one value; the caller formats and prints them.
//
// Nothing here reads options, prints or writes a file of the user's; every failure is an
// Exception (network/Errors.h) raised to the caller. Qt Core and threads, on network and values/.

#include "Divergence.h"
#include "Evaluation.h"
#include "FileTraining.h"
#include "Names.h"
#include "NetworkBytes.h"
#include "TrainingSetup.h"
#include "TuneSession.h"
#include "TuneShards.h"
#include "Tuning.h"

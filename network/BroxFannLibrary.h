#pragma once
// What TBroxFann's files share about the library behind it; not part of the wrapper's interface.

#include "FannTypes.h"

// The library's messages go to standard error by default; ours are the ones the user sees.
void SilenceLibrary(PFann ann);
// The same for the errors that the library reports without a network (a creation that finds no
// memory): its default log, which the whole process shares, is silenced once, before the first
// network, and never set again, so that two jobs at once never write to or read each other's
// log. A training's failures are read from its own network's error code; the few that the library
// would report without a network are checked before it starts.
void SilenceLibraryDefaultLog();
// fann_copy of ann. The library's 2.2 release copies the candidates' scores of a cascade training
// that runs now, and fann_destroy never frees them: the copy, which is no such training, drops
// them (a cascade training of its own makes new ones).
PFann CopyFann(PFann ann);
// A neuron's activation function cannot be trained by (a step): the library's error 12.
[[noreturn]] void RaiseUntrainable();

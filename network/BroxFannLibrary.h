#pragma once
// What TBroxFann's files share about the library behind it; not part of the wrapper's interface.

#include "FannTypes.h"

// The library's messages go to standard error by default; ours are the ones the user sees.
void SilenceLibrary(PFann ann);
// The same for the errors that the library reports without a network (a creation that finds no
// memory): its default log, which the whole process shares, is silenced before the first network.
void SilenceLibraryDefaultLog();
// A neuron's activation function cannot be trained by (a step): the library's error 12.
[[noreturn]] void RaiseUntrainable();

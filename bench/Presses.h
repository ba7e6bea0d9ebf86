#pragma once
// One press's training, done two ways: straight on the library, and through TBroxFann. Kept
// out of line so that instruction counts can be taken for exactly these functions.

#include "BroxFann.h"

// The 2-5-2-1 network made with the same library calls and defaults as TBroxFann's
// constructor, seeded the same way.
PFann MakeBareNetwork(unsigned seed);

// epochs x 121 steps in the train command's order, calling fann_train directly.
void BarePress(PFann ann, int epochs);

// The same steps through the train command's own loop.
void WrapperPress(TBroxFann& net, int epochs);

// The same steps recording a learning curve at its default interval, as train --curve does.
void CurvePress(TBroxFann& net, int epochs);

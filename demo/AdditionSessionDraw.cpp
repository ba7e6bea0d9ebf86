// The session's draw step, apart from the rest so that the session needs Qt Gui only where it draws.

#include "AdditionSession.h"

void TAdditionSession::Draw(QImage& bitmap) const
{
    Existing().CreateNeuronBmp(bitmap);
}

// The draw command, apart from the rest so that the commands need Qt Gui only where they draw.

#include "TovrimCommands.h"

void TTovrimCommands::Draw(QImage& bitmap) const
{
    Existing().CreateNeuronBmp(bitmap);
}

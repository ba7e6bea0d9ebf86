// Runs one variant of a press for instruction counting under callgrind:
//   press bare|wrapper|curve EPOCHS

#include "Presses.h"
#include "Task.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: press bare|wrapper|curve EPOCHS\n");
        return 2;
    }
    // A non-numeric count reads as 0 epochs, which trains nothing and prints the starting error.
    const int epochs = std::atoi(argv[2]);
    if (std::strcmp(argv[1], "bare") == 0) {
        // Seed 1 in both branches, so all three modes start from the same weights and their
        // printed errors can be compared.
        PFann ann = MakeBareNetwork(1);
        BarePress(ann, epochs);
        std::printf("%.7f\n", static_cast<double>(fann_get_MSE(ann)));
        fann_destroy(ann);
    } else {
        const TTask& task = AdditionTask();
        TBroxFann net(task.Layers(), task.ConnectionRate(), 1);
        // Any mode other than bare or curve runs the wrapper press.
        if (std::strcmp(argv[1], "curve") == 0) CurvePress(net, epochs);
        else WrapperPress(net, epochs);
        std::printf("%.7f\n", static_cast<double>(net.GetMSE()));
    }
    return 0;
}

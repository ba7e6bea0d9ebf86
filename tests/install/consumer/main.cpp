// Creates a network, trains it a few steps, saves it, loads it into a second object and checks
// that both answer the same, bit for bit, and differently from before training.
//   consumer FILE
// Built with CONSUMER_FLAT_INCLUDE, it includes the headers by the flat path of the first release.

#ifdef CONSUMER_FLAT_INCLUDE
#include <BroxFann.h>
#else
#include <tovrim/BroxFann.h>
#endif

#include <cstdio>
#include <cstring>
#include <vector>

// Names of the program's own that the wrapper's would clash with, were they not in its namespace.
struct Exception {};
[[maybe_unused]] constexpr int Tr = 0;

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    try {
        const std::vector<std::uint32_t> layers{2, 3, 1};
        TBroxFann net(layers, 1.0f, 7u);
        const float inputs[] = {0.3f, 0.4f}, target[] = {0.35f};
        float before = 0, trained = 0, loaded = 0;
        net.Run(inputs, std::span(&before, 1));
        for (int step = 0; step < 20; ++step) net.Train(inputs, target);
        net.Run(inputs, std::span(&trained, 1));
        const QString file = QString::fromLocal8Bit(argv[1]);
        net.SaveToFile(file);
        TBroxFann back(file);
        back.Run(inputs, std::span(&loaded, 1));
        std::printf("before %.9g, trained %.9g, loaded %.9g\n", before, trained, loaded);
        const bool closer = std::abs(trained - target[0]) < std::abs(before - target[0]);
        return std::memcmp(&trained, &loaded, sizeof trained) == 0 && closer ? 0 : 1;
    } catch (const tovrim::Exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

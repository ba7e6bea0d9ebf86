// The data services against the library's own floors (bench/import.sh runs it):
//   data-bench make DIR MB          writes DIR/table.csv (about MB megabytes: rows of 10 inputs and
//                                   an output) and DIR/table.data, the same numbers in the
//                                   library's format; DIR/classes.data (one-hot, 3 classes) and
//                                   DIR/classes.net, a 4-16-3 network, for the report
//   data-bench import CSV OUT       imports the table (the last column the output) into OUT
//   data-bench test NET DATA [--report]
//                                   tests the network on the data, with the classification report
//                                   computed in the same pass where asked

#include "BroxFann.h"
#include "ClassReportText.h"
#include "CsvImport.h"
#include "NumberTexts.h"
#include "Random.h"
#include "Sinks.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

// A float in -100..100 with a few digits, as a table of measurements has them.
float Value(TRandom& random)
{
    return static_cast<float>(static_cast<double>(random.Below(2000000)) / 10000.0 - 100.0);
}

void Make(const std::string& folder, long megabytes)
{
    TRandom random(1);
    std::string csv, data, body;
    std::uint64_t rows = 0;
    const std::size_t target = static_cast<std::size_t>(megabytes) << 20;
    while (csv.size() < target) {
        std::string inputs, output;
        for (int k = 0; k < 10; ++k) {
            const std::string text = CNumber(Value(random));
            csv += text;
            csv += ',';
            if (k > 0) inputs += ' ';
            inputs += text;
        }
        output = CNumber(Value(random));
        csv += output + "\n";
        body += inputs + "\n" + output + "\n";
        ++rows;
    }
    data = std::to_string(rows) + " 10 1\n" + body;
    WriteFile(QString::fromStdString(folder + "/table.csv"), [&](const TByteSink& sink) { sink(csv); });
    WriteFile(QString::fromStdString(folder + "/table.data"), [&](const TByteSink& sink) { sink(data); });

    // Three classes in four inputs, and a network that answers them (its weights random).
    const std::uint32_t samples = 600000;
    std::string classes = std::to_string(samples) + " 4 3\n";
    for (std::uint32_t i = 0; i < samples; ++i) {
        for (int k = 0; k < 4; ++k) {
            if (k > 0) classes += ' ';
            AppendCNumber(classes, Value(random) / 100.0f);
        }
        const std::uint32_t c = random.Below(3);
        classes += c == 0 ? "\n1 0 0\n" : c == 1 ? "\n0 1 0\n" : "\n0 0 1\n";
    }
    WriteFile(QString::fromStdString(folder + "/classes.data"), [&](const TByteSink& sink) { sink(classes); });
    const std::uint32_t layers[] = {4, 16, 3};
    TBroxFann(layers, 1.0f, 1).SaveToFile(QString::fromStdString(folder + "/classes.net"));
}

int Import(const char* table, const char* out)
{
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    const std::unique_ptr<std::FILE, Closer> in(std::fopen(table, "rb"));
    if (!in) return 1;
    TImportOptions options;
    options.header = THeaderRow::No;
    options.outputs = ParseColumns("11");
    TImportResult result;
    WriteFile(QFile::decodeName(out),
              [&](const TByteSink& sink) {
                  TDataTextSink text(sink);
                  result = ImportTable(StreamSource(in.get(), table), table, options, text);
              });
    std::cout << "samples: " << result.samples << "\n";
    return 0;
}

int Test(const char* network, const char* data, bool report)
{
    const TBroxFann net(QFile::decodeName(network));
    TClassTally tally(net.GetNumOutput(), {}, net.OutputMiddle());
    const TTestResult result =
        report ? net.TestOnFile(QFile::decodeName(data), [&](auto outputs, auto desired) { tally.Add(outputs, desired); })
               : net.TestOnFile(QFile::decodeName(data));
    std::cout << "mse: " << CNumber(result.MSE) << "\n";
    if (report) std::cout << ClassReportText(tally.Report());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 4 && std::strcmp(argv[1], "make") == 0) {
            Make(argv[2], std::atol(argv[3]));
            return 0;
        }
        if (argc == 4 && std::strcmp(argv[1], "import") == 0) return Import(argv[2], argv[3]);
        if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "test") == 0)
            return Test(argv[2], argv[3], argc == 5 && std::strcmp(argv[4], "--report") == 0);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: data-bench make DIR MB | import CSV OUT | test NET DATA [--report]\n";
    return 2;
}

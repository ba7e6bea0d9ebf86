/*
 * Implements the NET and DATA arguments and the loaders behind them. Each file is read through
 * TInputFile::Use, which hands a path to the reading lambda, so "-" reaches standard input the
 * same way as a named file. A training-data read that fails can be rethrown with the data format
 * added when the file's first line is not a data header.
 */
#include "InputArguments.h"

#include "Divergence.h"
#include "FileNames.h"
#include "Translation.h"
#include "Validators.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

CLI::Option* AddNetworkArgument(CLI::App& command, std::string& network, const std::string& description)
{
    // An empty description falls back to the standard help text.
    const std::string shown =
        description.empty() ? TrS("InputArguments", "Network file (- for standard input)") : description;
    return command.add_option("NET", network, shown)
        ->required()
        ->check(FileName());
}

std::string DataFormat()
{
    return TrS("InputArguments", "The library's data format: a line 'SAMPLES INPUTS OUTPUTS', then for each sample a line "
                                 "of inputs and a line of outputs; a table converts with `tovrim-cli import`.");
}

CLI::Option* AddDataArgument(CLI::App& command, std::string& data)
{
    // Setting the footer makes the command's help end with the data format.
    command.footer(DataFormat());
    return command.add_option("DATA", data, TrS("InputArguments", "Training-data file (- for standard input)"))
        ->required()
        ->check(FileName());
}

std::unique_ptr<TBroxFann> LoadNetwork(const std::string& argument)
{
    const TInputFile file(argument);
    return file.Use([](const QString& path) { return std::make_unique<TBroxFann>(path); });
}

std::unique_ptr<TBroxFann> LoadNetworkToTrain(const std::string& argument)
{
    auto net = LoadNetwork(argument);
    // The check runs after loading, and a refusal names the file as DisplayName shows the
    // argument.
    RefuseNotFiniteWhenLoaded(*net, QString::fromStdString(DisplayName(argument)));
    return net;
}

void RethrowPointingToDataFormat(const QString& path)
{
    try {
        // This rethrows the exception currently being handled. It must therefore run inside a
        // catch block, since with no active exception the rethrow calls std::terminate.
        throw;
    } catch (const Exception& error) {
        // Only a file that can be read again: a stream's first line is gone.
        QFile file(path);
        // If the input is not a regular file (such as standard input), cannot be opened, or its
        // first line (up to 4096 bytes) is three integers, the original error is kept unchanged.
        // For example, "121 2 1" matches, so it is rethrown as it was, while "a,b,sum" does not
        // match and gets the format added.
        const bool header = !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) ||
                            QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+\\d+\\s*$"))
                                .match(QString::fromUtf8(file.readLine(4096)))
                                .hasMatch();
        if (header) throw;
        throw Exception(std::string(error.what()) + "\n" + DataFormat());
    }
}

TTrainingDataFile LoadData(const TInputFile& file, const TBroxFann& net)
{
    // The expected input and output counts come from the network, so data that does not fit it is
    // refused while reading.
    return file.Use([&](const QString& path) {
        return ReadPointingToFormat(
            path, [&] { return TTrainingDataFile(path, net.GetNumInput(), net.GetNumOutput()); });
    });
}

TTrainingDataFile LoadData(const TInputFile& file)
{
    return file.Use(
        [](const QString& path) { return ReadPointingToFormat(path, [&] { return TTrainingDataFile(path); }); });
}

void RefuseTwoStandardInputs(const std::string& network, const std::string& data)
{
    // Only the case where both arguments are "-" is refused; a single "-" is allowed.
    if (network == "-" && data == "-")
        throw CLI::ValidationError(TrS("InputArguments", "NET and DATA"),
                                   TrS("InputArguments", "cannot both be - (standard input)"));
}

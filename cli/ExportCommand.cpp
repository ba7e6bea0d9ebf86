// export: a network for programs without the library: C code of its run (float, or fixed point in
// 32-bit integers), or the library's own fixed-point file. The work is the workbench's
// (CExport.h, FixedExport.h); here the command line, the files and what is printed.

#include "Arguments.h"
#include "CExport.h"
#include "FixedExport.h"
#include "OutputFiles.h"
#include "SideCarNames.h"
#include "OwnPrograms.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

namespace {

struct TExportOptions {
    std::string network;
    std::optional<std::string> c;  // FILE.c, its header FILE.h beside it
    bool fixed = false;
    std::string fixedFile;  // the fixed-point network file, when --fixed names one
    std::string name = TCExportOptions{}.name;
};

// The header of the source file c: the same name ending in .h.
std::string HeaderOf(const std::string& c)
{
    return c.substr(0, c.size() - 1) + "h";
}

void Export(const TExportOptions& options)
{
    if (!options.c && options.fixedFile.empty())
        throw CLI::ValidationError(options.fixed ? "--fixed" : "NET",
                                   TrS("ExportCommand", "nothing to export: give --c FILE.c, --fixed FILE.net or both"));
    const auto net = LoadNetwork(options.network);

    // The decimal point is a result: on standard output, unless the fixed-point file goes there.
    const bool fileOnStandardOutput = options.fixedFile == "-";
    TOutputFiles files(options.fixed && !fileOnStandardOutput ? TOutputFiles::TResults::OnStandardOutput
                                                              : TOutputFiles::TResults::Elsewhere);
    std::optional<TOutputFiles::TIndex> source, header, fixedFile;
    if (options.c) {
        source = files.Add(*options.c);
        header = files.Add(HeaderOf(*options.c));
    }
    if (!options.fixedFile.empty()) fixedFile = files.Add(options.fixedFile);

    // The source includes its header by the name that it has beside it.
    const std::string headerPath = options.c ? HeaderOf(*options.c) : std::string();
    const TCExportOptions names{options.name, headerPath.substr(headerPath.find_last_of('/') + 1)};
    CheckNames(names);
    std::optional<TFixedNetwork> fixed;
    TCCode code;
    if (options.fixed) {
        fixed = MakeFixedNetwork(*net);
        for (const std::string& warning : fixed->warnings) Warn(warning);
        if (options.c) code = FixedCCode(*fixed, names, FixedPointProgram());
    } else {
        code = FloatCCode(*net, names);
    }
    if (options.c) {
        // The names beside the network travel into the code.
        if (const std::optional<TDataNames> given = ReadNamesBeside(options.network, net->GetNumInput(), net->GetNumOutput()))
            AddNames(code, *given, names);
        files.Write(*source, [&](const QString& path) { WriteText(path, code.source); });
        files.Write(*header, [&](const QString& path) { WriteText(path, code.header); });
    }
    if (fixedFile) files.Write(*fixedFile, [&](const QString& path) { WriteText(path, fixed->file); });
    files.Commit();

    if (fixed) {
        const std::string line =
            Tr("ExportCommand", "decimal point: %1").arg(QString::number(fixed->decimalPoint)).toStdString();
        if (fileOnStandardOutput) std::fprintf(stderr, "%s\n", line.c_str());
        else Print(line + "\n");
    }
}

} // namespace

void AddExportCommand(CLI::App& app)
{
    auto options = std::make_shared<TExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export", TrS("ExportCommand",
                      "A network for programs without the library: C code of its run (float, or with --fixed fixed "
                      "point in 32-bit integers), or the library's fixed-point network file"));
    AddNetworkArgument(*command, options->network);
    command->add_option("--c", options->c,
                        TrS("ExportCommand", "Write C99 code of the network's run to FILE.c and its header to FILE.h "
                                             "beside it"))
        ->check(FileName())
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                return value == "-" ? TrS("ExportCommand", "cannot be - (standard output): the code is two files, "
                                                           "FILE.c and its header FILE.h")
                                    : std::string();
            },
            ""))
        ->check(EndsIn(".c"));
    CLI::Option* fixed = command->add_option(
        "--fixed", options->fixedFile,
        TrS("ExportCommand", "In fixed point, as the library's fixed-point build runs it: its network file (the "
                             "library's own, - for standard output) and the decimal point; with --c, C code in "
                             "32-bit integers"));
    // A flag with --c alone: the file is optional.
    fixed->expected(0, 1);
    fixed->type_name("FILE");
    command->add_option("--name", options->name,
                        TrS("ExportCommand", "Prefix of the names that the C code defines (PREFIX_run, "
                                             "PREFIX_NUM_INPUT)"))
        ->type_name("PREFIX")
        ->capture_default_str()
        ->check(CLI::Validator([](std::string& value) { return CNameError(value); }, ""));
    command->callback([options, fixed] {
        options->fixed = fixed->count() > 0;
        Export(*options);
    });
}

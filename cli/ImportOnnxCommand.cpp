// import-onnx: an ONNX model of a shape that maps onto the library's networks, as the library's
// network file, with the side-car of names beside it where the model carries names. The work is
// the workbench's (OnnxImport.h); here the command line and the files, written together only once
// the library has read the network back.

#include "Arguments.h"
#include "BroxFann.h"
#include "DataNames.h"
#include "FileNames.h"
#include "OnnxImport.h"
#include "OutputFiles.h"
#include "Subcommands.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>

namespace {

struct TImportOnnxOptions {
    std::string model, output;
};

void ImportOnnxModel(const TImportOnnxOptions& options)
{
    TOutputFiles files;
    const TOutputFiles::TIndex network = files.Add(options.output);
    const TOnnxImport imported = ImportOnnx(FileArgument(options.model));
    std::optional<TOutputFiles::TIndex> names;
    if (imported.names && options.output != "-") names = files.Add(NamesArgument(options.output));
    files.Write(network, [&](const QString& path) {
        WriteText(path, imported.network);
        // The library reads it back, checked, before it replaces anything.
        TBroxFann check(path);
    });
    if (names)
        files.Write(*names, [&](const QString& path) {
            WriteText(path, *imported.names);
            ReadDataNames(path, imported.numInput, imported.numOutput);
        });
    files.Commit();
}

} // namespace

void AddImportOnnxCommand(CLI::App& app)
{
    auto options = std::make_shared<TImportOnnxOptions>();
    CLI::App* command = app.add_subcommand(
        "import-onnx",
        TrS("ImportOnnxCommand",
            "Bring an ONNX model of dense layers into the library as a network file: MatMul or Gemm and Add, each "
            "with one of the library's functions (Sigmoid, Tanh, Clip to 0..1 or -1..1, ...); names beside it "
            "where the model carries them. Other operators are refused by name"));
    command->add_option("MODEL", options->model, TrS("ImportOnnxCommand", "The ONNX model (.onnx)"))
        ->required()
        ->check(FileName());
    AddOutputOption(*command, options->output,
                    TrS("ImportOnnxCommand", "Save the network to this file (- for standard output, without names)"),
                    TStandardOutput::Allowed);
    command->callback([options] { ImportOnnxModel(*options); });
}

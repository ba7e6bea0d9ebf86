/*
 * Finds and reads the names file beside a data or network argument, whose name is the argument
 * with ".names" appended. The file's contents are used for messages and imports. ReadNamesBeside
 * is the single reader, and ClassNamesBeside and WarnConstantInputs build on it. MapColumnsLike
 * turns names already read into an import's column choices.
 */
#include "SideCarNames.h"

#include "DisplayTexts.h"
#include "Errors.h"
#include "FileNames.h"
#include "Terminal.h"
#include "Translation.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

std::string NamesArgument(const std::string& argument)
{
    return argument + ".names";
}

std::optional<TDataNames> ReadNamesBeside(const std::string& argument, std::uint32_t numInput,
                                          std::uint32_t numOutput)
{
    // Standard input has no file beside it, so "-" never has names.
    if (argument == "-") return std::nullopt;
    const QString path = FileArgument(NamesArgument(argument));
    // A missing file is not an error, only a lack of names; a file that exists is read by
    // ReadDataNames.
    if (!QFileInfo::exists(path)) return std::nullopt;
    return ReadDataNames(path, numInput, numOutput);
}

QString ShownNames(const std::vector<std::string>& names)
{
    QStringList shown;
    for (const std::string& name : names) shown << QString::fromStdString(DisplayName(name));
    return shown.join(QStringLiteral(", "));
}

std::vector<std::string> ClassNamesBeside(const std::string& data, const std::string& network,
                                          std::uint32_t numInput, std::uint32_t numOutput)
{
    std::optional<TDataNames> names = ReadNamesBeside(data, numInput, numOutput);
    // The data's names win where they name classes; otherwise the network's are tried, and with
    // neither the result is empty.
    if (!names || !names->classes) names = ReadNamesBeside(network, numInput, numOutput);
    return names && names->classes ? names->outputs : std::vector<std::string>{};
}

void WarnConstantInputs(const std::vector<std::uint32_t>& inputs, const std::string& data, std::uint32_t numInput,
                        std::uint32_t numOutput)
{
    if (inputs.empty()) return;
    const std::optional<TDataNames> names = ReadNamesBeside(data, numInput, numOutput);
    QStringList shown;
    for (const std::uint32_t k : inputs) {
        // Inputs are shown counted from 1, with their name where one is known: index 2 named "age"
        // shows as "3 (age)". Each index must be below the count of inputs in names.
        QString input = QString::number(k + 1);
        if (names && !names->inputs[k].empty()) input += QStringLiteral(" (") + QString::fromStdString(DisplayName(names->inputs[k])) + u')';
        shown << input;
    }
    Warn(Tr("SideCarNames", "inputs with one value throughout, scaled to the middle of their range (they carry "
                            "nothing to learn from): %1")
             .arg(shown.join(QStringLiteral(", ")))
             .toStdString());
}

void MapColumnsLike(const TDataNames& names, const std::string& source, TImportOptions& import)
{
    // Inputs are taken from names only when the command line chose none; categorical levels are
    // applied either way.
    const bool chooseInputs = import.inputs.empty();
    // k advances past one plain input or a whole categorical group. A column with levels red,
    // green and blue at firstInput 2 covers inputs 2 to 4, so the next k is 5.
    for (std::size_t k = 0; k < names.inputs.size();) {
        const auto categorical = std::find_if(names.categorical.begin(), names.categorical.end(),
                                              [&](const TCategoricalNames& c) { return c.firstInput == k; });
        const bool isCategorical = categorical != names.categorical.end();
        const std::string& column = isCategorical ? categorical->column : names.inputs[k];
        // Columns are found by name, so names without column names cannot be mapped onto a table.
        if (column.empty())
            throw Exception(Tr("SideCarNames", "the names in %1 have no column names (the data came from a table "
                                               "without a header row): a table's columns cannot be found by them")
                                .arg(QString::fromStdString(DisplayName(source))));
        if (chooseInputs) import.inputs.push_back(TColumnItem{0, 0, column});
        if (isCategorical) {
            const auto given = std::find_if(import.categorical.begin(), import.categorical.end(),
                                            [&](const TCategoricalColumn& c) { return c.column.name == column; });
            // A categorical column already given on the command line keeps its entry but takes the
            // names' levels.
            if (given != import.categorical.end())
                given->levels = categorical->levels;
            else
                import.categorical.push_back({TColumnItem{0, 0, column}, categorical->levels});
            k += categorical->levels.size();
        } else {
            ++k;
        }
    }
    // An import of inputs only needs no outputs or classes.
    if (import.inputsOnly) return;
    // Class names from the command line win over the file's.
    if (names.classes && import.classes.empty()) import.classes = names.outputs;
    // The outputs' columns too, where the command line chose none and the names have them.
    if (import.classColumn || !import.outputs.empty()) return;
    // Class data maps through one class column and other data through one column per output. The
    // latter is used only when every output has a name.
    if (names.classes && !names.classColumn.empty()) import.classColumn = TColumnItem{0, 0, names.classColumn};
    if (!names.classes && std::none_of(names.outputs.begin(), names.outputs.end(), [](const std::string& n) { return n.empty(); }))
        for (const std::string& output : names.outputs) import.outputs.push_back(TColumnItem{0, 0, output});
}

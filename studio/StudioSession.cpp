/*
 * Connects the panels' choices to the training library. It proposes column roles, turns roles into
 * import options, imports or reads the data and counts each class, splits it into parts, and
 * builds, trains, evaluates, saves and exports the network. SessionCommands writes the same steps
 * as a POSIX shell script of tovrim-cli commands. It uses the same role, report-interval and
 * algorithm rules as the functions that run them, so the script and the session agree. Failures
 * are thrown as Exception with a translated message. Files are written through QSaveFile, which
 * replaces the target only when committed.
 */
#include "StudioSession.h"

#include "BroxFann.h"
#include "CExport.h"
#include "Classes.h"
#include "Errors.h"
#include "Names.h"
#include "NumberTexts.h"
#include "Sinks.h"
#include "Translation.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace {

// Few enough distinct values among the rows read for a column to be a class column.
constexpr std::size_t FewValues = 20;

bool IsNumber(const std::string& field)
{
    // A field counts as a number when the library's own parser accepts it, the same rule the
    // import applies.
    return ParseCNumber(field).has_value();
}

bool IsWholeNumber(const std::string& field)
{
    // Only ASCII digits count. "3" and "012" pass. "-1", "3.0" and the empty field do not.
    return !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Few distinct values: at most FewValues, and fewer than the rows once there are several.
bool FewDistinct(const std::vector<std::vector<std::string>>& rows, std::size_t column)
{
    // Rows too short to have the column add nothing to the set.
    std::set<std::string> values;
    for (const auto& row : rows)
        if (column < row.size()) values.insert(row[column]);
    // With 10 rows and 3 distinct values the column counts as few-valued. With 10 rows and 10
    // distinct values it does not. Below 3 rows, any 20 values or fewer pass.
    return values.size() <= FewValues && (rows.size() < 3 || values.size() < rows.size());
}

TColumns ColumnsOf(const std::vector<TColumnRole>& roles, TColumnRole role)
{
    TColumns columns;
    // Column numbers are 1-based. Roles {Input, Class, Input} asked for Input give items numbered
    // 1 and 3. The first two fields of each item are both set to that number and the third is left
    // empty.
    for (std::size_t i = 0; i < roles.size(); ++i)
        if (roles[i] == role) columns.push_back({static_cast<std::uint32_t>(i + 1), static_cast<std::uint32_t>(i + 1), {}});
    return columns;
}

QString NumberList(const TColumns& columns)
{
    QStringList numbers;
    // Only each item's first field is listed. Columns 1 and 3 give "1,3", the form the command
    // lines take.
    for (const TColumnItem& column : columns) numbers << QString::number(column.first);
    return numbers.join(QLatin1Char(','));
}

std::vector<std::uint32_t> CountClasses(const TTrainingDataFile& data, const std::vector<std::uint32_t>& samples)
{
    const std::optional<std::vector<std::uint32_t>> classes = OneHotClasses(data);
    // Data that is not one-hot gets a single count, the number of samples.
    if (!classes) return {static_cast<std::uint32_t>(samples.size())};
    // At least two counts are kept, because a class output with one column still has two classes.
    std::vector<std::uint32_t> counts(std::max<std::uint32_t>(data.NumOutput(), 2), 0);
    for (const std::uint32_t sample : samples) ++counts[(*classes)[sample]];
    return counts;
}

std::vector<std::uint32_t> AllSamples(const TTrainingDataFile& data)
{
    std::vector<std::uint32_t> all(data.Samples());
    // Indices 0 to Samples() - 1, so the whole set is counted the same way as one part of a split.
    for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

// An argument as a POSIX shell reads it back.
QString ShellWord(const QString& word)
{
    // A word made only of these characters passes through the shell unchanged and is left
    // unquoted. Anything else, including the empty word, is single-quoted.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./,:=+@%-]+$"));
    if (plain.match(word).hasMatch()) return word;
    QString quoted = word;
    // Each quote inside the word ends the quoting, adds an escaped quote and starts quoting again.
    // The word it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString Number(float value)
{
    return QString::fromStdString(CNumber(value));
}

QString Number(double value)
{
    // The shortest text that reads back as the same double, so a share of 0.7 prints as "0.7".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// train-file's report interval where no curve interval is given: about 200 reports in all.
std::uint32_t ReportEvery(std::uint32_t maxEpochs)
{
    // 1000 epochs give a report every 5 epochs. Below 200 epochs the division gives 0, which is
    // raised to 1.
    return std::max<std::uint32_t>(1, maxEpochs / 200);
}

void Commit(QSaveFile& file, const QByteArray& bytes)
{
    // This only writes. The caller commits, so several files can all be written before any of them
    // replaces its target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw Exception(Tr("StudioSession", "cannot write: %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

std::vector<TColumnRole> ProposeRoles(const TTableSniff& sniff)
{
    const std::size_t columns = sniff.columns.size();
    // A column that is numeric in every sniffed row stays an input. Any other column is ignored,
    // except that the first one with few distinct values becomes the class column. For the rows
    // "5.1,3.5,setosa" the third column becomes the class column.
    std::vector<TColumnRole> roles(columns, TColumnRole::Input);
    std::optional<std::size_t> classColumn;
    for (std::size_t c = 0; c < columns; ++c) {
        const bool numeric = std::all_of(sniff.rows.begin(), sniff.rows.end(), [c](const auto& row) {
            return c < row.size() && IsNumber(row[c]);
        });
        if (numeric) continue;
        roles[c] = TColumnRole::Ignored;
        if (!classColumn && FewDistinct(sniff.rows, c)) classColumn = c;
    }
    // When no text column can be the class, the last column is examined if it is still an input.
    // Whole numbers with few distinct values make it a class column, otherwise it becomes an
    // output. The last column of "1.2,0.4,3" could therefore become a class column.
    if (!classColumn && columns >= 2) {
        const std::size_t last = columns - 1;
        const bool whole = std::all_of(sniff.rows.begin(), sniff.rows.end(), [last](const auto& row) {
            return last < row.size() && IsWholeNumber(row[last]);
        });
        if (roles[last] == TColumnRole::Input) roles[last] = whole && FewDistinct(sniff.rows, last) ? TColumnRole::Class : TColumnRole::Output;
    }
    if (classColumn) roles[*classColumn] = TColumnRole::Class;
    return roles;
}

TImportOptions ImportOptionsFor(const TTableChoice& choice)
{
    TImportOptions options;
    options.delimiter = choice.delimiter;
    options.header = choice.header ? THeaderRow::Yes : THeaderRow::No;
    options.inputs = ColumnsOf(choice.roles, TColumnRole::Input);
    options.outputs = ColumnsOf(choice.roles, TColumnRole::Output);
    options.skip = ColumnsOf(choice.roles, TColumnRole::Ignored);
    const TColumns classes = ColumnsOf(choice.roles, TColumnRole::Class);
    // These checks reject every role set the import could not use, so later code can assume
    // exactly one class column or at least one output, and at least one input.
    if (classes.size() > 1) throw Exception(Tr("StudioSession", "choose one class column at most"));
    if (!classes.empty() && !options.outputs.empty())
        throw Exception(Tr("StudioSession", "choose either a class column or output columns"));
    if (classes.empty() && options.outputs.empty())
        throw Exception(Tr("StudioSession", "choose a class column or an output column"));
    if (options.inputs.empty()) throw Exception(Tr("StudioSession", "choose at least one input column"));
    if (!classes.empty()) options.classColumn = classes.front();
    return options;
}

TStudioData ImportChosenTable(const TTableChoice& choice)
{
    // Roles are checked before the file is opened, so a wrong role choice is reported even when
    // the file cannot be read.
    const TImportOptions options = ImportOptionsFor(choice);
    QFile file(choice.path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Tr("StudioSession", "cannot open: %1: %2").arg(choice.path, file.errorString()));
    TDataSetSink sink;
    const std::string name = QFileInfo(choice.path).fileName().toStdString();
    const TImportResult result = ImportTable(DeviceSource(file, name), name, options, sink);
    TStudioData imported{sink.Take(), result.names, {}};
    // Class counts are made only when the import produced classes. Otherwise classCounts stays
    // empty.
    if (imported.names.classes) imported.classCounts = CountClasses(imported.data, AllSamples(imported.data));
    return imported;
}

TStudioData ReadDataFile(const QString& path)
{
    TStudioData read{TTrainingDataFile(path), {}, {}};
    const QString namesPath = DataNamesPath(path);
    // Without a names file next to the data, every input and output gets an empty name, so the
    // names still have as many entries as the data has columns.
    if (QFile::exists(namesPath)) read.names = ReadDataNames(namesPath, read.data.NumInput(), read.data.NumOutput());
    else {
        read.names.inputs.resize(read.data.NumInput());
        read.names.outputs.resize(read.data.NumOutput());
    }
    if (OneHotClasses(read.data)) read.classCounts = CountClasses(read.data, AllSamples(read.data));
    return read;
}

TStudioParts SplitHeldOut(const TStudioData& data, const THeldOut& heldOut)
{
    TStudioParts parts{SplitByFractions(data.data, heldOut.fractions, heldOut.seed), {}};
    // One count vector per part, in the split's order, the shape HeldOutPanel::ShowParts expects.
    for (const auto& part : parts.split.parts) parts.classCounts.push_back(CountClasses(data.data, part));
    return parts;
}

std::optional<std::vector<std::uint32_t>> ParseHiddenLayers(const QString& text)
{
    std::vector<std::uint32_t> sizes;
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    // Spaces and commas both separate sizes, so "16, 8" gives {16, 8}. Empty text gives an empty
    // list, which means no hidden layer. "0", "8a" and any size over 100000 reject the whole text.
    for (const QString& item : text.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint size = item.toUInt(&ok);
        if (!ok || size == 0 || size > 100000) return std::nullopt;
        sizes.push_back(size);
    }
    return sizes;
}

bool TakesLearningRate(TFann_train_enum algorithm)
{
    return algorithm == TFann_train_enum::FANN_TRAIN_INCREMENTAL || algorithm == TFann_train_enum::FANN_TRAIN_BATCH ||
           algorithm == TFann_train_enum::FANN_TRAIN_QUICKPROP;
}

bool TakesMomentum(TFann_train_enum algorithm)
{
    return algorithm == TFann_train_enum::FANN_TRAIN_INCREMENTAL;
}

TTrainingSetup SetupFor(const TNetworkChoice& choice)
{
    TTrainingSetup setup;
    setup.algorithm = choice.algorithm;
    // A setting the algorithm does not take is left at TTrainingSetup's default, the same rule
    // that hides it in the network panel.
    if (TakesLearningRate(choice.algorithm)) setup.learningRate = choice.learningRate;
    if (TakesMomentum(choice.algorithm)) setup.momentum = choice.momentum;
    setup.hiddenFunction = choice.hiddenFunction;
    setup.outputFunction = choice.outputFunction;
    setup.errorFunction = choice.errorFunction;
    setup.scale = choice.scale;
    return setup;
}

std::unique_ptr<TBroxFann> StartNetwork(const TNetworkChoice& choice, const TTrainingDataFile& training,
                                        unsigned seed, const QString& folder)
{
    // Layer sizes run from the data's inputs through the hidden layers to its outputs. Four
    // inputs, hidden {8} and three outputs give {4, 8, 3}.
    std::vector<std::uint32_t> sizes{training.NumInput()};
    sizes.insert(sizes.end(), choice.hidden.begin(), choice.hidden.end());
    sizes.push_back(training.NumOutput());
    const QString path = folder + QStringLiteral("/start.net");
    {
        TBroxFann made = choice.shortcut ? TBroxFann(TBroxFann::TShortcut{}, sizes, seed)
                                         : TBroxFann(sizes, choice.connectionRate, seed);
        // The new network gets the default setup and is saved as start.net. The network trained is
        // then read back from that file, as the script's create and train-file commands do.
        TTrainingSetup{}.Apply(made, nullptr, seed);
        made.SaveToFile(path);
    }
    auto net = std::make_unique<TBroxFann>(path);
    SetupFor(choice).Apply(*net, &training, seed);
    return net;
}

TFileTraining TrainingFor(const TNetworkChoice& choice, const TTrainingDataFile& validation, unsigned seed)
{
    TFileTraining training;
    training.maxEpochs = choice.maxEpochs;
    // The same interval the script writes as --curve-every, so the workbench reports as often as
    // the command would.
    training.every = ReportEvery(choice.maxEpochs);
    training.seed = seed;
    training.keepPoints = true;
    training.validation.data = &validation;
    training.validation.patience = choice.patience;
    training.validation.keepBest = true;
    return training;
}

TEvaluation EvaluateOnTest(const TBroxFann& net, const TTrainingDataFile& test, const TDataNames& names,
                           const QString& folder)
{
    const QString path = folder + QStringLiteral("/test.data");
    // The test part is written to the session folder because Evaluate reads its data from a path.
    WriteFile(path, [&](const TByteSink& sink) { WriteData(test, sink); });
    TEvaluationOptions options;
    if (names.classes) options.classNames = names.outputs;
    return Evaluate(net, path, options);
}

void SaveNetwork(const TBroxFann& net, const TDataNames& names, const QString& path)
{
    // The library writes only to a path: to a private folder first, then both files whole.
    QTemporaryDir folder;
    if (!folder.isValid()) throw Exception(Tr("StudioSession", "cannot make a temporary folder: %1").arg(folder.errorString()));
    const QString written = folder.filePath(QStringLiteral("network.net"));
    net.SaveToFile(written);
    QFile read(written);
    if (!read.open(QIODevice::ReadOnly))
        throw Exception(Tr("StudioSession", "cannot open: %1: %2").arg(written, read.errorString()));
    // Both files are written in full before either one is committed. The network file is committed
    // first, then the names file beside it.
    QSaveFile network(path), side(DataNamesPath(path));
    Commit(network, read.readAll());
    Commit(side, QByteArray::fromStdString(DataNamesText(names)));
    if (!network.commit())
        throw Exception(Tr("StudioSession", "cannot write: %1: %2").arg(path, network.errorString()));
    if (!side.commit())
        throw Exception(Tr("StudioSession", "cannot write: %1: %2").arg(side.fileName(), side.errorString()));
}

void ExportCCode(const TBroxFann& net, const QString& path)
{
    // export's rule: FILE.c's header is FILE.h, the last letter changed.
    const QString headerPath = path.left(path.size() - 1) + QLatin1Char('h');
    const TCCode code = FloatCCode(net, TCExportOptions{"network", QFileInfo(headerPath).fileName().toStdString()});
    QSaveFile source(path), header(headerPath);
    Commit(source, QByteArray::fromStdString(code.source));
    Commit(header, QByteArray::fromStdString(code.header));
    // The header is committed before the source that includes it.
    if (!header.commit())
        throw Exception(Tr("StudioSession", "cannot write: %1: %2").arg(headerPath, header.errorString()));
    if (!source.commit())
        throw Exception(Tr("StudioSession", "cannot write: %1: %2").arg(path, source.errorString()));
}

QString SessionCommands(const TSessionRecord& record)
{
    const auto line = [](const QStringList& words) {
        // Each command starts with "$tovrim", which the script sets to TOVRIM_CLI when that is
        // defined and to tovrim-cli otherwise. Because of set -e, the script stops at the first
        // command that fails.
        QStringList quoted{QStringLiteral("\"$tovrim\"")};
        for (const QString& word : words) quoted << ShellWord(word);
        return quoted.join(QLatin1Char(' ')) + QLatin1Char('\n');
    };
    QString script = QStringLiteral("#!/bin/sh\n") +
                     QStringLiteral("# ") + Tr("StudioSession", "The session of Tovrim Workbench as tovrim-cli commands.") +
                     QStringLiteral("\nset -e\ntovrim=\"${TOVRIM_CLI:-tovrim-cli}\"\n");
    QString data = record.dataFile;
    if (record.table) {
        const TTableChoice& table = *record.table;
        // The same options the import itself used, so invalid roles throw here just as they would
        // when importing.
        const TImportOptions options = ImportOptionsFor(table);
        data = QStringLiteral("data.data");
        // A tab delimiter is written as the word "tab", and any other delimiter as its character.
        QStringList words{QStringLiteral("import"), table.path, QStringLiteral("-o"), data, QStringLiteral("--delimiter"),
                          table.delimiter == '\t' ? QStringLiteral("tab") : QString(QLatin1Char(table.delimiter)),
                          table.header ? QStringLiteral("--header") : QStringLiteral("--no-header"),
                          QStringLiteral("--inputs"), NumberList(options.inputs)};
        if (options.classColumn) words << QStringLiteral("--class") << QString::number(options.classColumn->first);
        else words << QStringLiteral("--outputs") << NumberList(options.outputs);
        if (!options.skip.empty()) words << QStringLiteral("--skip") << NumberList(options.skip);
        script += line(words);
    }
    const QString seed = QString::number(record.heldOut.seed);
    const auto& f = record.heldOut.fractions;
    script += line({QStringLiteral("split"), data, QStringLiteral("--fractions"),
                    Number(f[0]) + QLatin1Char(',') + Number(f[1]) + QLatin1Char(',') + Number(f[2]), QStringLiteral("-o"),
                    QStringLiteral("train.data"), QStringLiteral("validation.data"), QStringLiteral("test.data"),
                    QStringLiteral("--seed"), seed});
    // The create command uses the same layer order as StartNetwork: inputs, then hidden sizes,
    // then outputs.
    QStringList create{QStringLiteral("create"), QString::number(record.inputs)};
    for (const std::uint32_t size : record.network.hidden) create << QString::number(size);
    create << QString::number(record.outputs) << QStringLiteral("-o") << QStringLiteral("start.net")
           << QStringLiteral("--seed") << seed;
    // The connection rate is written only for a network that is neither a shortcut network nor
    // fully connected, where the rate is below 1.
    if (record.network.shortcut) create << QStringLiteral("--shortcut");
    else if (record.network.connectionRate < 1.0f)
        create << QStringLiteral("--connection-rate") << Number(record.network.connectionRate);
    if (!record.network.shortcut && record.network.connectionRate < 1.0f)
        script += QStringLiteral("# ") +
                  Tr("StudioSession", "A sparse network's connections are drawn anew by every run (the library "
                                      "reseeds itself to choose them): this network file will differ.") +
                  QLatin1Char('\n');
    script += line(create);
    const TNetworkChoice& n = record.network;
    QStringList train{QStringLiteral("train-file"), QStringLiteral("start.net"), QStringLiteral("train.data"),
                      QStringLiteral("-o"), record.networkFile, QStringLiteral("--max-epochs"), QString::number(n.maxEpochs),
                      QStringLiteral("--curve-every"), QString::number(ReportEvery(n.maxEpochs)),
                      QStringLiteral("--algorithm"), QString::fromStdString(ShortName(n.algorithm))};
    // The settings follow SetupFor's rules, so the command passes only what the algorithm takes.
    if (TakesLearningRate(n.algorithm)) train << QStringLiteral("--learning-rate") << Number(n.learningRate);
    if (TakesMomentum(n.algorithm)) train << QStringLiteral("--momentum") << Number(n.momentum);
    train << QStringLiteral("--hidden-function") << QString::fromStdString(ShortName(n.hiddenFunction))
          << QStringLiteral("--output-function") << QString::fromStdString(ShortName(n.outputFunction))
          << QStringLiteral("--error-function") << QString::fromStdString(ShortName(n.errorFunction));
    if (n.scale) train << QStringLiteral("--scale");
    train << QStringLiteral("--validate") << QStringLiteral("validation.data") << QStringLiteral("--patience")
          << QString::number(n.patience) << QStringLiteral("--keep-best") << QStringLiteral("--seed") << seed;
    script += line(train);
    script += line({QStringLiteral("test"), record.networkFile, QStringLiteral("test.data")});
    // The export line is added only when the session exported C code.
    if (!record.cFile.isEmpty())
        script += line({QStringLiteral("export"), record.networkFile, QStringLiteral("--c"), record.cFile});
    return script;
}

/*
 * Runs the addition commands of the command line on a TBroxFann network: training through
 * TTovrimCommands, single sums, the full 0 to 10 table, a diagram, layer information, the
 * training-data file and training from a file. Results go to the given stream, and progress goes
 * to stderr on one line that each report overwrites. Every file a command writes is staged with
 * TStagedFiles and committed once at the end.
 */
#include "CliCommands.h"

#include "BroxFann.h"
#include "NumberTexts.h"
#include "StagedFiles.h"
#include "TovrimCommands.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

void SaveImage(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) throw Exception("画像を書き込めません: " + Utf8(path));
}

// The diagram exactly as the window draws it.
QImage Diagram(const TBroxFann& network)
{
    QImage bitmap;
    network.CreateNeuronBmp(bitmap);
    return bitmap;
}

// Reports progress on one terminal line, overwritten by the next report.
void Progress(const std::string& line)
{
    // The carriage return puts the cursor back at the start of the line, so the next report writes
    // over this one; stderr keeps the progress out of the results on the stream.
    std::fprintf(stderr, "%s\r", line.c_str());
    std::fflush(stderr);
}

void EndProgress()
{
    std::fputs("\033[K", stderr);  // clears the progress line
    std::fflush(stderr);
}

std::string Number(float value)
{
    // to_chars writes the shortest text that reads back as the same float, without using the
    // locale, and 32 characters hold any float.
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

} // namespace

void Train(const TTrainOptions& options, std::ostream& out)
{
    TTovrimCommands commands(options.seed);
    if (!options.from.isEmpty()) commands.SetNetwork(std::make_unique<TBroxFann>(options.from));
    // Trained in slices between which progress is shown: a press of E epochs is the same steps
    // as slices adding up to E, and the error covers every step since creation either way.
    constexpr int Slice = 1000;
    commands.Train(0);  // makes the network if there is none yet
    for (int press = 1; press <= options.presses; ++press) {
        // Taking the text from Train(0) first means a press still prints a result when epochs is 0
        // and the loop below does not run.
        QString text = commands.Train(0);
        for (int done = 0; done < options.epochs;) {
            // For example, 2500 epochs are trained as slices of 1000, 1000 and 500, with a
            // progress report after each slice.
            const int slice = std::min(Slice, options.epochs - done);
            text = commands.Train(slice);
            done += slice;
            if (options.progress)
                Progress("press " + std::to_string(press) + "/" + std::to_string(options.presses) + ", epoch " +
                         std::to_string(done) + "/" + std::to_string(options.epochs));
        }
        if (options.progress) EndProgress();
        out << Utf8(text) << '\n';
    }

    TStagedFiles files;
    // Network() is read inside the stage callbacks, after all presses are done; both files are
    // committed together.
    if (!options.output.isEmpty())
        files.Stage(options.output, [&](const QString& path) { commands.Network()->SaveToFile(path); });
    if (!options.diagram.isEmpty())
        files.Stage(options.diagram, [&](const QString& path) { SaveImage(Diagram(*commands.Network()), path); });
    files.Commit();
}

void Add(const QString& network, const QString& a, const QString& b, std::ostream& out)
{
    TTovrimCommands commands;
    commands.SetNetwork(std::make_unique<TBroxFann>(network));
    out << Utf8(*commands.Add(a, b)) << '\n';
}

int Table(const QString& network, bool json, std::ostream& out)
{
    TTovrimCommands commands;
    commands.SetNetwork(std::make_unique<TBroxFann>(network));
    int correct = 0;
    QJsonArray rows;
    // The header has eleven columns, each 4 characters wide, so the rule below it is 44 dashes.
    std::string text = " +  |";
    for (int b = 0; b <= 10; ++b) text += QString::number(b).rightJustified(4).toStdString();
    text += "\n----+" + std::string(44, '-') + "\n";
    for (int a = 0; a <= 10; ++a) {
        QJsonArray row;
        text += QString::number(a).rightJustified(3).toStdString() + " |";
        for (int b = 0; b <= 10; ++b) {
            const QString answer = *commands.Add(QString::number(a), QString::number(b));
            // The answer is compared as text with the sum, so "7" counts as right and "07" does
            // not.
            const bool right = answer == QString::number(a + b);
            correct += right;
            // JSON keeps the answer as a number; toInt gives 0 for text that is not an integer.
            row.append(answer.toInt());
            // A wrong answer is marked with "*".
            text += (answer + (right ? " " : "*")).rightJustified(4).toStdString();
        }
        rows.append(row);
        text += "\n";
    }
    if (json) {
        // 121 is the 11 by 11 pairs of a and b, each from 0 to 10.
        const QJsonObject table{{"answers", rows}, {"correct", correct}, {"total", 121}};
        out << QJsonDocument(table).toJson(QJsonDocument::Indented).toStdString();
    } else {
        out << text << correct << "/121 correct\n";
    }
    // Returns the count of right answers, from 0 to 121.
    return correct;
}

void Draw(const QString& network, const QString& png)
{
    const TBroxFann net(network);
    TStagedFiles files;
    files.Stage(png, [&](const QString& path) { SaveImage(Diagram(net), path); });
    files.Commit();
}

void Info(const QString& network, bool json, std::ostream& out)
{
    const TBroxFann net(network);
    const std::uint32_t count = net.GetNumLayers();
    // Both arrays are sized by the layer count before the network fills them.
    std::vector<std::uint32_t> neurons(count), bias(count);
    net.GetLayerArray(neurons.data());
    net.GetBiasArray(bias.data());
    const std::uint32_t algorithm = net.GetTrainingAlgorithm();
    // An algorithm number past the end of the names table is shown as "?".
    const char* algorithmName = algorithm < std::size(FANN_TRAIN_NAMES) ? FANN_TRAIN_NAMES[algorithm] : "?";
    if (json) {
        QJsonArray layers;
        for (std::uint32_t l = 0; l < count; ++l)
            layers.append(QJsonObject{{"neurons", static_cast<qint64>(neurons[l])}, {"bias", static_cast<qint64>(bias[l])}});
        const QJsonObject info{{"layers", layers},
                               {"connections", static_cast<qint64>(net.GetTotalConnections())},
                               {"training_algorithm", algorithmName}};
        out << QJsonDocument(info).toJson(QJsonDocument::Indented).toStdString();
        return;
    }
    out << "layers: " << count << '\n';
    for (std::uint32_t l = 0; l < count; ++l)
        out << "  layer " << l << ": " << neurons[l] << " neurons, " << bias[l] << " bias\n";
    out << "connections: " << net.GetTotalConnections() << '\n'
        << "training algorithm: " << algorithmName << '\n';
}

void MakeData(const QString& output)
{
    // The library's training-data format: a header "pairs inputs outputs", then for each pair
    // a line of inputs and a line of outputs. Numbers are written without the locale.
    std::string text = "121 2 1\n";
    // Gives 121 pairs of 2 inputs and 1 output; a + b runs from 0 to 20 and indexes Twentieths.
    for (int a = 0; a <= 10; ++a)
        for (int b = 0; b <= 10; ++b)
            text += Number(Tenths[a]) + " " + Number(Tenths[b]) + "\n" + Number(Twentieths[a + b]) + "\n";
    TStagedFiles files;
    files.Stage(output, [&](const QString& path) {
        // The path goes through UTF-16 so that non-ASCII names open as given, and binary mode
        // writes each "\n" without newline translation.
        std::ofstream file(std::filesystem::path(path.toStdU16String()), std::ios::binary);
        file << text;
        if (!file.flush()) throw Exception("書き込めません: " + Utf8(output));
    });
    files.Commit();
}

void TrainFile(const TTrainFileOptions& options, std::ostream& out)
{
    TBroxFann net(options.network);
    // Each setting is applied only when given; otherwise the network keeps its own.
    if (options.algorithm) net.SetTrainingAlgorithm(*options.algorithm);
    if (options.learningRate) net.SetLearningRate(*options.learningRate);
    if (options.momentum) net.SetLearningMomentum(*options.momentum);
    if (options.hidden) net.SetActivationFunctionHidden(*options.hidden);
    if (options.outputFunction) net.SetActivationFunctionOutput(*options.outputFunction);
    const std::uint32_t max = options.maxEpochs;
    // The callback receives the epochs trained so far; its float argument is ignored, and it
    // reports only when progress is on.
    net.TrainOnFile(options.data, max, options.desiredError, [&](std::uint32_t epochs, float) {
        if (options.progress) Progress("epoch " + std::to_string(epochs) + "/" + std::to_string(max));
    });
    if (options.progress) EndProgress();
    // The error is printed before the network is staged and saved.
    out << Utf8(ErrorText(net.GetMSE())) << '\n';
    TStagedFiles files;
    files.Stage(options.output, [&](const QString& path) { net.SaveToFile(path); });
    files.Commit();
}

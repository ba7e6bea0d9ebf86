// info: the structure, training algorithm and scaling of a saved network.

#include "Arguments.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace {

struct TInfoOptions {
    std::string network;
    bool json = false;
};

void Info(const TInfoOptions& options)
{
    const auto net = LoadNetwork(options.network);
    const std::uint32_t count = net->GetNumLayers();
    std::vector<std::uint32_t> neurons(count), bias(count);
    net->GetLayerArray(neurons.data());
    net->GetBiasArray(bias.data());
    const std::string algorithm = TrainingAlgorithmName(net->GetTrainingAlgorithm());
    const char* type = net->IsShortcut() ? "shortcut" : "layered";
    if (options.json) {
        QJsonArray layers;
        for (std::uint32_t l = 0; l < count; ++l)
            layers.append(QJsonObject{{"neurons", static_cast<qint64>(neurons[l])}, {"bias", static_cast<qint64>(bias[l])}});
        const QJsonObject info{{"layers", layers},
                               {"connections", static_cast<qint64>(net->GetTotalConnections())},
                               {"network_type", type},
                               {"training_algorithm", QString::fromStdString(algorithm)},
                               {"scaled", net->HasScaling()}};
        Print(QJsonDocument(info).toJson(QJsonDocument::Indented).toStdString());
        return;
    }
    // The library's names (layered, FANN_TRAIN_RPROP) stay as they are, as in the JSON.
    QString text = Tr("InfoCommand", "layers: %1").arg(QString::number(count)) + "\n";
    for (std::uint32_t l = 0; l < count; ++l)
        text += Tr("InfoCommand", "  layer %1: %2 neurons, %3 bias")
                    .arg(QString::number(l), QString::number(neurons[l]), QString::number(bias[l])) +
                "\n";
    text += Tr("InfoCommand", "connections: %1").arg(QString::number(net->GetTotalConnections())) + "\n";
    text += Tr("InfoCommand", "network type: %1").arg(QLatin1String(type)) + "\n";
    text += Tr("InfoCommand", "training algorithm: %1").arg(QString::fromStdString(algorithm)) + "\n";
    text += (net->HasScaling() ? Tr("InfoCommand", "scaled: yes") : Tr("InfoCommand", "scaled: no")) + "\n";
    Print(text.toStdString());
}

} // namespace

void AddInfoCommand(CLI::App& app)
{
    auto options = std::make_shared<TInfoOptions>();
    CLI::App* command = app.add_subcommand(
        "info", TrS("InfoCommand", "Layers, neurons, connections, type, training algorithm and scaling of a network"));
    AddNetworkArgument(*command, options->network);
    AddJsonOption(*command, options->json);
    command->callback([options] { Info(*options); });
}

// info: the structure, training algorithm and scaling of a saved network.

#include "Arguments.h"
#include "Subcommands.h"
#include "Terminal.h"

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
    std::string text = "layers: " + std::to_string(count) + "\n";
    for (std::uint32_t l = 0; l < count; ++l)
        text += "  layer " + std::to_string(l) + ": " + std::to_string(neurons[l]) + " neurons, " +
                std::to_string(bias[l]) + " bias\n";
    Print(text + "connections: " + std::to_string(net->GetTotalConnections()) + "\n" + "network type: " + type +
          "\n" + "training algorithm: " + algorithm + "\n" + "scaled: " + (net->HasScaling() ? "yes" : "no") + "\n");
}

} // namespace

void AddInfoCommand(CLI::App& app)
{
    auto options = std::make_shared<TInfoOptions>();
    CLI::App* command = app.add_subcommand("info", "Layers, neurons, connections, type, training algorithm and scaling of a network");
    AddNetworkArgument(*command, options->network);
    command->add_flag("--json", options->json, "Write JSON");
    command->callback([options] { Info(*options); });
}

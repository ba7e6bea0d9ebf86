// info: the structure, training algorithm and scaling of a saved network, and the names of its
// inputs and outputs where a side-car gives them.

#include "Arguments.h"
#include "DataNames.h"
#include "Names.h"
#include "Subcommands.h"
#include "Terminal.h"
#include "Translation.h"

#include <CLI/CLI.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Loads the network named by NET and reports its layer sizes and bias counts, its connections,
// type, training algorithm, scaling, and each layer's distinct activation functions. It also
// reports the input and output names from a side-car, when one is found. The same facts go out
// either as one indented JSON object or as translated lines of text. The options live in a shared
// pointer: CLI11 fills them while parsing, and the callback reads them after.
struct TInfoOptions {
    std::string network;
    bool json = false;
};

void Info(const TInfoOptions& options)
{
    const auto net = LoadNetwork(options.network);
    const std::uint32_t count = net->GetNumLayers();
    // Both vectors are sized from GetNumLayers before GetLayerArray and GetBiasArray write into
    // their raw buffers, so each buffer holds exactly one entry per layer.
    std::vector<std::uint32_t> neurons(count), bias(count);
    net->GetLayerArray(neurons.data());
    net->GetBiasArray(bias.data());
    // Named as the options take them.
    const std::string algorithm = ShortName(static_cast<TFann_train_enum>(net->GetTrainingAlgorithm()));
    // Each layer's activation functions after the inputs, in the order of its neurons, each
    // once (a grown network's hidden neurons may differ).
    std::vector<std::vector<std::string>> functions(count);
    // Starts at layer 1 because layer 0 holds the inputs, which have no activation function.
    // functions[0] therefore stays empty, and the text output depends on that to print nothing
    // there.
    for (std::uint32_t l = 1; l < count; ++l)
        for (std::uint32_t n = 0; n < neurons[l]; ++n) {
            const std::string name = ShortName(net->GetActivationFunction(l, n));
            // The linear search keeps the order in which each function first appears. For example,
            // hidden neurons with sigmoid, tanh, sigmoid give [sigmoid, tanh].
            if (std::find(functions[l].begin(), functions[l].end(), name) == functions[l].end())
                functions[l].push_back(name);
        }
    const char* type = net->IsShortcut() ? "shortcut" : "layered";
    // The network's input and output counts are passed in. When no side-car is returned, both
    // outputs leave the names out entirely.
    const std::optional<TDataNames> names =
        ReadNamesBeside(options.network, net->GetNumInput(), net->GetNumOutput());
    if (options.json) {
        QJsonArray layers;
        for (std::uint32_t l = 0; l < count; ++l) {
            // The counts are cast to qint64 so that every uint32 value goes to one of QJsonValue's
            // integer constructors.
            QJsonObject layer{{"neurons", static_cast<qint64>(neurons[l])}, {"bias", static_cast<qint64>(bias[l])}};
            // Only layers after the inputs get an activation_functions array, matching how
            // functions was filled.
            if (l > 0) {
                QJsonArray named;
                for (const std::string& name : functions[l]) named.append(QString::fromStdString(name));
                layer.insert("activation_functions", named);
            }
            layers.append(layer);
        }
        QJsonObject info{{"layers", layers},
                         {"connections", static_cast<qint64>(net->GetTotalConnections())},
                         {"network_type", type},
                         {"training_algorithm", QString::fromStdString(algorithm)},
                         {"scaled", net->HasScaling()}};
        if (names) {
            const auto list = [](const std::vector<std::string>& shown) {
                QJsonArray array;
                for (const std::string& name : shown) array.append(QString::fromStdString(DisplayName(name)));
                return array;
            };
            // When the names describe classes, the outputs appear under the key "classes" and the
            // column they came from is added as class_column. Otherwise they appear under
            // "outputs".
            QJsonObject named{{"inputs", list(names->inputs)},
                              {names->classes ? "classes" : "outputs", list(names->outputs)}};
            if (names->classes)
                named.insert("class_column", QString::fromStdString(DisplayName(names->classColumn)));
            info.insert("names", named);
        }
        Print(QJsonDocument(info).toJson(QJsonDocument::Indented).toStdString());
        // Returns so that the JSON is the only thing printed; the text form is never built.
        return;
    }
    // The library's names (layered, FANN_TRAIN_RPROP) stay as they are, as in the JSON.
    QString text = Tr("InfoCommand", "layers: %1").arg(QString::number(count)) + "\n";
    for (std::uint32_t l = 0; l < count; ++l) {
        // The singular form is chosen only for exactly one neuron, for example "layer 2: 1 neuron,
        // 0 bias".
        text += (neurons[l] == 1 ? Tr("InfoCommand", "  layer %1: %2 neuron, %3 bias")
                                 : Tr("InfoCommand", "  layer %1: %2 neurons, %3 bias"))
                    .arg(QString::number(l), QString::number(neurons[l]), QString::number(bias[l]));
        // Layer 0 has no functions, so its line ends after the bias count.
        if (!functions[l].empty())
            text += Tr("InfoCommand", ", %1").arg(ShownNames(functions[l]));
        text += "\n";
    }
    text += Tr("InfoCommand", "connections: %1").arg(QString::number(net->GetTotalConnections())) + "\n";
    text += Tr("InfoCommand", "network type: %1").arg(QLatin1String(type)) + "\n";
    text += Tr("InfoCommand", "training algorithm: %1").arg(QString::fromStdString(algorithm)) + "\n";
    text += (net->HasScaling() ? Tr("InfoCommand", "scaled: yes") : Tr("InfoCommand", "scaled: no")) + "\n";
    if (names) {
        text += Tr("InfoCommand", "inputs: %1").arg(ShownNames(names->inputs)) + "\n";
        text += (names->classes ? Tr("InfoCommand", "classes of %1: %2")
                                      .arg(QString::fromStdString(DisplayName(names->classColumn)),
                                           ShownNames(names->outputs))
                                : Tr("InfoCommand", "outputs: %1").arg(ShownNames(names->outputs))) +
                "\n";
    }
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

#include "SideCarNames.h"

#include "DisplayTexts.h"
#include "FileNames.h"

#include <QFileInfo>
#include <QStringList>

std::string NamesArgument(const std::string& argument)
{
    return argument + ".names";
}

std::optional<TDataNames> ReadNamesBeside(const std::string& argument, std::uint32_t numInput,
                                          std::uint32_t numOutput)
{
    if (argument == "-") return std::nullopt;
    const QString path = FileArgument(NamesArgument(argument));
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
    if (!names || !names->classes) names = ReadNamesBeside(network, numInput, numOutput);
    return names && names->classes ? names->outputs : std::vector<std::string>{};
}

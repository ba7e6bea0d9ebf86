/*
 * Carries a names side-car from the first source that has one to a network's output: the
 * constructor picks the source and adds the side-car to the shared TOutputFiles, Read loads the
 * names checked against the network's shape, and Write stages them. Without such a source,
 * RemoveStale deletes any side-car left beside the output.
 */
#include "NamesFile.h"

#include "Arguments.h"
#include "DisplayTexts.h"
#include "Errors.h"
#include "FileNames.h"
#include "Translation.h"

#include <QFile>
#include <QFileInfo>

TNamesFile::TNamesFile(TOutputFiles& files, const std::vector<std::string>& sources, const std::string& output)
    : FFiles(files), FOutput(output)
{
    // The first match wins, so earlier sources take precedence; "-" is never taken.
    for (const std::string& source : sources)
        if (source != "-" && QFileInfo::exists(FileArgument(NamesArgument(source)))) {
            FData = source;
            FIndex = files.Add(NamesArgument(output));
            return;
        }
}

void TNamesFile::Read(std::uint32_t numInput, std::uint32_t numOutput)
{
    if (FIndex) FNames = ReadNamesBeside(FData, numInput, numOutput);
}

void TNamesFile::Write()
{
    if (FIndex && FNames)
        FFiles.Write(*FIndex, [&](const QString& path) { WriteText(path, DataNamesText(*FNames)); });
}

void TNamesFile::RemoveStale() const
{
    if (!FIndex) RemoveStaleNames(FOutput);
}

void RemoveStaleNames(const std::string& output)
{
    if (output == "-") return;
    const QString path = FileArgument(NamesArgument(output));
    if (QFileInfo(path).isFile() && !QFile::remove(path))
        throw Exception(Tr("NamesFile", "cannot remove the names of another network: %1")
                            .arg(QString::fromStdString(DisplayName(NamesArgument(output)))));
}

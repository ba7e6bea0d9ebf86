#include "NamesFile.h"

#include "Arguments.h"
#include "FileNames.h"

#include <QFileInfo>

TNamesFile::TNamesFile(TOutputFiles& files, const std::string& data, const std::string& output)
    : FFiles(files), FData(data)
{
    if (data != "-" && QFileInfo::exists(FileArgument(NamesArgument(data)))) FIndex = files.Add(NamesArgument(output));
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

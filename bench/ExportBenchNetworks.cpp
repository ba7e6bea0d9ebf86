// The networks of the export's benchmark, each as a network file and as its generated float C
// code: the demo's 2-5-2-1 network, trained on the sums, and a 20-100-10 one.
// Usage: export-bench-networks FOLDER

#include "BroxFann.h"
#include "CExport.h"
#include "Task.h"

#include <QDir>
#include <QString>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

void Write(const QString& folder, const std::string& name, TBroxFann& net)
{
    net.SaveToFile(QDir(folder).filePath(QString::fromStdString(name + ".net")));
    const TCCode code = FloatCCode(net, {name, ""});
    std::ofstream(QDir(folder).filePath(QString::fromStdString(name + ".h")).toStdString()) << code.header;
    std::ofstream(QDir(folder).filePath(QString::fromStdString(name + ".c")).toStdString()) << code.source;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        QDir().mkpath(folder);
        TBroxFann adds(AdditionTask().Layers(), AdditionTask().ConnectionRate(), 1);
        AdditionTask().Train(adds, 2000);
        Write(folder, "adds", adds);
        TBroxFann wide(std::vector<std::uint32_t>{20, 100, 10}, 1.0f, 2);
        Write(folder, "wide", wide);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "export-bench-networks: %s\n", e.what());
        return 1;
    }
}

// The pictures in tovrim-cli: a command that paints is handed over to tovrim-cli-pictures.

#include "Painting.h"

#include "Errors.h"
#include "HandOverVariable.h"
#include "OwnPrograms.h"
#include "Translation.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

// Holds main's argv from TPainting's constructor, so PicturesNeeded can exec the other program
// with the very same argument list, argv[0] included.
char** arguments = nullptr;

QString CannotStart(const QString& program, const QString& reason)
{
    return Tr("HandOver", "cannot start the program that draws pictures: %1: %2").arg(program, reason);
}

[[noreturn]] void DrawsNoPictures(const std::string& target)
{
    throw Exception(Tr("HandOver", "cannot draw %1: tovrim-cli-pictures draws the pictures")
                        .arg(QString::fromStdString(target)));
}

} // namespace

// argc is not needed: execv reads the array up to the null pointer that ends main's argv.
TPainting::TPainting(int, char** argv)
{
    arguments = argv;
}

TPainting::~TPainting() = default;

// Nothing to check here: only tovrim-cli-pictures compares a caller's version.
void TPainting::CheckCaller() const {}

void PicturesNeeded()
{
    const QString program = PicturesProgram();
    // Started by a hand-over itself: the program that draws pictures leads back to this one,
    // which would hand the command over again, for ever.
    if (qEnvironmentVariableIsSet(HandOverVariable))
        throw Exception(CannotStart(program, Tr("HandOver", "it is tovrim-cli again, which draws none")));
    // The value is this build's version, which the other program's CheckCaller compares with its
    // own.
    qputenv(HandOverVariable, TOVRIM_VERSION);
    const QByteArray path = QFile::encodeName(program);
    // Output still buffered in stdio would be lost when execv replaces the process, so it is
    // flushed first.
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv(path.constData(), arguments);
    // execv returned, so it failed; errno is read now, before the calls below can change it.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    // The variable is removed again, so the environment is as it was before the attempt.
    qunsetenv(HandOverVariable);
    throw Exception(CannotStart(program, reason));
}

// Reaching a writer here means no hand-over happened for this command; each writer raises, naming
// the file it cannot draw.
void WriteDiagram(const QString&, const std::string& target, const TBroxFann&)
{
    DrawsNoPictures(target);
}

void WriteCurveChart(const QString&, const std::string& target, const std::vector<TCurvePoint>&, const QString&,
                     const TTask*, TCurveAxis, bool)
{
    DrawsNoPictures(target);
}

void WriteCurvesChart(const QString&, const std::string& target, const std::vector<TNamedCurve>&, const QString&,
                      const std::optional<TCurveStar>&)
{
    DrawsNoPictures(target);
}

void WriteAnswerMap(const QString&, const std::string& target, const TTask&, std::span<const float>, const QString&)
{
    DrawsNoPictures(target);
}

void WriteConfusionMatrix(const QString&, const std::string& target, const TClassReport&, const QString&)
{
    DrawsNoPictures(target);
}

// tovrim-workbench [FILE]: the workbench window, opening FILE (a table or a data file) if given.

#include "StudioLanguage.h"
#include "StudioWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    std::optional<QString> file;
    {
        // The options first, without a display: --help and --version answer on any terminal.
        QCoreApplication options(argc, argv);
        UseStudioLanguage();
        QCommandLineParser parser;
        parser.setApplicationDescription(StudioDescription());
        parser.addHelpOption();
        // The program's own name first, as help2man and a packager read it.
        const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, StudioVersionOption());
        parser.addOption(version);
        parser.addPositionalArgument(QStringLiteral("FILE"), StudioFileArgument(), QStringLiteral("[FILE]"));
        parser.process(options);
        if (parser.isSet(version)) {
            std::fputs("tovrim-workbench " TOVRIM_VERSION "\n", stdout);
            return 0;
        }
        if (!parser.positionalArguments().isEmpty()) file = parser.positionalArguments().front();
    }
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tovrim"));
    QApplication::setApplicationName(QStringLiteral("Tovrim Workbench"));
    QApplication::setApplicationVersion(QStringLiteral(TOVRIM_VERSION));
    // Ties the window to its desktop entry, so that docks and task bars group it under the launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral(TOVRIM_WORKBENCH_ID));
    UseStudioForms(application);

    TStudioWindow window;
    window.show();
    if (file) window.OpenFile(*file);
    return application.exec();
}

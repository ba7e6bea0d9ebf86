// tovrim-workbench [FILE]: the workbench window, opening FILE (a table or a data file) if given.

#include "StudioWindow.h"
#include "StudioLanguage.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tovrim"));
    QApplication::setApplicationName(QStringLiteral("Tovrim Workbench"));
    QApplication::setApplicationVersion(QStringLiteral(TOVRIM_VERSION));
    UseStudioLanguage(application);

    QCommandLineParser parser;
    parser.setApplicationDescription(StudioDescription());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), StudioFileArgument());
    parser.process(application);

    TStudioWindow window;
    window.show();
    if (!parser.positionalArguments().isEmpty()) window.OpenFile(parser.positionalArguments().front());
    return application.exec();
}

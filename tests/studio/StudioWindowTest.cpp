// The workbench window as a person uses it, on the offscreen platform: tables opened, the choices
// offered, a training stopped, the accessible names, and the session's commands run by
// tovrim-cli to the same network file.

#include "BroxFann.h"
#include "DataPanel.h"
#include "HeldOutPanel.h"
#include "Names.h"
#include "NetworkPanel.h"
#include "ResultsPanel.h"
#include "StudioWindow.h"
#include "TrainingJob.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Three classes of four measures, apart enough to be learnt in a few epochs: 30 rows each.
QByteArray IrisLikeTable()
{
    // The header names five columns, so the sniff finds a header row. Rows cycle through the
    // species by i % 3, which gives 30 of each.
    QByteArray table = "sepal length,sepal width,petal length,petal width,species\n";
    const char* const species[] = {"setosa", "versicolor", "virginica"};
    for (int i = 0; i < 90; ++i) {
        const int k = i % 3;
        // The jitter stays within ±0.3 while the class centres stand 2.0 apart in petal length
        // (1.5, 3.5, 5.5). The species' ranges, 1.2–1.8, 3.2–3.8 and 5.2–5.8, therefore never
        // overlap.
        const double jitter = std::sin(i * 1.7) * 0.3;
        table += QByteArray::number(5.0 + k * 0.8 + jitter) + ',' + QByteArray::number(3.4 - k * 0.3 - jitter / 2) + ',' +
                 QByteArray::number(1.5 + k * 2.0 + jitter) + ',' + QByteArray::number(0.2 + k * 0.9 + jitter / 3) + ',' +
                 species[k] + '\n';
    }
    return table;
}

// A write that fails or falls short stops the whole run, so no test goes on with a missing or
// cut-off file.
QString Write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that can't be read gives empty bytes. Two missing files would compare equal, which is why
// callers check that the reference is not empty.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Trains the window's session to its end, as F5 does.
bool TrainToTheEnd(TStudioWindow& window)
{
    // The spy is attached before Train, so a Finished signal sent once training starts is not
    // missed. The wait gives the training up to two minutes.
    QSignalSpy finished(window.Job(), &TTrainingJob::Finished);
    window.Train();
    return finished.wait(120000);
}

} // namespace

// Each private slot is a test case that Qt Test runs in order; a slot ending in _data supplies
// rows to the slot of the same name.
class StudioWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode points standard paths at test locations, so nothing the window saves lands in the
    // user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void tableOpensWithItsColumnsRolesAndParts()
    {
        QTemporaryDir folder;
        TStudioWindow window;
        QVERIFY(window.OpenFile(Write(folder, QStringLiteral("iris.csv"), IrisLikeTable())));
        const std::vector<TColumnRole> roles = window.Data()->Roles();
        QCOMPARE(roles.size(), std::size_t{5});
        QCOMPARE(roles[4], TColumnRole::Class);
        QCOMPARE(window.Data()->Delimiter(), ',');
        QVERIFY(window.Data()->Header());
        QVERIFY(window.Imported());
        QCOMPARE(window.Imported()->classCounts, (std::vector<std::uint32_t>{30, 30, 30}));
        QVERIFY(window.Parts());
        // 63, 14 and 13 of the 90 samples; each class's 30 shared alike, 4.5 of it to each held-out part.
        const auto& counts = window.Parts()->classCounts;
        // Every class has 21 samples in the training part: 63 of the 90.
        QCOMPARE(counts[0], (std::vector<std::uint32_t>{21, 21, 21}));
        for (std::size_t part : {1, 2}) {
            std::uint32_t size = 0;
            for (const std::uint32_t count : counts[part]) {
                // Each class's 30 − 21 = 9 held-out samples split as 4 and 5 between the two
                // parts.
                QVERIFY(count == 4 || count == 5);
                size += count;
            }
            // The counts of each held-out part must add up to the samples that part actually
            // holds.
            QCOMPARE(size, static_cast<std::uint32_t>(window.Parts()->split.parts[part].size()));
        }
        QCOMPARE(window.Parts()->split.parts[1].size() + window.Parts()->split.parts[2].size(), std::size_t{27});
        for (std::size_t k = 0; k < 3; ++k) QCOMPARE(counts[0][k] + counts[1][k] + counts[2][k], 30u);
        // The label named "replicable" tells the seed that the parts were drawn with, here 1.
        QVERIFY(window.HeldOut()->findChild<QLabel*>(QStringLiteral("replicable"))->text().contains(QLatin1String("seed 1")));

        // A column turned from class to ignored leaves no output: the import says so; the window goes on.
        window.Data()->RoleBox(4)->setCurrentIndex(static_cast<int>(TColumnRole::Ignored));
        QVERIFY(!window.Imported());
        // Setting the role back to Class imports the table again, with no reopening of the file.
        window.Data()->RoleBox(4)->setCurrentIndex(static_cast<int>(TColumnRole::Class));
        QVERIFY(window.Imported());
    }

    void dataFileOpensAsItIsWithItsNames()
    {
        QTemporaryDir folder;
        // The first line gives 4 samples, 2 inputs and 2 outputs, followed by an input line and an
        // output line for each sample.
        const QString data = Write(folder, QStringLiteral("two.data"), "4 2 2\n0 0\n1 0\n0 1\n1 0\n1 0\n0 1\n1 1\n0 1\n");
        // The names file gives the inputs x and y, and a class column "kind" whose values are odd
        // and even.
        Write(folder, QStringLiteral("two.data.names"), "tovrim-names 1\ninputs 2\nx\ny\nclasses 2\nkind\nodd\neven\n");
        TStudioWindow window;
        QVERIFY(window.OpenFile(data));
        QCOMPARE(window.Imported()->data.Samples(), 4u);
        QCOMPARE(window.Imported()->names.outputs, (std::vector<std::string>{"odd", "even"}));
        // The outputs are (1 0), (0 1), (1 0), (0 1), so each class has two samples.
        QCOMPARE(window.Imported()->classCounts, (std::vector<std::uint32_t>{2, 2}));
        // A data file has no table columns, so no roles are offered.
        QVERIFY(window.Data()->Roles().empty());
    }

    void badTableSaysWhereAndTheWindowStaysUsable_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("where");
        QTest::newRow("short row") << QByteArray("x,y,k\n1,2,a\n3,4\n5,6,b\n") << QStringLiteral("3");
        // Past the rows that the preview reads, so that the column is still proposed as an input.
        QTest::newRow("text in a number column") << QByteArray("x,y,k\n" + QByteArray("1,2,a\n3,4,b\n").repeated(6) + "3,oops,b\n")
                                                 << QStringLiteral("14");
        QTest::newRow("unclosed quote") << QByteArray("x,y,k\n1,2,a\n3,4,b\n5,6,\"b\n") << QStringLiteral("4");
    }
    void badTableSaysWhereAndTheWindowStaysUsable()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, where);
        QTemporaryDir folder;
        TStudioWindow window;
        QVERIFY(!window.OpenFile(Write(folder, QStringLiteral("bad.csv"), table)));
        QVERIFY(!window.Imported());
        const QLabel* problem = nullptr;
        // The problem label is found by its accessible name, so the test also checks the name that
        // assistive technology reads.
        for (const QLabel* label : window.Data()->findChildren<QLabel*>())
            if (label->accessibleName() == QLatin1String("Problem with the data")) problem = label;
        QVERIFY(problem);
        QVERIFY2(problem->text().contains(where), qPrintable(problem->text()));
        // Opening a good table afterwards shows the failure left the window usable.
        QVERIFY(window.OpenFile(Write(folder, QStringLiteral("good.csv"), IrisLikeTable())));
        QVERIFY(window.Imported());
    }

    void onlyTheChoicesThatTrainingTakes_data()
    {
        QTest::addColumn<QString>("algorithm");
        QTest::addColumn<bool>("learningRate");
        QTest::addColumn<bool>("momentum");
        QTest::newRow("incremental") << "incremental" << true << true;
        QTest::newRow("batch") << "batch" << true << false;
        QTest::newRow("rprop") << "rprop" << false << false;
        QTest::newRow("quickprop") << "quickprop" << true << false;
        QTest::newRow("sarprop") << "sarprop" << false << false;
    }
    void onlyTheChoicesThatTrainingTakes()
    {
        QFETCH(QString, algorithm);
        QFETCH(bool, learningRate);
        QFETCH(bool, momentum);
        TNetworkPanel panel;
        QStringList offered;
        for (int i = 0; i < panel.HiddenFunctions()->count(); ++i) offered << panel.HiddenFunctions()->itemText(i);
        QStringList trainable;
        for (const auto code : TrainableFunctions().offered) trainable << QString::fromStdString(ShortName(code));
        // The hidden functions offered are exactly the trainable ones, in the same order.
        QCOMPARE(offered, trainable);
        QVERIFY(!offered.contains(QLatin1String("threshold")));
        QCOMPARE(panel.Algorithms()->count(), static_cast<int>(TrainingAlgorithms().offered.size()));
        const int index = panel.Algorithms()->findText(algorithm);
        QVERIFY(index >= 0);
        panel.Algorithms()->setCurrentIndex(index);
        // isHidden is used because the panel is never shown; isVisible would be false for every
        // child of a widget that is not shown.
        QCOMPARE(!panel.LearningRate()->isHidden(), learningRate);
        QCOMPARE(!panel.Momentum()->isHidden(), momentum);
    }

    void stopEndsTheTrainingAtItsNextReport()
    {
        // 50 samples with an input of i % 7 and the parity of i as output, learnt by a 1-4-1
        // network.
        std::vector<float> inputs, outputs;
        for (int i = 0; i < 50; ++i) {
            inputs.push_back(static_cast<float>(i % 7));
            outputs.push_back(static_cast<float>(i % 2));
        }
        const TTrainingDataFile data = TTrainingDataFile::FromValues(1, 1, inputs, outputs);
        const std::uint32_t sizes[] = {1, 4, 1};
        TBroxFann net(sizes, 1.0f, 1u);
        TFileTraining training;
        // With a huge epoch limit and a desired error of 0, only Stop can end this training early.
        // Every epoch is reported.
        training.maxEpochs = 1000000;
        training.every = 1;
        training.desiredError = 0;
        // Stopped from the worker itself at its third report, so that no scheduling decides the step.
        TTrainingJob job;
        training.control = TJobControl([&job](const TJobReport& report) {
            // The callback runs on the worker at each report, so Stop is asked for during the
            // third report itself.
            if (report.step == 3) job.Stop();
        });
        QSignalSpy reports(&job, &TTrainingJob::Reported);
        QSignalSpy finished(&job, &TTrainingJob::Finished);
        job.Start(net, data, training);
        QVERIFY(finished.wait(60000));
        QVERIFY(job.Result()->stopped);
        // The training ends at the report where the stop was asked, so exactly three steps run and
        // three Reported signals arrive.
        QCOMPARE(job.Result()->steps, 3u);
        QCOMPARE(reports.count(), 3);
        // The last signal's first argument carries the report of step 3.
        QCOMPARE(reports.last().front().value<TJobReport>().step, std::uint64_t{3});
    }

    void closingDuringTrainingStopsTheWorker()
    {
        QTemporaryDir folder;
        auto window = std::make_unique<TStudioWindow>();
        QVERIFY(window->OpenFile(Write(folder, QStringLiteral("iris.csv"), IrisLikeTable())));
        TNetworkChoice long_;
        // Limits far beyond any run, so the training is still going when the window closes.
        long_.maxEpochs = 10000000;
        long_.patience = 10000000;
        window->Network()->SetChoice(long_);
        QSignalSpy reports(window->Job(), &TTrainingJob::Reported);
        window->Train();
        QVERIFY(window->Job()->Running());
        // Waiting for a first report makes sure the worker is really training before the window is
        // closed.
        QVERIFY(reports.wait(60000));
        QVERIFY(window->close());
        // The worker has already stopped when close returns, before the window is destroyed.
        QVERIFY(!window->Job()->Running());
        window.reset();
    }

    void everyControlHasAnAccessibleName()
    {
        QTemporaryDir folder;
        TStudioWindow window;
        QVERIFY(window.OpenFile(Write(folder, QStringLiteral("iris.csv"), IrisLikeTable())));
        TNetworkChoice quick;
        quick.maxEpochs = 50;
        window.Network()->SetChoice(quick);
        // The window is trained first, so the check covers it as it is after a run, results
        // included.
        QVERIFY(TrainToTheEnd(window));
        QStringList unnamed;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                                 qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                                 qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
                                 qobject_cast<QTabWidget*>(widget);
            // Controls made by other controls (a spin box's line edit, a combo box's list) are named by their owner.
            if (!control || qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) || qobject_cast<QComboBox*>(widget->parentWidget()) ||
                widget->inherits("QComboBoxPrivateContainer") || widget->parentWidget()->inherits("QComboBoxPrivateContainer") ||
                qobject_cast<QAbstractItemView*>(widget->parentWidget()) || qobject_cast<QTabWidget*>(widget->parentWidget()))
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            // A missing interface and an empty name count alike as unnamed.
            if (!accessible || accessible->text(QAccessible::Name).isEmpty())
                unnamed << QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // The accuracy is read by assistive technology.
        QAccessibleInterface* accuracy = QAccessible::queryAccessibleInterface(window.Results()->Accuracy());
        // The accuracy's description, not only its name, must mention the accuracy.
        QVERIFY(accuracy->text(QAccessible::Description).contains(QLatin1String("Accuracy")));
        QVERIFY(!QAccessible::queryAccessibleInterface(window.Results()->Classes())->text(QAccessible::Description).isEmpty());
    }

    void mnemonicsAreUniqueOnEveryTab()
    {
        QTemporaryDir folder;
        TStudioWindow window;
        QVERIFY(window.OpenFile(Write(folder, QStringLiteral("iris.csv"), IrisLikeTable())));
        // Menus and tab titles can be reached from every tab, so they join each tab's own texts.
        QStringList always;
        for (const QAction* menu : window.menuBar()->actions()) always << menu->text();
        for (int i = 0; i < window.Tabs()->count(); ++i) always << window.Tabs()->tabText(i);
        for (int i = 0; i < window.Tabs()->count(); ++i) {
            QStringList texts = always;
            // A label counts only with a buddy, since its mnemonic moves the focus to that buddy.
            for (const QLabel* label : window.Tabs()->widget(i)->findChildren<QLabel*>())
                if (label->buddy()) texts << label->text();
            for (const QAbstractButton* button : window.Tabs()->widget(i)->findChildren<QAbstractButton*>()) texts << button->text();
            QMap<int, QStringList> owners;
            for (const QString& text : texts) {
                const QKeySequence key = QKeySequence::mnemonic(text);
                // Texts are grouped by their mnemonic key; any key claimed by two texts fails with
                // the tab's title.
                if (!key.isEmpty()) owners[key[0].toCombined()] << text;
            }
            for (const QStringList& sharing : owners)
                QVERIFY2(sharing.size() == 1, qPrintable(window.Tabs()->tabText(i) + QStringLiteral(": ") + sharing.join(QStringLiteral(", "))));
        }
    }

    void commandsGiveTheSameNetworkFile_data()
    {
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("algorithm");
        QTest::addColumn<double>("connectionRate");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<QString>("delimiter");
        // Each row changes the hidden layers, the algorithm, the shortcut and the delimiter
        // together; the connection rate stays 1.
        QTest::newRow("two layers, rprop") << "6 4" << "rprop" << 1.0 << false << ",";
        QTest::newRow("incremental with its rate and momentum") << "5" << "incremental" << 1.0 << false << ";";
        QTest::newRow("shortcut, quickprop") << "3" << "quickprop" << 1.0 << true << "\t";
    }
    void commandsGiveTheSameNetworkFile()
    {
        QFETCH(QString, hidden);
        QFETCH(QString, algorithm);
        QFETCH(double, connectionRate);
        QFETCH(bool, shortcut);
        QFETCH(QString, delimiter);
        QTemporaryDir folder, run;
        TStudioWindow window;
        QByteArray table = IrisLikeTable();
        // Commas become the row's delimiter in the header and values alike. QByteArray::number
        // writes '.' for decimals, so no value holds the delimiter.
        table.replace(',', delimiter.toUtf8());
        // The space in the file name checks how the script quotes the path.
        QVERIFY(window.OpenFile(Write(folder, QStringLiteral("iris data.csv"), table)));
        TNetworkChoice choice;
        // The rows hold only valid sizes and names, so both values exist here.
        choice.hidden = *ParseHiddenLayers(hidden);
        choice.algorithm = *TrainingAlgorithms().Code(algorithm.toStdString());
        choice.learningRate = 0.35f;
        choice.momentum = 0.2f;
        choice.connectionRate = static_cast<float>(connectionRate);
        choice.shortcut = shortcut;
        choice.maxEpochs = 300;
        choice.patience = 5;
        window.Network()->SetChoice(choice);
        window.HeldOut()->SetHeldOut(THeldOut{{0.6, 0.2, 0.2}, 7});
        QVERIFY(TrainToTheEnd(window));
        // The window's files go to folder, while the script runs in run, so the two sets of files
        // don't overwrite each other.
        const QString saved = folder.filePath(QStringLiteral("iris.net"));
        window.SaveNetworkTo(saved);
        QVERIFY(QFile::exists(saved));
        window.ExportCTo(folder.filePath(QStringLiteral("iris.c")));
        const QString script = run.filePath(QStringLiteral("session.sh"));
        window.SaveScriptTo(script);

        QProcess shell;
        shell.setWorkingDirectory(run.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Hands the path of the built command-line program to the script through the environment.
        environment.insert(QStringLiteral("TOVRIM_CLI"), QStringLiteral(TOVRIM_CLI));
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("/bin/sh"), {script});
        QVERIFY(shell.waitForFinished(300000));
        // A failing script shows its error output as the message.
        QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
        const QByteArray network = Read(saved);
        QVERIFY(!network.isEmpty());
        // The files must match byte for byte: the commands have to reproduce the window's training
        // exactly, and the check above rules out two empty files comparing equal.
        QCOMPARE(Read(run.filePath(QStringLiteral("iris.net"))), network);
        QCOMPARE(Read(run.filePath(QStringLiteral("iris.net.names"))), Read(saved + QStringLiteral(".names")));
        // The exported C source and header must also be the same from both sides.
        for (const QString& code : {QStringLiteral("iris.c"), QStringLiteral("iris.h")}) {
            QVERIFY(!Read(folder.filePath(code)).isEmpty());
            QCOMPARE(Read(run.filePath(code)), Read(folder.filePath(code)));
        }
    }
};

// QTEST_MAIN makes the application and runs the slots. The class is declared in this file, so the
// moc output is included here.
QTEST_MAIN(StudioWindowTest)
#include "StudioWindowTest.moc"

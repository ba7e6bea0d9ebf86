/*
 * The workbench's main window, holding the session as a chain of steps: a table choice or data
 * file, the imported data, the three held-out parts, then the network, its training result and the
 * kept network. Each step rebuilds the ones after it and drops what they held: ReadTable ends in
 * Import, OpenFile and Import end in SplitParts, and SplitParts ends in SettingsChanged, which
 * clears the trained network and its results. Training runs on a TTrainingJob worker whose
 * Finished signal brings TrainingFinished: it writes the best network to the work folder as
 * kept.net, reads it back and evaluates it on the test part. Saving, C export and the commands
 * script all start from that kept network and the session record. While the worker runs, the entry
 * points return early and the first three panels are disabled. Window geometry, the held-out and
 * network choices and the recent files persist through QSettings: they are loaded at construction
 * and stored when a close is accepted.
 */
#include "StudioWindow.h"

#include "BroxFann.h"
#include "Classes.h"
#include "CommandsPanel.h"
#include "DataPanel.h"
#include "Errors.h"
#include "HeldOutPanel.h"
#include "Names.h"
#include "NetworkPanel.h"
#include "ResultsPanel.h"
#include "Sinks.h"
#include "TrainingJob.h"
#include "TrainingPanel.h"
#include "Translation.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// The recent list holds at most this many paths; AddRecent drops the oldest beyond it.
constexpr int RecentFiles = 8;

// The text of any std::exception, turned from what()'s std::string into a QString, for the panels
// and message boxes to show.
QString Message(const std::exception& error)
{
    return QString::fromStdString(error.what());
}

// A suffix of "data" in any letter case, as in "iris.DATA", means the library's data format; any
// other file is sniffed as a table.
bool IsDataFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

// The enum value that choice knows under name, or fallback when Code finds none, so a stored name
// that is no longer known leaves the default in place.
template <typename Enum>
Enum Named(const TChoice<Enum>& choice, const QString& name, Enum fallback)
{
    return choice.Code(name.toStdString()).value_or(fallback);
}

} // namespace

TStudioWindow::TStudioWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(Tr("StudioWindow", "Tovrim Workbench"));
    setAcceptDrops(true);
    FJob = new TTrainingJob(this);
    // MakeMenus must come before the training panel, because it creates FTrain and FStop, which
    // that panel is given.
    MakeMenus();
    FData = new TDataPanel;
    FHeldOut = new THeldOutPanel;
    FNetwork = new TNetworkPanel;
    FTraining = new TTrainingPanel(FTrain, FStop);
    FResults = new TResultsPanel;
    FCommands = new TCommandsPanel;
    FTabs = new QTabWidget;
    FTabs->setAccessibleName(Tr("StudioWindow", "Steps"));
    FTabs->addTab(FData, Tr("StudioWindow", "&Data"));
    FTabs->addTab(FHeldOut, Tr("StudioWindow", "He&ld-out"));
    FTabs->addTab(FNetwork, Tr("StudioWindow", "&Network"));
    FTabs->addTab(FTraining, Tr("StudioWindow", "T&raining"));
    FTabs->addTab(FResults, Tr("StudioWindow", "Res&ults"));
    FTabs->addTab(FCommands, Tr("StudioWindow", "&Commands"));
    setCentralWidget(FTabs);
    // statusBar() creates the bar when there is none, so it is in place before the first message.
    statusBar();

    // Each panel enters the chain at its own step: a new delimiter or header rereads the table,
    // new roles reimport it, new shares or a new seed resplit it, and a network change only drops
    // the trained results.
    connect(FData, &TDataPanel::ReadingChanged, this, &TStudioWindow::ReadTable);
    connect(FData, &TDataPanel::RolesChanged, this, &TStudioWindow::Import);
    connect(FHeldOut, &THeldOutPanel::Changed, this, &TStudioWindow::SplitParts);
    connect(FNetwork, &TNetworkPanel::Changed, this, &TStudioWindow::SettingsChanged);
    connect(FCommands, &TCommandsPanel::SaveAsked, this, &TStudioWindow::SaveScript);
    // The worker's reports and diagrams go straight to the training panel; its finish and its
    // failure come back to the window, which holds the session's state.
    connect(FJob, &TTrainingJob::Reported, FTraining, &TTrainingPanel::Report);
    connect(FJob, &TTrainingJob::DiagramDrawn, FTraining, &TTrainingPanel::ShowDiagram);
    connect(FJob, &TTrainingJob::Finished, this, &TStudioWindow::TrainingFinished);
    connect(FJob, &TTrainingJob::Failed, this, &TStudioWindow::TrainingFailed);
    // No data is open yet, so ShowCommands shows its placeholder and UpdateActions leaves Train
    // disabled until a training part exists.
    LoadSettings();
    ShowCommands();
    UpdateActions();
}

TStudioWindow::~TStudioWindow()
{
    // The worker uses the network and the parts, which are members: it ends before they go.
    delete FJob;
}

// The actions that UpdateActions enables and disables are kept as members; the script entry is
// not, since it is always available.
void TStudioWindow::MakeMenus()
{
    QMenu* file = menuBar()->addMenu(Tr("StudioWindow", "&File"));
    FOpen = file->addAction(Tr("StudioWindow", "&Open…"), this, &TStudioWindow::Open);
    FOpen->setShortcut(QKeySequence::Open);
    FRecent = file->addMenu(Tr("StudioWindow", "Open &Recent"));
    FSave = file->addAction(Tr("StudioWindow", "&Save Network…"), this, &TStudioWindow::SaveNetwork);
    FSave->setShortcut(QKeySequence::Save);
    FExport = file->addAction(Tr("StudioWindow", "&Export C Code…"), this, &TStudioWindow::ExportC);
    file->addAction(Tr("StudioWindow", "Save &Commands as Script…"), this, &TStudioWindow::SaveScript);
    file->addSeparator();
    FQuit = file->addAction(Tr("StudioWindow", "&Quit"), this, &QWidget::close);
    FQuit->setShortcut(QKeySequence::Quit);
    QMenu* train = menuBar()->addMenu(Tr("StudioWindow", "&Train"));
    FTrain = train->addAction(Tr("StudioWindow", "&Train"), this, &TStudioWindow::Train);
    FTrain->setShortcut(Qt::Key_F5);
    FStop = train->addAction(Tr("StudioWindow", "&Stop"), this, &TStudioWindow::Stop);
    FStop->setShortcut(Qt::Key_Escape);
    QMenu* help = menuBar()->addMenu(Tr("StudioWindow", "&Help"));
    // The menu bar's own button for the menus that do not fit comes without a name.
    if (auto* more = menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(Tr("StudioWindow", "More menus"));
    // The About box is shown modal over the window.
    help->addAction(Tr("StudioWindow", "&About Tovrim Workbench"), this, [this] {
        QMessageBox::about(this, Tr("StudioWindow", "About Tovrim Workbench"),
                           Tr("StudioWindow", "Tovrim Workbench trains a neural network on your own table, with "
                                              "the FANN library, and shows the tovrim-cli commands that do the same."));
    });
}

// Returns whether the file ended up as imported data, and false at once while a job runs. The old
// table, data file and import are dropped first, so a failed read leaves nothing of the previous
// file.
bool TStudioWindow::OpenFile(const QString& name)
{
    if (FJob->Running()) return false;
    // Absolute, so that the commands run in any folder.
    const QString path = QFileInfo(name).absoluteFilePath();
    FTable.reset();
    FDataFile.clear();
    FImported.reset();
    FTabs->setCurrentWidget(FData);
    // A data file is read as it is. A read error is shown on the Data tab, and SplitParts still
    // runs, so the later tabs show that there is no data.
    if (IsDataFile(path)) {
        FDataFile = path;
        FData->ShowDataFile(path);
        try {
            FImported = ReadDataFile(path);
            FData->ShowData(*FImported);
        } catch (const std::exception& error) {
            FData->ShowError(Message(error));
        }
        SplitParts();
    } else {
        // The table starts with a comma, no header row and no roles; the empty roles tell
        // ReadTable to let the sniff choose the delimiter and the header.
        FTable = TTableChoice{path, ',', false, {}};
        ReadTable();
        if (!FTable) return false;
    }
    // The path joins the recent list and the title even when the import failed, so the person can
    // reopen it after fixing the file.
    AddRecent(path);
    setWindowTitle(Tr("StudioWindow", "%1 – Tovrim Workbench").arg(QFileInfo(path).fileName()));
    return FImported.has_value();
}

// Sniffs the table, shows the proposed delimiter, header and roles, then imports. The first time,
// the options keep the import's defaults, so the sniff decides; after that, the panel's delimiter
// and header are forced on it. The roles are always proposed afresh, so changing the delimiter to
// ';' rereads the columns split by ';' and replaces any roles the person had set.
void TStudioWindow::ReadTable()
{
    if (!FTable) return;
    // The first time as the import tells it; then as the panel says.
    TImportOptions options;
    if (!FTable->roles.empty()) {
        options.delimiter = FData->Delimiter();
        options.header = FData->Header() ? THeaderRow::Yes : THeaderRow::No;
    }
    try {
        QFile file(FTable->path);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(Tr("StudioWindow", "cannot open: %1: %2").arg(FTable->path, file.errorString()));
        const std::string name = QFileInfo(FTable->path).fileName().toStdString();
        const TTableSniff sniff = SniffTable(DeviceSource(file, name), name, options);
        FTable->delimiter = sniff.delimiter;
        FTable->header = sniff.header;
        FTable->roles = ProposeRoles(sniff);
        FData->ShowTable(FTable->path, sniff, FTable->roles);
    } catch (const std::exception& error) {
        FData->ShowError(Message(error));
        FImported.reset();
        SplitParts();
        return;
    }
    // Import takes the delimiter, header and roles from the panel, not from FTable.
    Import();
}

// The panel's choice is copied into FTable first, so that the script's import command describes
// exactly what was imported, even when that import fails.
void TStudioWindow::Import()
{
    if (!FTable) return;
    FTable->delimiter = FData->Delimiter();
    FTable->header = FData->Header();
    FTable->roles = FData->Roles();
    try {
        FImported = ImportChosenTable(*FTable);
        FData->ShowData(*FImported);
    } catch (const std::exception& error) {
        FImported.reset();
        FData->ShowError(Message(error));
    }
    SplitParts();
}

// All four parts are reset first, so a failed split leaves no training part and Train stays
// disabled.
void TStudioWindow::SplitParts()
{
    FParts.reset();
    FTrainPart.reset();
    FValidationPart.reset();
    FTestPart.reset();
    if (FImported) {
        try {
            FParts = SplitHeldOut(*FImported, FHeldOut->HeldOut());
            const auto& parts = FParts->split.parts;
            // The parts come in THeldOut's order: training, validation, test.
            FTrainPart = FImported->data.Subset(parts[0]);
            FValidationPart = FImported->data.Subset(parts[1]);
            FTestPart = FImported->data.Subset(parts[2]);
            // Class names are given only where the outputs are classes: the data's own names when
            // it has them, else default names, one for each output.
            std::vector<std::string> classes;
            if (!FImported->classCounts.empty())
                classes = FImported->names.classes ? FImported->names.outputs : DefaultClassNames(FImported->data.NumOutput());
            FHeldOut->ShowParts(*FParts, classes);
        } catch (const std::exception& error) {
            FParts.reset();
            FHeldOut->ShowError(Message(error));
        }
    } else {
        FHeldOut->ShowError(Tr("StudioWindow", "No data yet: open a table on the Data tab."));
    }
    // Every resplit ends here, so a network trained on the old parts is dropped.
    SettingsChanged();
}

// Does nothing while training runs, so the worker's network and parts stay in place. Otherwise it
// also clears the saved and exported paths, so the script stops naming files of an earlier
// network.
void TStudioWindow::SettingsChanged()
{
    if (FJob->Running()) return;
    // A change of any step makes the trained network another session's.
    FNet.reset();
    FResult.reset();
    FKept.reset();
    FTrainedChoice.reset();
    FStopped = FResumed = false;
    FEpochsBefore = 0;
    FSavedAs.clear();
    FExportedAs.clear();
    FResults->Clear();
    ShowCommands();
    UpdateActions();
}

// Until both data and parts exist, only a placeholder comment is shown.
void TStudioWindow::ShowCommands()
{
    if (!FImported || !FParts) {
        FCommands->ShowCommands(Tr("StudioWindow", "# Open a table and choose its columns: the commands follow."));
        return;
    }
    // The choice the network was trained with wins over the form, so the script describes the
    // network that exists; when the form's choice is invalid, the previous script stays as it was.
    const std::optional<TNetworkChoice> network = FTrainedChoice ? FTrainedChoice : FNetwork->Choice();
    if (!network) return;
    TSessionRecord record;
    record.table = FTable;
    record.dataFile = FDataFile;
    record.heldOut = FHeldOut->HeldOut();
    record.network = *network;
    record.inputs = FImported->data.NumInput();
    record.outputs = FImported->data.NumOutput();
    // Only the file names go into the script, which writes its files in the folder where it is
    // run.
    if (!FSavedAs.isEmpty()) record.networkFile = QFileInfo(FSavedAs).fileName();
    if (!FExportedAs.isEmpty()) record.cFile = QFileInfo(FExportedAs).fileName();
    try {
        QString script = SessionCommands(record);
        if (FResumed || FStopped)
            script += QStringLiteral("# ") +
                      Tr("StudioWindow", "The training in the window was stopped or continued by hand; these commands train in one go.") +
                      QLatin1Char('\n');
        FCommands->ShowCommands(script);
    } catch (const std::exception& error) {
        // A failure to build the script is shown as a single shell comment line.
        FCommands->ShowCommands(QStringLiteral("# ") + Message(error));
    }
}

// Without a training part, Train shows the tab that lacks one: Held-out when data is imported,
// else Data.
void TStudioWindow::Train()
{
    if (FJob->Running()) return;
    if (!FTrainPart) {
        FTabs->setCurrentWidget(FImported ? static_cast<QWidget*>(FHeldOut) : FData);
        return;
    }
    const unsigned seed = FHeldOut->HeldOut().seed;
    try {
        // Continuing keeps the same network and adds the stopped run's steps to the offset. For
        // example, stopping after 300 steps and continuing starts the panel at 300; stopping again
        // after 200 more makes it 500.
        if (FNet && FStopped && FResult) {
            // Continue: the same network, from where it stopped.
            FEpochsBefore += FResult->steps;
            FResumed = true;
        } else {
            // An invalid network form sends the person to the Network tab, and nothing is started.
            const std::optional<TNetworkChoice> choice = FNetwork->Choice();
            if (!choice) {
                FTabs->setCurrentWidget(FNetwork);
                return;
            }
            FNet = StartNetwork(*choice, *FTrainPart, seed, FWork.path());
            FTrainedChoice = choice;
            FEpochsBefore = 0;
            FResumed = false;
        }
        // The old result and kept network are cleared before the start, so saving and exporting
        // are disabled while the run lasts.
        FResult.reset();
        FKept.reset();
        FStopped = false;
        FResults->Clear();
        FTraining->Begin(FTrainedChoice->maxEpochs, FEpochsBefore);
        FJob->Start(*FNet, *FTrainPart, TrainingFor(*FTrainedChoice, *FValidationPart, seed), true);
    } catch (const std::exception& error) {
        // An error raised while starting is shown on the Training tab, which is made current
        // either way.
        FTraining->ShowError(Message(error));
    }
    FTabs->setCurrentWidget(FTraining);
    UpdateActions();
}

// Only asks the worker to stop; the result still arrives through Finished.
void TStudioWindow::Stop()
{
    FJob->Stop();
}

// The stopped flag set here turns the Train action into Continue.
void TStudioWindow::TrainingFinished()
{
    FResult = FJob->Result();
    FStopped = FResult->stopped;
    FTraining->Finish(*FResult, FEpochsBefore);
    try {
        // The network to keep is written to the work folder and read back, so FKept is the network
        // as a file gives it. It stays apart from FNet, which a later Continue goes on training.
        const TSavedNetwork saved = FResult->Saved(*FNet);
        const QString kept = FWork.filePath(QStringLiteral("kept.net"));
        saved.net.SaveToFile(kept);
        FKept = std::make_unique<TBroxFann>(kept);
        QImage diagram;
        // The kept network's diagram replaces the last one the worker drew.
        FKept->CreateNeuronBmp(diagram);
        FTraining->ShowDiagram(diagram);
        FResults->Show(EvaluateOnTest(*FKept, *FTestPart, FImported->names, FWork.path()));
    } catch (const std::exception& error) {
        FTraining->ShowError(Message(error));
    }
    ShowCommands();
    UpdateActions();
}

// Dropping the network and its result makes the next Train start a new network instead of
// continuing; FKept was already cleared when the run began.
void TStudioWindow::TrainingFailed(const QString& message)
{
    FNet.reset();
    FResult.reset();
    FTraining->ShowError(message);
    UpdateActions();
}

// Open, the recent menu and the Data, Held-out and Network panels are locked while training,
// because the worker uses the network and the parts.
void TStudioWindow::UpdateActions()
{
    const bool running = FJob->Running();
    FTrain->setText(FNet && FStopped ? Tr("StudioWindow", "&Continue") : Tr("StudioWindow", "&Train"));
    FTrain->setEnabled(!running && FTrainPart.has_value());
    FStop->setEnabled(running);
    FSave->setEnabled(!running && FKept);
    FExport->setEnabled(!running && FKept);
    FOpen->setEnabled(!running);
    FRecent->setEnabled(!running);
    for (QWidget* panel : {static_cast<QWidget*>(FData), static_cast<QWidget*>(FHeldOut), static_cast<QWidget*>(FNetwork)})
        panel->setEnabled(!running);
}

// The result's divergence check runs on the kept network before anything is written; if it raises,
// nothing is saved and its text is shown as a warning.
void TStudioWindow::SaveNetworkTo(const QString& path)
{
    if (FJob->Running() || !FResult || !FKept) return;
    try {
        FResult->divergence.Refuse(*FKept);
        ::SaveNetwork(*FKept, FImported->names, path);
        // Recording the path makes the script name this file and stops the close from asking about
        // an unsaved network.
        FSavedAs = path;
        statusBar()->showMessage(Tr("StudioWindow", "Network saved: %1").arg(path));
        ShowCommands();
    } catch (const std::exception& error) {
        QMessageBox::warning(this, Tr("StudioWindow", "Save Network"), Message(error));
    }
}

void TStudioWindow::ExportCTo(const QString& path)
{
    if (FJob->Running() || !FResult || !FKept) return;
    try {
        FResult->divergence.Refuse(*FKept);
        ExportCCode(*FKept, path);
        // Recording the path makes the script name the exported C file.
        FExportedAs = path;
        statusBar()->showMessage(Tr("StudioWindow", "C code written: %1").arg(path));
        ShowCommands();
    } catch (const std::exception& error) {
        QMessageBox::warning(this, Tr("StudioWindow", "Export C Code"), Message(error));
    }
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves any old script untouched.
void TStudioWindow::SaveScriptTo(const QString& path)
{
    QSaveFile file(path);
    const QByteArray bytes = FCommands->Script().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        QMessageBox::warning(this, Tr("StudioWindow", "Save Commands"),
                             Tr("StudioWindow", "cannot write: %1: %2").arg(path, file.errorString()));
        return;
    }
    // Execute permission is added for the owner, the group and others, so the saved script can be
    // run directly.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    statusBar()->showMessage(Tr("StudioWindow", "Commands saved: %1").arg(path));
}

// OpenFile's result is not needed here; its errors are already shown on the Data tab.
void TStudioWindow::Open()
{
    const QString path = QFileDialog::getOpenFileName(
        this, Tr("StudioWindow", "Open Table or Data"), {},
        Tr("StudioWindow", "Tables and data (*.csv *.tsv *.txt *.data);;All files (*)"));
    if (!path.isEmpty()) OpenFile(path);
}

void TStudioWindow::SaveNetwork()
{
    const QString path = QFileDialog::getSaveFileName(this, Tr("StudioWindow", "Save Network"), QStringLiteral("network.net"),
                                                      Tr("StudioWindow", "Networks (*.net);;All files (*)"));
    if (!path.isEmpty()) SaveNetworkTo(path);
}

// ExportCCode writes the header beside the source under the same stem, so a missing ".c" is added
// first: "model" becomes "model.c", with "model.h" beside it.
void TStudioWindow::ExportC()
{
    QString path = QFileDialog::getSaveFileName(this, Tr("StudioWindow", "Export C Code"), QStringLiteral("network.c"),
                                                Tr("StudioWindow", "C sources (*.c)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".c"))) path += QStringLiteral(".c");
    ExportCTo(path);
}

void TStudioWindow::SaveScript()
{
    const QString path = QFileDialog::getSaveFileName(this, Tr("StudioWindow", "Save Commands"), QStringLiteral("session.sh"),
                                                      Tr("StudioWindow", "Shell scripts (*.sh);;All files (*)"));
    if (!path.isEmpty()) SaveScriptTo(path);
}

// The path moves to the front with no duplicate. Storing it absolute makes the same file, reached
// by another relative path, count only once; with eight paths already listed, the oldest falls
// off.
void TStudioWindow::AddRecent(const QString& path)
{
    QSettings settings;
    QStringList recent = settings.value(QStringLiteral("recent")).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > RecentFiles) recent.removeLast();
    settings.setValue(QStringLiteral("recent"), recent);
    FillRecent();
}

// The entries are numbered from 1, giving keyboard accelerators; each action holds its own copy of
// the path.
void TStudioWindow::FillRecent()
{
    FRecent->clear();
    const QStringList recent = QSettings().value(QStringLiteral("recent")).toStringList();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        FRecent->addAction(QStringLiteral("&%1 %2").arg(QString::number(i + 1), QFileInfo(path).fileName()), this,
                           [this, path] { OpenFile(path); });
    }
    FRecent->setEnabled(!recent.isEmpty());
}

// The network settings are stored only when the form's choice is valid. Enums are stored by short
// name, which LoadSettings matches back through Named.
void TStudioWindow::StoreSettings() const
{
    QSettings settings;
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    const THeldOut heldOut = FHeldOut->HeldOut();
    settings.setValue(QStringLiteral("heldOut/training"), heldOut.fractions[0]);
    settings.setValue(QStringLiteral("heldOut/validation"), heldOut.fractions[1]);
    settings.setValue(QStringLiteral("heldOut/test"), heldOut.fractions[2]);
    settings.setValue(QStringLiteral("heldOut/seed"), heldOut.seed);
    if (const auto n = FNetwork->Choice()) {
        QStringList hidden;
        for (const std::uint32_t size : n->hidden) hidden << QString::number(size);
        settings.setValue(QStringLiteral("network/hidden"), hidden.join(QLatin1Char(' ')));
        settings.setValue(QStringLiteral("network/connectionRate"), n->connectionRate);
        settings.setValue(QStringLiteral("network/shortcut"), n->shortcut);
        settings.setValue(QStringLiteral("network/hiddenFunction"), QString::fromStdString(ShortName(n->hiddenFunction)));
        settings.setValue(QStringLiteral("network/outputFunction"), QString::fromStdString(ShortName(n->outputFunction)));
        settings.setValue(QStringLiteral("network/algorithm"), QString::fromStdString(ShortName(n->algorithm)));
        settings.setValue(QStringLiteral("network/errorFunction"), QString::fromStdString(ShortName(n->errorFunction)));
        settings.setValue(QStringLiteral("network/learningRate"), n->learningRate);
        settings.setValue(QStringLiteral("network/momentum"), n->momentum);
        settings.setValue(QStringLiteral("network/scale"), n->scale);
        settings.setValue(QStringLiteral("network/maxEpochs"), n->maxEpochs);
        settings.setValue(QStringLiteral("network/patience"), n->patience);
    }
}

// A missing key falls back to the THeldOut and TNetworkChoice defaults, and an unparsable hidden
// text keeps {8}.
void TStudioWindow::LoadSettings()
{
    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    FillRecent();
    THeldOut heldOut;
    heldOut.fractions = {settings.value(QStringLiteral("heldOut/training"), heldOut.fractions[0]).toDouble(),
                         settings.value(QStringLiteral("heldOut/validation"), heldOut.fractions[1]).toDouble(),
                         settings.value(QStringLiteral("heldOut/test"), heldOut.fractions[2]).toDouble()};
    heldOut.seed = settings.value(QStringLiteral("heldOut/seed"), heldOut.seed).toUInt();
    FHeldOut->SetHeldOut(heldOut);
    TNetworkChoice n;
    if (const auto hidden = ParseHiddenLayers(settings.value(QStringLiteral("network/hidden"), QStringLiteral("8")).toString()))
        n.hidden = *hidden;
    // The connection rate is clamped into 0.01 to 1, so a stored 0 becomes 0.01 and a stored 1.5
    // becomes 1; the other values are taken as stored.
    n.connectionRate = std::clamp(settings.value(QStringLiteral("network/connectionRate"), n.connectionRate).toFloat(), 0.01f, 1.0f);
    n.shortcut = settings.value(QStringLiteral("network/shortcut"), n.shortcut).toBool();
    n.hiddenFunction = Named(TrainableFunctions(), settings.value(QStringLiteral("network/hiddenFunction")).toString(), n.hiddenFunction);
    n.outputFunction = Named(TrainableFunctions(), settings.value(QStringLiteral("network/outputFunction")).toString(), n.outputFunction);
    n.algorithm = Named(TrainingAlgorithms(), settings.value(QStringLiteral("network/algorithm")).toString(), n.algorithm);
    n.errorFunction = Named(ErrorFunctions(), settings.value(QStringLiteral("network/errorFunction")).toString(), n.errorFunction);
    n.learningRate = settings.value(QStringLiteral("network/learningRate"), n.learningRate).toFloat();
    n.momentum = settings.value(QStringLiteral("network/momentum"), n.momentum).toFloat();
    n.scale = settings.value(QStringLiteral("network/scale"), n.scale).toBool();
    n.maxEpochs = settings.value(QStringLiteral("network/maxEpochs"), n.maxEpochs).toUInt();
    n.patience = settings.value(QStringLiteral("network/patience"), n.patience).toUInt();
    FNetwork->SetChoice(n);
}

void TStudioWindow::closeEvent(QCloseEvent* event)
{
    // A trained network not saved yet is asked about, where a person sees the window.
    if (isVisible() && !FJob->Running() && FKept && FSavedAs.isEmpty()) {
        const auto answer = QMessageBox::question(
            this, Tr("StudioWindow", "Unsaved Network"),
            Tr("StudioWindow", "The trained network has not been saved. Save it before closing?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        // SaveNetwork opens a dialog. A cancelled dialog or a failed save leaves FSavedAs empty,
        // so the close is refused rather than losing the network.
        if (answer == QMessageBox::Save) {
            SaveNetwork();
            if (FSavedAs.isEmpty()) {
                event->ignore();
                return;
            }
        }
    }
    // The worker stops at its next report; nothing it then says is shown.
    if (FJob->Running()) FJob->StopAndWait();
    // Settings are stored only when the close goes ahead.
    StoreSettings();
    event->accept();
}

// A drag is accepted only while no training runs and only when its first URL is a local file.
void TStudioWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!FJob->Running() && !urls.isEmpty() && urls.front().isLocalFile()) event->acceptProposedAction();
}

// Only the first dropped file is opened; any others are ignored.
void TStudioWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    OpenFile(urls.front().toLocalFile());
}

#pragma once
// Tovrim Workbench's main window: the menus (File, Train, Help) and one tab per step (Data,
// Held-out, Network, Training, Results, Commands) over one session:
//
//   Open (a table or a data file; also from the command line, a drop or the recent files)
//     -> the data panel's choices -> the import (StudioSession.h) -> the split
//     -> the network panel's choice -> Train (F5): a new network trained on a worker
//        (TrainingJob.h), reports drawn live; Stop (Esc); Train again continues a stopped one
//     -> the kept network evaluated on the test part -> Results
//     -> Save network (Ctrl+S), with its names; the commands that repeat it all.
//
// Every change of a step invalidates the steps after it. What the workbench refuses is shown in
// the panel of its step, in the window's language; no dialog interrupts a training. The window
// remembers its geometry, the recent files and the last settings (QSettings).

#include "StudioSession.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class QAction;
class QMenu;
class QTabWidget;
class TBroxFann;
class TCommandsPanel;
class TDataPanel;
class THeldOutPanel;
class TNetworkPanel;
class TResultsPanel;
class TTrainingJob;
class TTrainingPanel;

class TStudioWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit TStudioWindow(QWidget* parent = nullptr);
    ~TStudioWindow() override;

    // Opens a table (CSV, TSV, ...) or a data file in the library's format (.data); false, with
    // the reason shown, where it cannot.
    bool OpenFile(const QString& path);
    void Train();
    void Stop();
    // Saves the network kept by the last training, with its names.
    void SaveNetworkTo(const QString& path);
    void SaveScriptTo(const QString& path);
    // The kept network's float C code, as export writes it (FILE.c and FILE.h).
    void ExportCTo(const QString& path);

    TDataPanel* Data() const { return FData; }
    THeldOutPanel* HeldOut() const { return FHeldOut; }
    TNetworkPanel* Network() const { return FNetwork; }
    TTrainingPanel* Training() const { return FTraining; }
    TResultsPanel* Results() const { return FResults; }
    TCommandsPanel* Commands() const { return FCommands; }
    TTrainingJob* Job() const { return FJob; }
    QTabWidget* Tabs() const { return FTabs; }
    // The data as imported and its parts, where there are.
    const std::optional<TStudioData>& Imported() const { return FImported; }
    const std::optional<TStudioParts>& Parts() const { return FParts; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void MakeMenus();
    void ReadTable();
    void Import();
    void SplitParts();
    void SettingsChanged();
    void ShowCommands();
    void TrainingFinished();
    void TrainingFailed(const QString& message);
    void UpdateActions();
    void AddRecent(const QString& path);
    void FillRecent();
    void Open();
    void SaveNetwork();
    void SaveScript();
    void ExportC();
    void StoreSettings() const;
    void LoadSettings();

    TDataPanel* FData;
    THeldOutPanel* FHeldOut;
    TNetworkPanel* FNetwork;
    TTrainingPanel* FTraining;
    TResultsPanel* FResults;
    TCommandsPanel* FCommands;
    QTabWidget* FTabs;
    TTrainingJob* FJob;
    QAction *FOpen, *FSave, *FExport, *FTrain, *FStop, *FQuit;
    QMenu* FRecent;

    QTemporaryDir FWork;
    std::optional<TTableChoice> FTable;
    QString FDataFile;
    std::optional<TStudioData> FImported;
    std::optional<TStudioParts> FParts;
    std::optional<TTrainingDataFile> FTrainPart, FValidationPart, FTestPart;
    // The network in training and what it was made for.
    std::unique_ptr<TBroxFann> FNet;
    std::optional<TNetworkChoice> FTrainedChoice;
    std::optional<TFileTrainingResult> FResult;
    // The network that the training keeps, as its file gives it back (the file rounds the
    // scaling's parameters): what is tested, saved and exported, as tovrim-cli reads it.
    std::unique_ptr<TBroxFann> FKept;
    std::uint64_t FEpochsBefore = 0;
    bool FStopped = false;   // the last training was stopped by hand: Train continues it
    bool FResumed = false;   // the network was trained in more than one go
    QString FSavedAs, FExportedAs;
};

#pragma once
// The data step: the table's start as the import would take it (its delimiter and header row
// shown and changeable), each column's role proposed and changeable, and what the import made
// of the whole table (samples, the class counts) or why it refused it (line, column, reason).
// The panel only shows and collects; the window reads the table and imports it.

#include "CsvImport.h"
#include "StudioSession.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;

class TDataPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDataPanel(QWidget* parent = nullptr);

    // A table's start with the roles to show; its delimiter and header as sniffed.
    void ShowTable(const QString& path, const TTableSniff& sniff, const std::vector<TColumnRole>& roles);
    // A data file in the library's format: no columns to choose.
    void ShowDataFile(const QString& path);
    void ShowData(const TStudioData& data);
    void ShowError(const QString& message);

    char Delimiter() const;
    bool Header() const;
    std::vector<TColumnRole> Roles() const;
    // The role box of a column, for tests.
    QComboBox* RoleBox(int column) const;

signals:
    // The delimiter or the header row changed: the table is to be read again.
    void ReadingChanged();
    // A column's role changed: the table is to be imported again.
    void RolesChanged();

private:
    void RoleChosen(int column);

    QLabel* FFile;
    QComboBox* FDelimiter;
    QComboBox* FHeader;
    QTableWidget* FPreview;
    QLabel* FSummary;
    QLabel* FError;
    std::vector<QComboBox*> FRoles;
};

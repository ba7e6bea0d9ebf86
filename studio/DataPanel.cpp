/*
 * Shows what was opened and how it reads. For a table, it shows delimiter and header choices and a
 * preview: row 0 holds one role box per column, and the sniffed rows follow. Below, a summary of
 * the imported data or an error is shown. Delimiter, Header and Roles read the current choices
 * back. A user's change of delimiter or header emits ReadingChanged. A change of role goes through
 * RoleChosen, which settles clashes and then emits RolesChanged.
 */
#include "DataPanel.h"

#include "DisplayTexts.h"
#include "Translation.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Every column name and cell passes through DisplayName on its way from std::string to the screen.
QString Name(const std::string& bytes)
{
    return QString::fromStdString(DisplayName(bytes));
}

} // namespace

TDataPanel::TDataPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    FFile = new QLabel(Tr("DataPanel", "Open a table (CSV, TSV) or a data file: File > Open, or drop it here."));
    FFile->setWordWrap(true);
    FFile->setAccessibleName(Tr("DataPanel", "Opened file"));
    layout->addWidget(FFile);

    auto* form = new QFormLayout;
    FDelimiter = new QComboBox;
    FDelimiter->addItem(Tr("DataPanel", "comma (,)"), QVariant(int(',')));
    FDelimiter->addItem(Tr("DataPanel", "tab"), QVariant(int('\t')));
    FDelimiter->addItem(Tr("DataPanel", "semicolon (;)"), QVariant(int(';')));
    FDelimiter->setAccessibleName(Tr("DataPanel", "Delimiter"));
    FHeader = new QComboBox;
    FHeader->addItem(Tr("DataPanel", "the first row names the columns"));
    FHeader->addItem(Tr("DataPanel", "the first row is data"));
    FHeader->setAccessibleName(Tr("DataPanel", "Header row"));
    auto* delimiterLabel = new QLabel(Tr("DataPanel", "Deli&miter:"));
    delimiterLabel->setBuddy(FDelimiter);
    auto* headerLabel = new QLabel(Tr("DataPanel", "Header ro&w:"));
    headerLabel->setBuddy(FHeader);
    form->addRow(delimiterLabel, FDelimiter);
    form->addRow(headerLabel, FHeader);
    layout->addLayout(form);

    FPreview = new QTableWidget;
    FPreview->setAccessibleName(Tr("DataPanel", "Preview of the first rows, each column's role in the first row"));
    FPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(FPreview, 1);

    FSummary = new QLabel;
    FSummary->setWordWrap(true);
    FSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FSummary->setAccessibleName(Tr("DataPanel", "Data summary"));
    layout->addWidget(FSummary);
    FError = new QLabel;
    FError->setWordWrap(true);
    FError->setStyleSheet(QStringLiteral("color: #b00020"));
    FError->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    FError->setAccessibleName(Tr("DataPanel", "Problem with the data"));
    layout->addWidget(FError);

    connect(FDelimiter, &QComboBox::currentIndexChanged, this, &TDataPanel::ReadingChanged);
    connect(FHeader, &QComboBox::currentIndexChanged, this, &TDataPanel::ReadingChanged);
    // The two reading choices start disabled; only ShowTable enables them, since a data file has
    // no delimiter or header to choose.
    setEnabled(true);
    FDelimiter->setEnabled(false);
    FHeader->setEnabled(false);
}

void TDataPanel::ShowTable(const QString& path, const TTableSniff& sniff, const std::vector<TColumnRole>& roles)
{
    FFile->setText(Tr("DataPanel", "Table: %1").arg(QFileInfo(path).fileName()));
    {
        // The blockers keep the sniffed values set here from emitting ReadingChanged, so only the
        // user's changes emit it.
        const QSignalBlocker b1(FDelimiter), b2(FHeader);
        FDelimiter->setEnabled(true);
        FHeader->setEnabled(true);
        // findData gives -1 when the sniffed delimiter is none of the three items; std::max then
        // falls back to index 0, the comma.
        FDelimiter->setCurrentIndex(std::max(0, FDelimiter->findData(QVariant(int(sniff.delimiter)))));
        FHeader->setCurrentIndex(sniff.header ? 0 : 1);
    }
    const int columns = static_cast<int>(sniff.columns.size());
    FPreview->clear();
    FPreview->setColumnCount(columns);
    // One row more than the sniffed rows: with 5 rows, the vertical labels are role, 1, 2, 3, 4,
    // 5, and data starts at table row 1.
    FPreview->setRowCount(static_cast<int>(sniff.rows.size()) + 1);
    QStringList names, rows{Tr("DataPanel", "role")};
    for (const std::string& name : sniff.columns) names << Name(name);
    for (std::size_t r = 1; r <= sniff.rows.size(); ++r) rows << QString::number(r);
    FPreview->setHorizontalHeaderLabels(names);
    FPreview->setVerticalHeaderLabels(rows);
    FRoles.clear();
    for (int c = 0; c < columns; ++c) {
        auto* box = new QComboBox;
        box->addItem(Tr("DataPanel", "input"));
        box->addItem(Tr("DataPanel", "class"));
        box->addItem(Tr("DataPanel", "output"));
        box->addItem(Tr("DataPanel", "ignored"));
        // A column past the end of roles starts as input. A box index is cast to and from
        // TColumnRole directly, here and in Roles and RoleChosen. So the four items must stay in
        // the enum's order.
        box->setCurrentIndex(c < static_cast<int>(roles.size()) ? static_cast<int>(roles[c]) : 0);
        box->setAccessibleName(Tr("DataPanel", "Role of column %1").arg(names[c]));
        // The index is set before connecting, so the initial role emits nothing. Each box captures
        // its own column for RoleChosen.
        connect(box, &QComboBox::currentIndexChanged, this, [this, c] { RoleChosen(c); });
        FPreview->setCellWidget(0, c, box);
        FRoles.push_back(box);
    }
    // Cells past the header's column count are dropped, and short rows leave their last cells
    // empty.
    for (std::size_t r = 0; r < sniff.rows.size(); ++r)
        for (std::size_t c = 0; c < sniff.rows[r].size() && c < static_cast<std::size_t>(columns); ++c)
            FPreview->setItem(static_cast<int>(r) + 1, static_cast<int>(c), new QTableWidgetItem(Name(sniff.rows[r][c])));
    FPreview->resizeColumnsToContents();
    FSummary->clear();
    FError->clear();
}

void TDataPanel::ShowDataFile(const QString& path)
{
    FFile->setText(Tr("DataPanel", "Data file: %1").arg(QFileInfo(path).fileName()));
    FDelimiter->setEnabled(false);
    FHeader->setEnabled(false);
    // A data file has no columns to give roles, so the preview and the role boxes are emptied.
    FPreview->clear();
    FPreview->setRowCount(0);
    FPreview->setColumnCount(0);
    FRoles.clear();
    FSummary->clear();
    FError->clear();
}

// With class counts {50, 50, 50} and no output names, the summary reads "150 samples, 4 inputs, 3
// outputs", then "classes: 1: 50, 2: 50, 3: 50". A class with a non-empty name in names.outputs is
// shown by that name instead.
void TDataPanel::ShowData(const TStudioData& imported)
{
    QString summary = Tr("DataPanel", "%1 samples, %2 inputs, %3 outputs")
                          .arg(QString::number(imported.data.Samples()), QString::number(imported.data.NumInput()),
                               QString::number(imported.data.NumOutput()));
    if (!imported.classCounts.empty()) {
        QStringList counts;
        for (std::size_t k = 0; k < imported.classCounts.size(); ++k) {
            const QString name = k < imported.names.outputs.size() && !imported.names.outputs[k].empty()
                                     ? Name(imported.names.outputs[k])
                                     : QString::number(k + 1);
            counts << Tr("DataPanel", "%1: %2").arg(name, QString::number(imported.classCounts[k]));
        }
        summary += QLatin1Char('\n') + Tr("DataPanel", "classes: %1").arg(counts.join(QStringLiteral(", ")));
    }
    FSummary->setText(summary);
    FSummary->setAccessibleDescription(summary);
    FError->clear();
}

void TDataPanel::ShowError(const QString& message)
{
    // The summary is cleared so that no earlier data's summary stands beside the error.
    FSummary->clear();
    FError->setText(message);
    FError->setAccessibleDescription(message);
}

char TDataPanel::Delimiter() const
{
    // The item data is the delimiter's character code, stored when the items were added.
    return static_cast<char>(FDelimiter->currentData().toInt());
}

bool TDataPanel::Header() const
{
    // Index 0 is the item "the first row names the columns".
    return FHeader->currentIndex() == 0;
}

std::vector<TColumnRole> TDataPanel::Roles() const
{
    std::vector<TColumnRole> roles;
    for (const QComboBox* box : FRoles) roles.push_back(static_cast<TColumnRole>(box->currentIndex()));
    return roles;
}

QComboBox* TDataPanel::RoleBox(int column) const
{
    // at() throws std::out_of_range for a column outside the role boxes.
    return FRoles.at(static_cast<std::size_t>(column));
}

// Suppose column 0 is class and column 3 is output, and column 2 is then set to class. Both other
// columns become ignored. Choosing output resets only a class column, and input or ignored never
// clashes. The blocker keeps those resets from calling RoleChosen again, so RolesChanged is
// emitted once per user choice.
void TDataPanel::RoleChosen(int column)
{
    // One class column, and no outputs beside it: choosing one undoes the other.
    const auto chosen = static_cast<TColumnRole>(FRoles[column]->currentIndex());
    for (int c = 0; c < static_cast<int>(FRoles.size()); ++c) {
        if (c == column) continue;
        const auto role = static_cast<TColumnRole>(FRoles[c]->currentIndex());
        const bool clash = (chosen == TColumnRole::Class && (role == TColumnRole::Class || role == TColumnRole::Output)) ||
                           (chosen == TColumnRole::Output && role == TColumnRole::Class);
        if (clash) {
            const QSignalBlocker blocker(FRoles[c]);
            FRoles[c]->setCurrentIndex(static_cast<int>(TColumnRole::Ignored));
        }
    }
    emit RolesChanged();
}

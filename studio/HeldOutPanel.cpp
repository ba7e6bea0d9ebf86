/*
 * Collects the training, validation and test shares and the split seed, and shows the resulting
 * parts as a count table. Every edit to a box emits Changed, so the window can split again.
 * SetHeldOut loads a whole setting and emits a single Changed. ShowParts and ShowError replace
 * each other's output. ShowSeed rewrites the seed sentence, which ShowParts extends when the split
 * is stratified.
 */
#include "HeldOutPanel.h"
#include "ui_HeldOutPanel.h"

#include "DisplayTexts.h"
#include "Translation.h"

#include <QSignalBlocker>

THeldOutPanel::THeldOutPanel(QWidget* parent) : QWidget(parent), FUi(std::make_unique<Ui::HeldOutPanel>())
{
    FUi->setupUi(this);
    for (QDoubleSpinBox* share : {FUi->training, FUi->validation, FUi->test})
        connect(share, &QDoubleSpinBox::valueChanged, this, &THeldOutPanel::Changed);
    // A seed change rewrites the seed sentence before Changed is emitted, so the shown seed never
    // lags behind the box.
    connect(FUi->seed, &QSpinBox::valueChanged, this, [this] {
        ShowSeed();
        emit Changed();
    });
    ShowSeed();
}

THeldOutPanel::~THeldOutPanel() = default;

THeldOut THeldOutPanel::HeldOut() const
{
    THeldOut heldOut;
    // The boxes round their values to the decimals shown, so the commands' texts read back as these.
    heldOut.fractions = {FUi->training->value(), FUi->validation->value(), FUi->test->value()};
    // The seed box holds an int, and the cast turns it into the unsigned seed the split takes.
    heldOut.seed = static_cast<unsigned>(FUi->seed->value());
    return heldOut;
}

void THeldOutPanel::SetHeldOut(const THeldOut& heldOut)
{
    {
        // One change for all four boxes.
        const QSignalBlocker b1(FUi->training), b2(FUi->validation), b3(FUi->test), b4(FUi->seed);
        FUi->training->setValue(heldOut.fractions[0]);
        FUi->validation->setValue(heldOut.fractions[1]);
        FUi->test->setValue(heldOut.fractions[2]);
        FUi->seed->setValue(static_cast<int>(heldOut.seed));
        // ShowSeed is called by hand because the blocked seed box does not run its own handler.
        ShowSeed();
    }
    // Emitted after the blockers go out of scope, so listeners see all four new values at once.
    emit Changed();
}

void THeldOutPanel::ShowParts(const TStudioParts& parts, const std::vector<std::string>& classNames)
{
    FUi->error->clear();
    QTableWidget* table = FUi->counts;
    const QStringList partNames{Tr("HeldOutPanel", "training"), Tr("HeldOutPanel", "validation"), Tr("HeldOutPanel", "test")};
    QStringList rows;
    // The rows are one per class plus a final "all" row with each part's total size. With two
    // classes and three parts the table is 3 by 3. Without classes it has only the "all" row.
    const bool classes = !classNames.empty();
    if (classes)
        for (const std::string& name : classNames) rows << QString::fromStdString(DisplayName(name));
    rows << Tr("HeldOutPanel", "all");
    table->clear();
    table->setColumnCount(static_cast<int>(parts.split.parts.size()));
    table->setRowCount(static_cast<int>(rows.size()));
    // Only as many part names are used as there are parts in the split.
    table->setHorizontalHeaderLabels(partNames.mid(0, table->columnCount()));
    table->setVerticalHeaderLabels(rows);
    QStringList description;
    for (int p = 0; p < table->columnCount(); ++p) {
        const auto& counts = parts.classCounts[static_cast<std::size_t>(p)];
        if (classes)
            for (std::size_t k = 0; k < counts.size() && k < classNames.size(); ++k)
                table->setItem(static_cast<int>(k), p, new QTableWidgetItem(QString::number(counts[k])));
        const QString size = QString::number(parts.split.parts[static_cast<std::size_t>(p)].size());
        table->setItem(table->rowCount() - 1, p, new QTableWidgetItem(size));
        description << Tr("HeldOutPanel", "%1: %2 samples").arg(partNames.value(p), size);
    }
    table->resizeColumnsToContents();
    QString text = description.join(QStringLiteral(", "));
    // The seed sentence is rebuilt before the stratified note is appended, so calling ShowParts
    // again does not repeat the note.
    ShowSeed();
    if (parts.split.stratified) {
        text += QStringLiteral("; ") + Tr("HeldOutPanel", "stratified by class");
        FUi->replicable->setText(FUi->replicable->text() + QStringLiteral("; ") + Tr("HeldOutPanel", "stratified by class"));
    }
    table->setAccessibleDescription(text);
}

void THeldOutPanel::ShowError(const QString& message)
{
    // Emptying the table keeps the counts of an earlier split from being shown next to the error.
    FUi->counts->clear();
    FUi->counts->setRowCount(0);
    FUi->error->setText(message);
    FUi->error->setAccessibleDescription(message);
}

void THeldOutPanel::ShowSeed()
{
    FUi->replicable->setText(Tr("HeldOutPanel", "replicable: seed %1").arg(FUi->seed->value()));
}

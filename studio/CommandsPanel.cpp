/*
 * Shows a session's tovrim-cli script in a read-only text box with two buttons. Copy puts the
 * whole text on the clipboard itself. Save only emits SaveAsked and leaves the writing to its
 * receiver, which can read the text back through Script().
 */
#include "CommandsPanel.h"

#include "Translation.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCommandsPanel::TCommandsPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(Tr("CommandsPanel",
                               "These tovrim-cli commands repeat this session; run as a script in an empty folder, "
                               "they write the same network file."));
    note->setWordWrap(true);
    layout->addWidget(note);
    FText = new QPlainTextEdit;
    FText->setReadOnly(true);
    // Without wrapping and with a fixed font, each command stays on one visible line; a long one
    // is scrolled, not broken.
    FText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FText->setAccessibleName(Tr("CommandsPanel", "tovrim-cli commands of this session"));
    layout->addWidget(FText, 1);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(Tr("CommandsPanel", "Cop&y"));
    copy->setAccessibleName(Tr("CommandsPanel", "Copy the commands"));
    auto* save = new QPushButton(Tr("CommandsPanel", "Save as &script…"));
    save->setAccessibleName(Tr("CommandsPanel", "Save the commands as a script"));
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The clipboard gets the same text that Script() returns.
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(FText->toPlainText()); });
    // The panel writes no file itself; with nothing connected to SaveAsked the button does
    // nothing.
    connect(save, &QPushButton::clicked, this, &TCommandsPanel::SaveAsked);
}

// Replaces the whole shown text; nothing is appended.
void TCommandsPanel::ShowCommands(const QString& script)
{
    FText->setPlainText(script);
}

QString TCommandsPanel::Script() const
{
    return FText->toPlainText();
}

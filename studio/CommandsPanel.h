#pragma once
// The session as commands: the tovrim-cli commands that repeat what was done in the window
// (StudioSession.h's SessionCommands), to read, copy or save as a script.

#include <QWidget>

class QPlainTextEdit;

class TCommandsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCommandsPanel(QWidget* parent = nullptr);

    void ShowCommands(const QString& script);
    QString Script() const;

signals:
    void SaveAsked();

private:
    QPlainTextEdit* FText;
};

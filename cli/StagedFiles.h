#pragma once
// Output files written whole or not at all: each is written beside its target under a
// temporary name, and only when every output of a command is complete are they renamed over
// their targets. A command that fails leaves every file as it was.

#include <QString>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <vector>

class TStagedFiles {
public:
    // Writes target's new content through write, which is given the temporary file's name.
    void Stage(const QString& target, const std::function<void(const QString& temporary)>& write);
    // Renames every staged file over its target.
    void Commit();

private:
    struct TStaged {
        QString target;
        std::unique_ptr<QTemporaryFile> file;
    };
    std::vector<TStaged> FStaged;
};

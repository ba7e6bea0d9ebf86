#pragma once
// A command's output files, replaced together or not at all.
//
// Add() checks a target before the command does its work and reserves a temporary file beside
// it; Write() fills the temporary file; Commit() renames every temporary file over its target,
// and if one rename fails puts back the files already replaced. So a failing command, or one
// interrupted by SIGINT or SIGTERM, leaves every target as it was and no temporary file behind.
//
// "-" is standard output. Two outputs that are one file (by the file itself, not its name), an
// output that is one of the command's inputs (AddInput), or an output that is the file standard
// output goes to while the command's results go there too, are a usage error. A symbolic link is written through: the file it names is replaced
// and the link stays. A target that exists and is not a regular file (a FIFO, a device) is
// written directly at Commit, never replaced by a regular file. A replaced file keeps its
// permission bits; a new one gets 0666 less the umask, as a shell redirection would.

#include "Errors.h"
#include "FileIdentity.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TOutputFiles {
public:
    using TWriter = std::function<void(const QString& path)>;
    using TIndex = std::size_t;

    // Whether the command prints its results on standard output besides writing its outputs.
    enum class TResults { Elsewhere, OnStandardOutput };

    explicit TOutputFiles(TResults results = TResults::Elsewhere);
    ~TOutputFiles();
    TOutputFiles(const TOutputFiles&) = delete;
    TOutputFiles& operator=(const TOutputFiles&) = delete;

    // Checks target (a command-line argument) now; raises Exception naming it when it cannot be
    // written: a missing folder, a folder, a folder that cannot be written; CLI::ValidationError
    // when it is a file that the command writes already.
    TIndex Add(const std::string& target);
    // A file that the command reads (a command-line argument), before or after its outputs are
    // added: an output that is the same file is a usage error, for replacing it would lose what
    // is read. Standard input and a name that reaches no file are no such file.
    void AddInput(const std::string& input);
    // The output's new content, written by writer to the path it is given.
    void Write(TIndex output, const TWriter& writer);
    // Replaces every target with its new content; all outputs must have been written.
    void Commit();

private:
    struct TOutput;
    TResults FResults;
    std::vector<std::unique_ptr<TOutput>> FOutputs;
    struct TInput {
        std::string argument;  // as messages show it
        TFileNumber file;
    };
    std::vector<TInput> FInputs;
};

// Writes text to the file path, whole; a failed write raises. A TOutputFiles writer.
void WriteText(const QString& path, const std::string& text);

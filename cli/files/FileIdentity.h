#pragma once
// Files as the file system knows them: the path that a name given on the command line reaches,
// the file that writing through a link creates, the mode of a new file, and what makes two
// names one file (the file's device and number where it exists).

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

// A path as the file system library takes it.
std::filesystem::path FsPath(const QString& path);
// The path of a file named on the command line, byte for byte.
std::filesystem::path ArgumentPath(const std::string& argument);
// The file a symbolic link would create: links are followed until a name that does not exist.
std::filesystem::path FollowLinks(std::filesystem::path path);
// A new file's permission bits: 0666 less the umask, as a shell redirection gives.
std::filesystem::perms NewFileMode();

// A file's device and number.
using TFileNumber = std::pair<std::uintmax_t, std::uintmax_t>;
// What makes two names one file: the file's device and number where it exists, else the path
// that writing would create.
struct TFileIdentity {
    std::optional<TFileNumber> file;
    std::filesystem::path created;
    bool operator==(const TFileIdentity&) const = default;
};

// The file open as fd, or the file at path; nothing where there is none (or on systems without
// file numbers).
std::optional<TFileNumber> FileNumber(int fd);
std::optional<TFileNumber> FileNumber(const std::filesystem::path& path);
// Standard output as a file that a name may also reach. A device that keeps nothing written to
// it (the null device) loses nothing when two writers share it: nothing then.
std::optional<TFileNumber> StandardOutputNumber();

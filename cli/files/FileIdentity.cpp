/*
 * Maps command-line names to std::filesystem paths, resolves links, gives a new file's mode, and
 * identifies files by device and inode where stat exists; on Windows the file numbers are always
 * empty.
 */
#include "FileIdentity.h"

#include "FileNames.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

fs::path FsPath(const QString& path)
{
    return fs::path(path.toStdU16String());
}

// On Windows the argument goes through QString decoding. Elsewhere its bytes go straight into the
// path, so names that no encoding holds still work.
fs::path ArgumentPath(const std::string& argument)
{
#ifdef _WIN32
    return FsPath(FileArgument(argument));
#else
    return fs::path(argument);
#endif
}

fs::path FollowLinks(fs::path path)
{
    // At most 40 links are followed, so a loop of links ends. A relative target is resolved from
    // the link's own folder.
    for (int depth = 0; depth < 40 && fs::is_symlink(fs::symlink_status(path)); ++depth) {
        const fs::path target = fs::read_symlink(path);
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

fs::perms NewFileMode()
{
#ifdef _WIN32
    return fs::perms::owner_read | fs::perms::owner_write;
#else
    // umask can be read only by setting it, so it is set to 0 and restored at once, on the first
    // call only; e.g. a mask of 022 gives 0644.
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return static_cast<fs::perms>(0666 & ~mask);
#endif
}

std::optional<TFileNumber> FileNumber(int fd)
{
#ifndef _WIN32
    struct stat status {};
    if (::fstat(fd, &status) == 0) return TFileNumber(status.st_dev, status.st_ino);
#endif
    return std::nullopt;
}

std::optional<TFileNumber> FileNumber(const fs::path& path)
{
#ifndef _WIN32
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return TFileNumber(status.st_dev, status.st_ino);
#endif
    return std::nullopt;
}

std::optional<TFileNumber> StandardOutputNumber()
{
#ifndef _WIN32
    struct stat status {};
    // A character device that is not a terminal, such as the null device, gives nothing.
    if (::fstat(1, &status) != 0 || (S_ISCHR(status.st_mode) && !::isatty(1))) return std::nullopt;
#endif
    return FileNumber(1);
}

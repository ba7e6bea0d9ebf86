#include "FileNames.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <string_view>

QString FileArgument(const std::string& argument)
{
    return QFile::decodeName(QByteArray::fromStdString(argument));
}

QString TitleName(const std::string& argument)
{
    return QFileInfo(FileArgument(argument)).fileName();
}

namespace {

// The length of the UTF-8 character at text[at], or 0 where none starts.
std::size_t CharacterLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    // Neither overlong forms, nor surrogates, nor past U+10FFFF.
    const unsigned char second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

} // namespace

std::string DisplayName(const std::string& argument)
{
    std::string shown;
    for (std::size_t at = 0; at < argument.size();) {
        if (const std::size_t length = CharacterLength(argument, at)) {
            shown.append(argument, at, length);
            at += length;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(argument[at++]));
            shown += escaped;
        }
    }
    return shown;
}

bool Decodable(const std::string& argument)
{
    return QFile::encodeName(FileArgument(argument)).toStdString() == argument;
}

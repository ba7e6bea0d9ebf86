/*
 * Writes and reads the names side-car in the format that DataNames.h lays out. DataNamesText
 * builds the whole text in memory and escapes each name with AppendEscaped. Read parses the text
 * back through a TNamesReader, which holds the file's bytes and a cursor and takes lines strictly
 * in the format's order: the magic line, the inputs, the outputs or classes, an optional
 * categorical block, and then End. Each refusal throws Exception through the reader's Fail
 * methods, naming the file and the line. ReadDataNames fixes the expected counts, and
 * ReadDataNamesAnyShape accepts whatever counts the file gives.
 */
#include "DataNames.h"

#include "DisplayTexts.h"
#include "Errors.h"
#include "Translation.h"

#include <QFile>

#include <charconv>
#include <algorithm>
#include <set>
#include <string_view>

namespace {

// The first line of every side-car; Read compares the whole line to it exactly.
constexpr std::string_view Magic = "tovrim-names 1";

// Writes a name as one line ended by LF, escaped so that no name can hold a line end; Name undoes
// each escape. Example: the bytes 'a', 0x01 and a backslash become a\x01\\.
void AppendEscaped(std::string& text, std::string_view name)
{
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (byte < 0x20 || byte == 0x7F) {
            constexpr char digits[] = "0123456789ABCDEF";
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 15];
        } else
            text += c;
    }
    text += '\n';
}

// The side-car's lines, read one at a time; each refusal names the file and the line.
class TNamesReader {
public:
    // The whole file is read here, so every failure to open, read or bound it throws before any
    // line is parsed.
    explicit TNamesReader(const QString& path) : FName(DisplayName(QFile::encodeName(path).toStdString()))
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) FailFile(TrS("DataNames", "cannot open it"));
        // One byte past the bound tells a file that is too large, whatever its size claims.
        const QByteArray bytes = file.read(static_cast<qint64>(MaxNamesFileBytes) + 1);
        if (file.error() != QFileDevice::NoError) FailFile(TrS("DataNames", "cannot read it"));
        // A file of exactly MaxNamesFileBytes bytes passes, and one byte more is refused.
        if (static_cast<std::size_t>(bytes.size()) > MaxNamesFileBytes)
            FailFile(Tr("DataNames", "larger than %1 bytes").arg(MaxNamesFileBytes).toStdString());
        FText = bytes.toStdString();
    }

    // The next line, without its LF.
    std::string_view Line()
    {
        // FLine counts the lines already taken, so FLine + 1 names the line that was wanted and is
        // missing.
        if (FPos == FText.size()) Fail(TrS("DataNames", "the file ends too early"), FLine + 1);
        const std::size_t end = FText.find('\n', FPos);
        // A final line without its LF is refused instead of being taken, just as DataNamesText
        // ends every line with LF.
        if (end == std::string::npos) Fail(TrS("DataNames", "the last line has no line end"), FLine + 1);
        // The view points into FText, so it stays valid only while the reader lives.
        const std::string_view line(FText.data() + FPos, end - FPos);
        FPos = end + 1;
        ++FLine;
        return line;
    }

    // Peeks at the next line without moving FPos or FLine; Read uses it to choose between
    // alternative forms.
    bool NextStartsWith(std::string_view word) const
    {
        return std::string_view(FText).substr(FPos).starts_with(word);
    }

    // A line "word COUNT"; the count must be expected.
    void Count(std::string_view word, std::uint32_t expected)
    {
        const std::uint32_t count = AnyCount(word);
        if (count != expected)
            Fail(Tr("DataNames", "%1 names where the data has %2")
                     .arg(QString::number(count), QString::number(expected))
                     .toStdString());
    }

    // A line "word COUNT", its count.
    std::uint32_t AnyCount(std::string_view word)
    {
        const std::string_view line = Line();
        std::uint32_t count = 0;
        // The digits are taken to be whatever follows the word and one space; min keeps substr in
        // range when the line is shorter than that. Example: word "inputs" and line "inputs 12"
        // give "12". A sign, an empty count, a trailing character or a value above 2^32-1 fails
        // the from_chars checks.
        const std::string_view digits = line.substr(std::min(line.size(), word.size() + 1));
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        if (!line.starts_with(word) || line.size() <= word.size() || line[word.size()] != ' ' || error != std::errc() ||
            end != digits.data() + digits.size())
            Fail(Tr("DataNames", "'%1 COUNT' expected").arg(QString::fromStdString(std::string(word))).toStdString());
        return count;
    }

    std::string Name()
    {
        const std::string_view line = Line();
        std::string name;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\\') {
                name += line[i];
                continue;
            }
            // A backslash at the line's end reads as '\0', which fits no escape and is refused.
            const char kind = i + 1 < line.size() ? line[i + 1] : '\0';
            if (kind == '\\' || kind == 'n' || kind == 'r') {
                name += kind == 'n' ? '\n' : kind == 'r' ? '\r' : '\\';
                ++i;
                continue;
            }
            unsigned byte = 0;
            // \xHH needs both hex digits inside the line. Example: \x1B at i = 0 in a line of four
            // bytes gives byte 27, and i += 3 plus the loop's ++i resumes at 4.
            if (kind != 'x' || i + 4 > line.size() ||
                std::from_chars(line.data() + i + 2, line.data() + i + 4, byte, 16).ptr != line.data() + i + 4)
                Fail(TrS("DataNames", "a backslash that starts no escape (\\\\, \\n, \\r, \\xHH)"));
            name += static_cast<char>(byte);
            i += 3;
        }
        // The bound applies to the unescaped bytes, not to the escaped line.
        if (name.size() > MaxNameBytes)
            Fail(Tr("DataNames", "a name longer than %1 bytes").arg(MaxNameBytes).toStdString());
        return name;
    }

    std::vector<std::string> Names(std::uint32_t count)
    {
        std::vector<std::string> names;
        for (std::uint32_t i = 0; i < count; ++i) names.push_back(Name());
        return names;
    }

    void End()
    {
        // The last name must end the file, so nothing after the last section is ignored.
        if (FPos != FText.size()) Fail(TrS("DataNames", "more lines after the last name"), FLine + 1);
    }

    // This blames the line last taken.
    [[noreturn]] void Fail(const std::string& what) const { Fail(what, FLine); }
    [[noreturn]] void Fail(const std::string& what, std::size_t line) const
    {
        FailFile(Tr("DataNames", "line %1: %2").arg(QString::number(line), QString::fromStdString(what)).toStdString());
    }
    [[noreturn]] void FailFile(const std::string& what) const
    {
        throw Exception(Tr("DataNames", "cannot read the names: %1: %2")
                            .arg(QString::fromStdString(FName), QString::fromStdString(what)));
    }

private:
    // The path made printable by DisplayName, for error texts.
    std::string FName;
    std::string FText;
    // The offset of the next unread byte; it equals FText.size() once every line is taken.
    std::size_t FPos = 0;
    // The number of lines taken so far.
    std::size_t FLine = 0;
};

} // namespace

QString DataNamesPath(const QString& path)
{
    return path + QStringLiteral(".names");
}

// Writes the sections in the order Read takes them; the categorical section appears only when
// there is a column, and classColumn only when classes is set.
std::string DataNamesText(const TDataNames& names)
{
    std::string text(Magic);
    text += "\ninputs " + std::to_string(names.inputs.size()) + "\n";
    for (const std::string& name : names.inputs) AppendEscaped(text, name);
    // The first word tells Read which form follows, and the class column's name line sits between
    // this count line and the class names.
    text += (names.classes ? "classes " : "outputs ") + std::to_string(names.outputs.size()) + "\n";
    if (names.classes) AppendEscaped(text, names.classColumn);
    for (const std::string& name : names.outputs) AppendEscaped(text, name);
    if (!names.categorical.empty()) {
        text += "categorical " + std::to_string(names.categorical.size()) + "\n";
        for (const TCategoricalNames& c : names.categorical) {
            text += "input " + std::to_string(c.firstInput) + "\n";
            AppendEscaped(text, c.column);
            text += "levels " + std::to_string(c.levels.size()) + "\n";
            for (const std::string& level : c.levels) AppendEscaped(text, level);
        }
    }
    return text;
}

namespace {

TDataNames Read(const QString& path, std::optional<std::uint32_t> expectedInputs,
                std::optional<std::uint32_t> expectedOutputs)
{
    TNamesReader reader(path);
    if (reader.Line() != Magic)
        reader.Fail(Tr("DataNames", "'%1' expected").arg(QString::fromUtf8(Magic.data(), Magic.size())).toStdString());
    TDataNames names;
    // With an expected count, the line must carry exactly that count; without one, the line's own
    // count is taken.
    const auto count = [&](std::string_view word, std::optional<std::uint32_t> expected) {
        if (!expected) return reader.AnyCount(word);
        reader.Count(word, *expected);
        return *expected;
    };
    const std::uint32_t numInput = count("inputs", expectedInputs);
    names.inputs = reader.Names(numInput);
    // The outputs' line, "outputs M" or "classes M", is told by its first word.
    names.classes = reader.NextStartsWith("classes ");
    const std::uint32_t numOutput = count(names.classes ? "classes" : "outputs", expectedOutputs);
    if (names.classes) {
        names.classColumn = reader.Name();
        // Class names must differ from each other; plain output names may repeat.
        std::set<std::string> seen;
        for (std::uint32_t k = 0; k < numOutput; ++k) {
            names.outputs.push_back(reader.Name());
            if (!seen.insert(names.outputs.back()).second)
                reader.Fail(Tr("DataNames", "the class %1 is named twice")
                                .arg(QString::fromStdString(DisplayName(names.outputs.back())))
                                .toStdString());
        }
    } else {
        names.outputs = reader.Names(numOutput);
    }
    if (reader.NextStartsWith("categorical ")) {
        const std::uint32_t columns = reader.AnyCount("categorical");
        std::uint32_t next = 0;  // the first input that a column may start at
        for (std::uint32_t k = 0; k < columns; ++k) {
            TCategoricalNames& c = names.categorical.emplace_back();
            c.firstInput = reader.AnyCount("input");
            c.column = reader.Name();
            const std::uint32_t levels = reader.AnyCount("levels");
            // Columns must come in increasing order without overlap, hold at least one level and
            // stay inside the inputs. firstInput is checked against numInput first, so numInput -
            // firstInput cannot wrap. Example: with 10 inputs, a column at 7 with 3 levels uses
            // inputs 7 to 9, while 4 levels is refused.
            if (c.firstInput < next || levels == 0 || c.firstInput > numInput || levels > numInput - c.firstInput)
                reader.Fail(TrS("DataNames", "the levels' inputs overlap or lie past the inputs"));
            c.levels = reader.Names(levels);
            // The next column may start where this one ends; this sum is at most numInput.
            next = c.firstInput + levels;
        }
    }
    reader.End();
    return names;
}

} // namespace

TDataNames ReadDataNames(const QString& path, std::uint32_t numInput, std::uint32_t numOutput)
{
    return Read(path, numInput, numOutput);
}

TDataNames ReadDataNamesAnyShape(const QString& path)
{
    return Read(path, std::nullopt, std::nullopt);
}

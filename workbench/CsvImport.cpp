#include "CsvImport.h"

#include "DisplayTexts.h"
#include "Errors.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <span>
#include <unordered_map>
#include <utility>

namespace {

// Large reads keep the parsing, not the system calls, the cost.
constexpr std::size_t Chunk = 1 << 20;
// What the delimiter is told from: the first rows within the first bytes.
constexpr std::size_t DetectBytes = 64 << 10;
constexpr int DetectRows = 10;
// Rows between two reports.
constexpr std::uint64_t RowsPerReport = 4096;
// A field is shown in a message up to this many bytes.
constexpr std::size_t ShownBytes = 64;

QString Shown(std::string_view bytes)
{
    std::string shown = DisplayName(bytes.substr(0, ShownBytes));
    if (bytes.size() > ShownBytes) shown += "...";
    return QString::fromStdString(shown);
}

// A row in the spool: its numbers' bytes as they are in memory, the class's index first.
template <typename T>
void AppendBytes(std::string& to, T value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    to.append(bytes, sizeof value);
}

QString Number(std::uint64_t n)
{
    return QString::number(n);
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint32_t ColumnNumber(std::string_view digits, std::string_view item)
{
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || n == 0)
        throw Exception(Tr("CsvImport", "no column %1: columns are numbered from 1 up").arg(Shown(item)));
    return n;
}

// A field of a row: its bytes in the read buffer (a quoted field's without its quotes), valid
// until the buffer moves on.
struct TField {
    const char* data;
    std::size_t size;
    std::uint64_t line;  // where it starts
    bool quoted;
    bool doubledQuotes;  // holds "" for a quote

    std::string_view View() const { return {data, size}; }
    std::string Text() const
    {
        std::string text(data, size);
        if (doubledQuotes) {
            std::size_t to = 0;
            for (std::size_t from = 0; from < text.size(); ++from, ++to) {
                text[to] = text[from];
                if (text[from] == '"') ++from;
            }
            text.resize(to);
        }
        return text;
    }
};

enum class TRole : std::uint8_t { Unused, Input, Output, Class, Skip };

class TImporter {
public:
    TImporter(const TByteSource& table, const std::string& tableName, const TImportOptions& options,
              TJobControl control = {})
        : FTable(table), FTableName(tableName), FOptions(options), FControl(std::move(control))
    {
    }

    TTableSniff Sniff();
    TImportResult Run(TSampleSink& samples);

private:
    enum class TParse { Record, NeedMore, End };

    bool Blank(char c) const { return (c == ' ' || c == '\t') && c != FDelimiter; }
    void Fill();
    void SkipByteOrderMark();
    // Refuses, with the reason, tables whose bytes no delimiter or column name would make sense
    // of: UTF-16, and lines ended by CR alone.
    void CheckEncoding() const;
    // The delimiter, with the first 64 KiB read.
    void Start();
    char DetectDelimiter();
    TParse ParseRecord();
    bool BlankRecord() const
    {
        return !FExtraField && FFields.size() == 1 && !FFields[0].quoted && FFields[0].size == 0;
    }

    using TRows = std::vector<std::vector<std::string>>;
    // The first row's fields (and the rows after it, where read): header or not, the columns.
    void FirstRow(const std::vector<std::string>& fields, std::span<const std::vector<std::string>> following);
    void ChooseColumns(const std::vector<std::string>* names);
    // Refuses roles that give no data set: an import's, not a preview's.
    void CheckRoles() const;
    std::vector<std::uint32_t> Resolve(const TColumnItem& item, const std::vector<std::string>* names) const;
    bool LooksLikeHeader(const std::vector<std::string>& first,
                         std::span<const std::vector<std::string>> following) const;
    bool IsNumber(std::string_view text) const;
    void CheckGivenClasses();

    void Row();
    void AppendNumber(const TField& field, std::uint32_t column);
    std::uint32_t ClassOf(const TField& field, std::uint32_t column);
    void Flush();
    void SortClasses();
    void WriteOut(TSampleSink& samples, std::uint32_t numOutput);

    // " (name)" of a column that has one, 1-based.
    QString ColumnName(std::uint32_t column) const;
    // "column 3 (name)"
    QString ColumnText(std::uint32_t column) const;
    static QString TooManyValues()
    {
        return Tr("CsvImport", "more values than the library's data set holds (%1 inputs or outputs in all)")
            .arg(Number(UINT32_MAX));
    }
    [[noreturn]] void Fail(std::uint64_t line, std::uint32_t column, const QString& what) const;
    [[noreturn]] void FailLine(std::uint64_t line, const QString& what) const;
    [[noreturn]] void FailTable(const QString& what) const;

    const TByteSource& FTable;
    const std::string& FTableName;
    const TImportOptions& FOptions;
    const TJobControl FControl;
    bool FRolesChecked = false;  // an import's: CheckRoles on the first row
    char FDelimiter = ',';

    std::vector<char> FBuf;
    std::size_t FPos = 0, FEnd = 0;
    bool FEof = false;
    std::uint64_t FLine = 1;      // where the record at FPos starts
    std::size_t FNext = 0;        // after ParseRecord: where the next record starts
    std::uint64_t FNextLine = 1;  // and its line
    std::vector<TField> FFields;
    // Past the first row: a record ends at its first field past the first row's count (FMaxFields,
    // 0 for any), which the row is then refused for, so that no more fields are kept.
    std::size_t FMaxFields = 0;
    bool FExtraField = false;
    std::uint64_t FExtraLine = 0;  // where that field starts

    std::uint32_t FColumns = 0;
    std::vector<std::string> FHeader;  // the header row's names, where there is one
    bool FHasHeader = false;
    std::vector<TRole> FRoles;
    std::vector<std::uint32_t> FInputs, FOutputs;
    std::optional<std::uint32_t> FClassColumn;

    // The classes in the order first seen (or as given), and where each label is found.
    std::vector<std::string> FClasses;
    std::unordered_map<std::string, std::uint32_t> FClassIndex;
    std::string FLabel;
    std::vector<std::uint32_t> FOutputOf;  // the output of each class by its index above

    std::uint64_t FSamples = 0;
    std::string FOut;  // the rows not yet in the spool
    TSpool FSpool;
};

void TImporter::Fill()
{
    if (FEof) return;
    if (FPos > 0) {
        std::memmove(FBuf.data(), FBuf.data() + FPos, FEnd - FPos);
        FEnd -= FPos;
        FPos = 0;
    }
    if (FEnd >= MaxRowBytes)
        FailLine(FLine, Tr("CsvImport", "the row is longer than %1 bytes").arg(Number(MaxRowBytes)));
    // A record that needs more bytes is parsed again from its start: reading a long one's length
    // again each time keeps its parses few, their cost about twice its bytes, within MaxRowBytes
    // and a chunk.
    const std::size_t pending = FEnd;
    const std::size_t target =
        pending < Chunk ? pending + Chunk : std::max(pending + Chunk, std::min(2 * pending, MaxRowBytes));
    if (FBuf.size() < target) FBuf.resize(target);
    do {
        const std::size_t got = FTable(FBuf.data() + FEnd, FBuf.size() - FEnd);
        if (got == 0) FEof = true;
        FEnd += got;
    } while (pending >= Chunk && FEnd < target && !FEof);
}

void TImporter::SkipByteOrderMark()
{
    while (FEnd - FPos < 3 && !FEof) Fill();
    if (std::string_view(FBuf.data() + FPos, FEnd - FPos).starts_with("\xEF\xBB\xBF")) FPos += 3;
}

void TImporter::Start()
{
    if (FOptions.delimiter == '"' || FOptions.delimiter == '\n' || FOptions.delimiter == '\r')
        FailTable(Tr("CsvImport", "a quote or a line end cannot be the delimiter"));
    SkipByteOrderMark();
    while (FEnd - FPos < DetectBytes && !FEof) Fill();
    CheckEncoding();
    FDelimiter = FOptions.delimiter ? FOptions.delimiter : DetectDelimiter();
}

void TImporter::CheckEncoding() const
{
    const std::string_view start(FBuf.data() + FPos, std::min(FEnd - FPos, DetectBytes));
    // UTF-16 by its byte-order mark (which UTF-8 never holds), or without one by its NULs: ASCII
    // text in UTF-16 has every other byte 0.
    bool utf16 = start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF");
    const std::size_t pairs = std::min<std::size_t>(start.size(), 256) / 2;
    for (std::size_t half = 0; half < 2 && pairs >= 2 && !utf16; ++half) {
        bool zeros = true, other = false;
        for (std::size_t k = 0; k < pairs; ++k) {
            zeros = zeros && start[2 * k + half] == '\0';
            other = other || start[2 * k + 1 - half] != '\0';
        }
        utf16 = zeros && other;
    }
    if (utf16) FailTable(Tr("CsvImport", "a UTF-16 table: save it as UTF-8"));
    // Lines ended by CR alone make the whole table one row: no LF outside quotes, and a CR that
    // none follows.
    bool quoted = false, lone = false;
    for (std::size_t k = 0; k < start.size(); ++k) {
        const char c = start[k];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n') return;
        if (c == '\r')
            lone = lone || (k + 1 < start.size() ? start[k + 1] != '\n' : FEof && FPos + k + 1 == FEnd);
    }
    if (lone) FailTable(Tr("CsvImport", "the lines end in CR alone: save the table with LF or CR LF line ends"));
}

char TImporter::DetectDelimiter()
{
    const std::string_view start(FBuf.data() + FPos, std::min(FEnd - FPos, DetectBytes));
    constexpr std::array<char, 3> candidates = {',', '\t', ';'};
    char best = '\0', widest = '\0';
    std::size_t bestFields = 1, widestFirst = 1;
    bool anyRows = false;
    for (const char candidate : candidates) {
        // Fields per row, quotes respected; rows cut off by the window's end are not counted.
        std::size_t fields = 0, rowFields = 1;
        bool quoted = false, same = true, rowHasText = false;
        int rows = 0;
        const auto endRow = [&] {
            if (rows == 0 && rowFields > widestFirst) {
                widest = candidate;
                widestFirst = rowFields;
            }
            same = rows == 0 || rowFields == fields;
            fields = rowFields;
            ++rows;
        };
        for (std::size_t i = 0; i < start.size() && rows < DetectRows && same; ++i) {
            const char c = start[i];
            if (c == '"') quoted = !quoted;
            if (quoted) {
                rowHasText = true;
                continue;
            }
            if (c == candidate) ++rowFields;
            if (c != '\n') {
                rowHasText = rowHasText || (c != '\r' && c != ' ');
                continue;
            }
            if (rowHasText) endRow();
            rowFields = 1;
            rowHasText = false;
        }
        // A last row without its line end counts where the table ends there.
        if (same && !quoted && rowHasText && FEof && start.size() == FEnd - FPos) endRow();
        anyRows = anyRows || rows > 0;
        if (same && rows > 0 && fields > bestFields) {
            best = candidate;
            bestFields = fields;
        }
    }
    // Rows that disagree are refused as such, by the delimiter of the widest first row; a table
    // with no rows, as one.
    if (best == '\0') best = widest;
    if (best == '\0' && !anyRows) best = ',';
    if (best == '\0')
        FailTable(Tr("CsvImport", "cannot tell the delimiter from the first rows (comma, tab or semicolon): give it"));
    return best;
}

TImporter::TParse TImporter::ParseRecord()
{
    FFields.clear();
    FExtraField = false;
    const char* const buf = FBuf.data();
    const char* const stop = buf + FEnd;
    const char* p = buf + FPos;
    std::uint64_t line = FLine;
    if (p == stop) return FEof ? TParse::End : TParse::NeedMore;
    const auto column = [this] { return static_cast<std::uint32_t>(FFields.size() + 1); };
    for (;;) {
        const char* s = p;
        while (s < stop && Blank(*s)) ++s;
        const char* after;  // the delimiter or line end after the field, or stop
        if (s < stop && *s == '"') {
            const std::uint64_t fieldLine = line;
            const char* c = s + 1;
            bool doubled = false;
            for (;;) {
                const auto* q = static_cast<const char*>(std::memchr(c, '"', static_cast<std::size_t>(stop - c)));
                if (!q) {
                    if (!FEof) return TParse::NeedMore;
                    Fail(fieldLine, column(), Tr("CsvImport", "a quoted field is not closed"));
                }
                line += static_cast<std::uint64_t>(std::count(c, q, '\n'));
                if (q + 1 == stop && !FEof) return TParse::NeedMore;
                if (q + 1 < stop && q[1] == '"') {
                    doubled = true;
                    c = q + 2;
                    continue;
                }
                c = q;
                break;
            }
            FFields.push_back({s + 1, static_cast<std::size_t>(c - s - 1), fieldLine, true, doubled});
            after = c + 1;
            while (after < stop && Blank(*after)) ++after;
            if (after < stop && *after == '\r') {
                if (after + 1 == stop && !FEof) return TParse::NeedMore;
                if (after + 1 == stop || after[1] == '\n') ++after;
            }
            if (after == stop && !FEof) return TParse::NeedMore;
            if (after < stop && *after != FDelimiter && *after != '\n')
                Fail(line, static_cast<std::uint32_t>(FFields.size()), Tr("CsvImport", "text after the closing quote"));
        } else {
            const char* c = s;
            while (c < stop && *c != FDelimiter && *c != '\n') ++c;
            if (c == stop && !FEof) return TParse::NeedMore;
            after = c;
            // The CR of a CR LF line end, and the blanks before it.
            if (c > s && c[-1] == '\r' && (c == stop || *c == '\n')) --c;
            while (c > s && Blank(c[-1])) --c;
            FFields.push_back({s, static_cast<std::size_t>(c - s), line, false, false});
        }
        if (after < stop && *after == FDelimiter) {
            // The first row sets the count; its fields are kept, so their number is bounded.
            if (FMaxFields == 0 && FFields.size() == MaxColumns)
                Fail(line, static_cast<std::uint32_t>(MaxColumns + 1),
                     Tr("CsvImport", "more than %1 columns").arg(Number(MaxColumns)));
            if (FMaxFields != 0 && FFields.size() == FMaxFields) {
                FExtraField = true;
                FExtraLine = line;
                return TParse::Record;
            }
            p = after + 1;
            continue;
        }
        FNext = static_cast<std::size_t>((after < stop ? after + 1 : after) - buf);
        FNextLine = line + (after < stop ? 1 : 0);
        return TParse::Record;
    }
}

QString TImporter::ColumnName(std::uint32_t column) const
{
    if (column - 1 < FHeader.size() && !FHeader[column - 1].empty())
        return QStringLiteral(" (") + Shown(FHeader[column - 1]) + QStringLiteral(")");
    return {};
}

QString TImporter::ColumnText(std::uint32_t column) const
{
    return Tr("CsvImport", "column %1").arg(Number(column)) + ColumnName(column);
}

void TImporter::Fail(std::uint64_t line, std::uint32_t column, const QString& what) const
{
    FailTable(Tr("CsvImport", "line %1, column %2").arg(Number(line), Number(column)) + ColumnName(column) +
              QStringLiteral(": ") + what);
}

void TImporter::FailLine(std::uint64_t line, const QString& what) const
{
    FailTable(Tr("CsvImport", "line %1").arg(Number(line)) + QStringLiteral(": ") + what);
}

void TImporter::FailTable(const QString& what) const
{
    throw Exception(
        Tr("CsvImport", "cannot import the table: %1: %2").arg(QString::fromStdString(DisplayName(FTableName)), what));
}

std::vector<std::uint32_t> TImporter::Resolve(const TColumnItem& item, const std::vector<std::string>* names) const
{
    std::vector<std::uint32_t> columns;
    if (!item.name.empty()) {
        if (!names) FailTable(Tr("CsvImport", "columns are chosen by name (%1) but the table has no header row").arg(Shown(item.name)));
        for (std::uint32_t k = 0; k < names->size(); ++k)
            if ((*names)[k] == item.name) columns.push_back(k);
        if (columns.empty()) FailTable(Tr("CsvImport", "no column is named %1").arg(Shown(item.name)));
        if (columns.size() > 1)
            FailTable(Tr("CsvImport", "%1 names columns %2 and %3")
                          .arg(Shown(item.name), Number(columns[0] + 1), Number(columns[1] + 1)));
        return columns;
    }
    const std::uint32_t last = item.last == 0 ? FColumns : item.last;
    if (std::max(item.first, last) > FColumns)
        FailTable(Tr("CsvImport", "no column %1: the table has %2 columns")
                      .arg(Number(std::max(item.first, last)), Number(FColumns)));
    for (std::uint32_t k = item.first; k <= last; ++k) columns.push_back(k - 1);
    return columns;
}

void TImporter::ChooseColumns(const std::vector<std::string>* names)
{
    FRoles.assign(FColumns, TRole::Unused);
    const auto take = [&](const TColumnItem& item, TRole role, std::vector<std::uint32_t>* into) {
        for (const std::uint32_t k : Resolve(item, names)) {
            if (FRoles[k] != TRole::Unused)
                FailTable(Tr("CsvImport", "%1 is chosen twice").arg(ColumnText(k + 1)));
            FRoles[k] = role;
            if (into) into->push_back(k);
        }
    };
    for (const TColumnItem& item : FOptions.skip) take(item, TRole::Skip, nullptr);
    if (FOptions.classColumn) {
        std::vector<std::uint32_t> column;
        take(*FOptions.classColumn, TRole::Class, &column);
        if (column.size() != 1) FailTable(Tr("CsvImport", "one class column, not %1").arg(Number(column.size())));
        FClassColumn = column.front();
    }
    for (const TColumnItem& item : FOptions.outputs) take(item, TRole::Output, &FOutputs);
    for (const TColumnItem& item : FOptions.inputs) take(item, TRole::Input, &FInputs);
    if (FOptions.inputs.empty())
        for (std::uint32_t k = 0; k < FColumns; ++k)
            if (FRoles[k] == TRole::Unused) {
                FRoles[k] = TRole::Input;
                FInputs.push_back(k);
            }
}

void TImporter::CheckRoles() const
{
    if (!FClassColumn && !FOptions.classes.empty())
        FailTable(Tr("CsvImport", "classes are given but no class column"));
    if (FClassColumn && !FOutputs.empty())
        FailTable(Tr("CsvImport", "a class column and output columns cannot be combined"));
    if (!FClassColumn && FOutputs.empty())
        FailTable(Tr("CsvImport", "no outputs: choose output columns or a class column"));
    if (FInputs.empty()) FailTable(Tr("CsvImport", "no inputs: every column is chosen otherwise"));
}

bool TImporter::IsNumber(std::string_view text) const
{
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    bool outOfRange = false;
    return ParseCNumber(text, &outOfRange) || outOfRange;
}

bool TImporter::LooksLikeHeader(const std::vector<std::string>& first,
                                std::span<const std::vector<std::string>> following) const
{
    const bool chosen = FClassColumn || !FOutputs.empty();
    for (std::uint32_t k = 0; k < FColumns; ++k) {
        const bool numeric =
            chosen ? FRoles[k] == TRole::Input || FRoles[k] == TRole::Output
                   : !following.empty() && std::all_of(following.begin(), following.end(), [&](const auto& row) {
                         return k < row.size() && IsNumber(row[k]);
                     });
        if (numeric && !IsNumber(first[k])) return true;
    }
    return false;
}

void TImporter::FirstRow(const std::vector<std::string>& fields, std::span<const std::vector<std::string>> following)
{
    FColumns = static_cast<std::uint32_t>(fields.size());
    const auto named = [](const TColumnItem& item) { return !item.name.empty(); };
    const bool byName = std::any_of(FOptions.inputs.begin(), FOptions.inputs.end(), named) ||
                        std::any_of(FOptions.outputs.begin(), FOptions.outputs.end(), named) ||
                        std::any_of(FOptions.skip.begin(), FOptions.skip.end(), named) ||
                        (FOptions.classColumn && named(*FOptions.classColumn));
    FHasHeader = FOptions.header == THeaderRow::Yes || (FOptions.header == THeaderRow::Auto && byName);
    if (FHasHeader) FHeader = fields;
    ChooseColumns(FHasHeader ? &FHeader : nullptr);
    if (FRolesChecked) CheckRoles();
    if (FOptions.header == THeaderRow::Auto && !FHasHeader && LooksLikeHeader(fields, following)) {
        FHasHeader = true;
        FHeader = fields;
    }
}

void TImporter::CheckGivenClasses()
{
    if (FOptions.classes.empty()) return;
    if (FOptions.classes.size() < 2) FailTable(Tr("CsvImport", "at least two classes are needed"));
    if (FOptions.classes.size() > MaxClasses) FailTable(Tr("CsvImport", "more than %1 classes").arg(Number(MaxClasses)));
    for (const std::string& name : FOptions.classes) {
        if (name.empty()) FailTable(Tr("CsvImport", "a class given without a name"));
        if (name.size() > MaxNameBytes)
            FailTable(Tr("CsvImport", "a class name longer than %1 bytes").arg(Number(MaxNameBytes)));
        if (!FClassIndex.emplace(name, static_cast<std::uint32_t>(FClasses.size())).second)
            FailTable(Tr("CsvImport", "the class %1 is given twice").arg(Shown(name)));
        FClasses.push_back(name);
    }
}

void TImporter::AppendNumber(const TField& field, std::uint32_t column)
{
    std::string_view text = field.View();
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    if (text.empty()) Fail(field.line, column + 1, Tr("CsvImport", "an empty field"));
    bool outOfRange = false;
    const std::optional<float> value = ParseCNumber(text, &outOfRange);
    if (!value) {
        if (outOfRange)
            Fail(field.line, column + 1, Tr("CsvImport", "'%1' is out of range for a 32-bit float").arg(Shown(text)));
        Fail(field.line, column + 1, Tr("CsvImport", "'%1' is not a number (C format: 0.5, 1e-3)").arg(Shown(text)));
    }
    AppendBytes(FOut, *value);
}

std::uint32_t TImporter::ClassOf(const TField& field, std::uint32_t column)
{
    if (field.doubledQuotes)
        FLabel = field.Text();
    else
        FLabel.assign(field.data, field.size);
    if (FLabel.empty()) Fail(field.line, column + 1, Tr("CsvImport", "an empty field"));
    if (const auto found = FClassIndex.find(FLabel); found != FClassIndex.end()) return found->second;
    if (!FOptions.classes.empty())
        Fail(field.line, column + 1, Tr("CsvImport", "%1 is not one of the classes given").arg(Shown(FLabel)));
    if (FLabel.size() > MaxNameBytes)
        Fail(field.line, column + 1, Tr("CsvImport", "a class name longer than %1 bytes").arg(Number(MaxNameBytes)));
    if (FClasses.size() == MaxClasses)
        Fail(field.line, column + 1, Tr("CsvImport", "more than %1 classes").arg(Number(MaxClasses)));
    const auto index = static_cast<std::uint32_t>(FClasses.size());
    FClassIndex.emplace(FLabel, index);
    FClasses.push_back(FLabel);
    return index;
}

void TImporter::Row()
{
    if (FExtraField)
        Fail(FExtraLine, FColumns + 1, Tr("CsvImport", "more fields than the first row's %1").arg(Number(FColumns)));
    if (FFields.size() != FColumns) {
        const auto column = static_cast<std::uint32_t>(std::min<std::size_t>(FFields.size(), FColumns) + 1);
        Fail(FFields.back().line, column,
             Tr("CsvImport", "%1 fields where the first row has %2").arg(Number(FFields.size()), Number(FColumns)));
    }
    // The library counts a data set's values of each kind in 32 bits (the classes' outputs are
    // counted once all classes are known).
    const std::uint64_t samples = FSamples + 1;
    if (samples * FInputs.size() > UINT32_MAX || samples * FOutputs.size() > UINT32_MAX)
        FailLine(FFields.front().line, TooManyValues());
    if (FClassColumn) AppendBytes(FOut, ClassOf(FFields[*FClassColumn], *FClassColumn));
    for (const std::uint32_t k : FInputs) AppendNumber(FFields[k], k);
    for (const std::uint32_t k : FOutputs) AppendNumber(FFields[k], k);
    FSamples = samples;
    if (FOut.size() >= Chunk) Flush();
}

void TImporter::Flush()
{
    FSpool.Write(FOut);
    FOut.clear();
}

TTableSniff TImporter::Sniff()
{
    Start();
    TTableSniff sniff;
    sniff.delimiter = FDelimiter;
    // The first rows, read ahead within the first 64 KiB; a row refused as written ends them.
    TRows rows;
    try {
        while (rows.size() < DetectRows) {
            const std::size_t start = FPos;
            if (ParseRecord() != TParse::Record || BlankRecord() || FNext - start > DetectBytes) break;
            std::vector<std::string>& row = rows.emplace_back();
            for (const TField& field : FFields) row.push_back(field.Text());
            FPos = FNext;
            FLine = FNextLine;
        }
    } catch (const Exception&) {
        // The rows before it are the sniff's; the import says what is wrong where it gets there.
    }
    if (rows.empty()) return sniff;
    FirstRow(rows.front(), std::span(rows).subspan(1));
    sniff.header = FHasHeader;
    for (std::uint32_t k = 0; k < FColumns; ++k)
        sniff.columns.push_back(FHasHeader ? FHeader[k] : std::to_string(k + 1));
    const auto after = rows.begin() + (FHasHeader ? 1 : 0);
    sniff.rows.assign(std::make_move_iterator(after), std::make_move_iterator(rows.end()));
    return sniff;
}

TImportResult TImporter::Run(TSampleSink& samples)
{
    CheckGivenClasses();
    Start();
    FRolesChecked = true;
    TImportResult result;
    const auto stopped = [&] {
        result.stopped = true;
        result.samples = static_cast<std::uint32_t>(FSamples);
        result.delimiter = FDelimiter;
        result.header = FHasHeader;
        return result;
    };
    const auto report = [&] {
        TJobReport rows;
        rows.kind = TJobReport::TKind::Rows;
        rows.step = FSamples;
        return FControl.Report(rows);
    };
    std::uint64_t blankLine = 0;  // the first of the blank lines just read, 0 for none
    std::uint64_t reported = 0;
    bool first = true;
    for (;;) {
        const TParse parsed = ParseRecord();
        if (parsed == TParse::NeedMore) {
            Fill();
            continue;
        }
        if (parsed == TParse::End) break;
        if (BlankRecord()) {
            if (blankLine == 0) blankLine = FLine;
        } else {
            if (blankLine != 0) FailLine(blankLine, Tr("CsvImport", "a blank line among the rows"));
            if (first) {
                first = false;
                std::vector<std::string> names;
                for (const TField& field : FFields) names.push_back(field.Text());
                FirstRow(names, {});
                FMaxFields = FColumns;
                if (!FHasHeader) Row();
                for (std::uint32_t k = 0; FHasHeader && k < FColumns; ++k)
                    if (FHeader[k].size() > MaxNameBytes)
                        Fail(FFields[k].line, k + 1,
                             Tr("CsvImport", "a column name longer than %1 bytes").arg(Number(MaxNameBytes)));
            } else {
                Row();
            }
            if (FSamples % RowsPerReport == 0 && FSamples != reported) {
                reported = FSamples;
                if (!report()) return stopped();
            }
        }
        FPos = FNext;
        FLine = FNextLine;
    }
    if (FSamples == 0)
        FailTable(FHasHeader ? Tr("CsvImport", "no rows after the header") : Tr("CsvImport", "no rows"));
    if (FClassColumn && FClasses.size() < 2)
        FailTable(Tr("CsvImport", "%1, the class column, holds one class only: %2")
                      .arg(ColumnText(*FClassColumn + 1), Shown(FClasses.front())));
    if (FClassColumn && FSamples * FClasses.size() > UINT32_MAX) FailTable(TooManyValues());
    if (!report()) return stopped();
    Flush();
    SortClasses();

    result.samples = static_cast<std::uint32_t>(FSamples);
    result.delimiter = FDelimiter;
    result.header = FHasHeader;
    const auto name = [&](std::uint32_t k) { return FHasHeader ? FHeader[k] : std::string(); };
    for (const std::uint32_t k : FInputs) result.names.inputs.push_back(name(k));
    if (FClassColumn) {
        result.names.classes = true;
        result.names.classColumn = name(*FClassColumn);
        result.names.outputs = FClasses;
    } else {
        for (const std::uint32_t k : FOutputs) result.names.outputs.push_back(name(k));
    }
    WriteOut(samples, static_cast<std::uint32_t>(result.names.outputs.size()));
    return result;
}

void TImporter::SortClasses()
{
    // Each class's output: its place in the order given, or in the labels' sorted order.
    FOutputOf.resize(FClasses.size());
    for (std::uint32_t k = 0; k < FOutputOf.size(); ++k) FOutputOf[k] = k;
    if (FClassColumn && FOptions.classes.empty()) {
        std::vector<std::int64_t> values(FClasses.size());
        bool numeric = true;
        for (std::size_t k = 0; k < FClasses.size() && numeric; ++k) {
            const std::string& label = FClasses[k];
            const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), values[k]);
            numeric = error == std::errc() && end == label.data() + label.size();
        }
        std::vector<std::uint32_t> order(FOutputOf);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (numeric && values[a] != values[b]) return values[a] < values[b];
            return FClasses[a] < FClasses[b];
        });
        std::vector<std::string> sorted;
        for (std::uint32_t k = 0; k < order.size(); ++k) {
            FOutputOf[order[k]] = k;
            sorted.push_back(std::move(FClasses[order[k]]));
        }
        FClasses = std::move(sorted);
    }
}

void TImporter::WriteOut(TSampleSink& samples, std::uint32_t numOutput)
{
    // Each row in the spool: its class's index, or else its outputs after its inputs.
    const std::size_t numInput = FInputs.size();
    static_assert(sizeof(std::uint32_t) == sizeof(float));
    const std::size_t rowBytes = sizeof(float) * (numInput + (FClassColumn ? 1 : numOutput));
    samples.Begin(FSamples, static_cast<std::uint32_t>(numInput), numOutput);
    FSpool.Rewind();
    std::vector<char> in(std::max<std::size_t>(1, Chunk / rowBytes) * rowBytes);
    std::vector<float> inputs(numInput), outputs(numOutput);
    std::size_t have = 0;
    for (std::uint64_t rows = 0; rows < FSamples;) {
        const std::size_t got = FSpool.Read(in.data() + have, in.size() - have);
        if (got == 0) throw Exception(Tr("CsvImport", "the spool ended early"));
        have += got;
        std::size_t at = 0;
        for (; have - at >= rowBytes; at += rowBytes, ++rows) {
            const char* row = in.data() + at;
            if (FClassColumn) {
                std::uint32_t index = 0;
                std::memcpy(&index, row, sizeof index);
                std::memcpy(inputs.data(), row + sizeof index, numInput * sizeof(float));
                std::fill(outputs.begin(), outputs.end(), 0.0f);
                outputs[FOutputOf[index]] = 1.0f;
            } else {
                std::memcpy(inputs.data(), row, numInput * sizeof(float));
                std::memcpy(outputs.data(), row + numInput * sizeof(float), numOutput * sizeof(float));
            }
            samples.Sample(inputs, outputs);
        }
        std::memmove(in.data(), in.data() + at, have - at);
        have -= at;
    }
    samples.End();
}

} // namespace

TColumns ParseColumns(std::string_view list)
{
    TColumns columns;
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        if (item.empty()) throw Exception(Tr("CsvImport", "an empty item in the list of columns %1").arg(Shown(list)));
        const std::size_t dash = item.find('-');
        const std::string_view before = item.substr(0, dash);
        const std::string_view after = dash == std::string_view::npos ? std::string_view() : item.substr(dash + 1);
        const bool numbers = dash == std::string_view::npos
                                 ? AllDigits(item)
                                 : (AllDigits(before) || before.empty()) && (AllDigits(after) || after.empty()) &&
                                       !(before.empty() && after.empty());
        TColumnItem column;
        if (!numbers) {
            column.name = std::string(item);
        } else {
            column.first = before.empty() ? 1 : ColumnNumber(before, item);
            column.last = dash == std::string_view::npos ? column.first : after.empty() ? 0 : ColumnNumber(after, item);
            if (column.last != 0 && column.last < column.first)
                throw Exception(Tr("CsvImport", "the range %1 runs backwards").arg(Shown(item)));
        }
        columns.push_back(std::move(column));
        if (comma == list.size()) return columns;
        start = comma + 1;
    }
}

TTableSniff SniffTable(const TByteSource& table, const std::string& tableName, const TImportOptions& options)
{
    return TImporter(table, tableName, options).Sniff();
}

TImportResult ImportTable(const TByteSource& table, const std::string& tableName, const TImportOptions& options,
                          TSampleSink& samples, const TJobControl& control)
{
    return TImporter(table, tableName, options, control).Run(samples);
}

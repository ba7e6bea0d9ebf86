/*
 * Reads a delimited text table into training samples in two passes. TImporter pulls the source in
 * chunks into a buffer and parses one record at a time; NeedMore makes the caller refill and parse
 * again from the record's start. The first row decides the header and each column's role. Every
 * later row appends its class index, inputs (numbers or level indexes) and outputs as raw bytes to
 * a spool. After the last row it sorts the labels and works out fill values for empty fields, then
 * reads the spool back, expands indexes into one-hot values and hands each sample to the sink.
 * Sniff runs only the start of this, for a preview.
 */
#include "CsvImport.h"

#include "DisplayTexts.h"
#include "Errors.h"
#include "NumberTexts.h"
#include "Translation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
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

// Cuts the bytes to ShownBytes before DisplayName and marks the cut with "...".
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
    // The value's bytes in host order; ReadSpool copies them back with memcpy in the same run, so
    // the layout matches.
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
    // An empty text is not all digits, so ParseColumns treats "" parts of a range as absent rather
    // than as numbers.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint32_t ColumnNumber(std::string_view digits, std::string_view item)
{
    std::uint32_t n = 0;
    // The text is already digits only; from_chars still fails when the value exceeds 32 bits, and
    // 0 is refused too, so "0" and "99999999999" both give the message.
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
        // Each "" of a quoted field collapses to one quote by copying forward and skipping the
        // second quote: a""b becomes a"b.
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

// Unused columns become inputs when no inputs are given.
enum class TRole : std::uint8_t { Unused, Input, Output, Class, Skip };

// The labels of a class column or a categorical one: in the order first seen (or as given), where
// each is found, and, once sorted, each label's place.
struct TLabels {
    // names in first-seen or given order, index from label to that order (what the spool holds),
    // placeOf from that order to the sorted place.
    std::vector<std::string> names;
    std::unordered_map<std::string, std::uint32_t> index;
    std::vector<std::uint32_t> placeOf;
    bool given = false;

    // Each label's place: in the order given, or else the labels sorted (by value where all are
    // whole numbers, then by bytes), so that the places do not depend on the rows' order.
    void Sort()
    {
        // Given labels keep their given order, so each place is its own index.
        placeOf.resize(names.size());
        for (std::uint32_t k = 0; k < placeOf.size(); ++k) placeOf[k] = k;
        if (given) return;
        std::vector<std::int64_t> values(names.size());
        bool numeric = true;
        // Numeric only if every label parses as a whole 64-bit integer with nothing left over:
        // "10", "9", "x" is not numeric and sorts by bytes as "10", "9", "x".
        for (std::size_t k = 0; k < names.size() && numeric; ++k) {
            const std::string& label = names[k];
            const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), values[k]);
            numeric = error == std::errc() && end == label.data() + label.size();
        }
        std::vector<std::uint32_t> order(placeOf);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            // Equal values such as "1" and "01" fall back to their bytes, so the order is total.
            if (numeric && values[a] != values[b]) return values[a] < values[b];
            return names[a] < names[b];
        });
        std::vector<std::string> sorted;
        // Labels seen as b, a give order [1, 0], so placeOf[1] = 0 and placeOf[0] = 1, and names
        // become a, b; the index map keeps the first-seen numbers.
        for (std::uint32_t k = 0; k < order.size(); ++k) {
            placeOf[order[k]] = k;
            sorted.push_back(std::move(names[order[k]]));
        }
        names = std::move(sorted);
    }
};

// Written only into rows that Missing has marked to drop, which Row cuts from the spool, so it
// never reaches WriteOut.
constexpr std::uint32_t NoLabel = UINT32_MAX;

// Holds the reading state of one pass over one table; SniffTable and ImportTable each build a
// fresh one. FTable, FTableName and FOptions are references that must outlive it.
class TImporter {
public:
    TImporter(const TByteSource& table, const std::string& tableName, const TImportOptions& options,
              TJobControl control = {}, TRowHook rows = {})
        : FTable(table), FTableName(tableName), FOptions(options), FControl(std::move(control)), FRows(std::move(rows))
    {
    }

    TTableSniff Sniff();
    TImportResult Run(TSampleSink& samples);

private:
    enum class TParse { Record, NeedMore, End };

    // A space or tab that is itself the delimiter is not blank, so tab-delimited tables keep their
    // empty fields.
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
        // A line of nothing but blanks parses as one unquoted empty field; a quoted "" is a field
        // and so not blank.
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
    std::optional<float> ParseNumber(std::string_view text, bool* outOfRange) const;
    void CheckGivenClasses();
    bool Categorical(std::uint32_t column) const { return FLevelsOf[column] >= 0; }

    void Row();
    void AppendNumber(const TField& field, std::uint32_t column);
    std::uint32_t ClassOf(const TField& field, std::uint32_t column);
    std::uint32_t LevelOf(const TField& field, std::uint32_t column);
    // A label's index in labels, added where it is new and none are given; what refuses it says
    // what it is (a class, a level).
    std::uint32_t LabelIndex(TLabels& labels, const std::string& label, const TField& field, std::uint32_t column,
                             const QString& notGiven);
    // An empty field of a used column, as the missing rule takes it: counted, and the row marked
    // to drop; refused where the rule refuses it.
    void Missing(const TField& field, std::uint32_t column, bool fillable);
    void Flush();
    void SortClasses();
    // Each numeric column's value for its empty fields, where it had some.
    std::vector<float> FillValues(std::size_t rowBytes);
    template <typename F>
    void ReadSpool(std::size_t rowBytes, F&& each);
    void WriteOut(TSampleSink& samples, std::uint32_t numInput, std::uint32_t numOutput, const std::vector<float>& fill);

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
    const TRowHook FRows;
    bool FRolesChecked = false;  // an import's: CheckRoles on the first row
    char FDelimiter = ',';

    // The bytes not yet consumed are [FPos, FEnd) of FBuf; TField pointers into it stay valid only
    // until Fill moves them.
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

    TLabels FClasses;
    std::string FLabel;
    // Per column, its categorical levels' index in FLevels, -1 for none.
    std::vector<int> FLevelsOf;
    std::vector<TLabels> FLevels;
    // Per column: empty fields, and the sum and count of its values (for a mean).
    std::vector<std::uint64_t> FMissing;
    std::vector<double> FSum;
    std::vector<std::uint64_t> FCount;
    bool FDropRow = false;  // the row read has an empty field and is dropped
    std::uint64_t FDropped = 0;

    std::uint64_t FSamples = 0;
    std::string FOut;  // the rows not yet in the spool
    TSpool FSpool;
};

void TImporter::Fill()
{
    if (FEof) return;
    // Moves the unparsed rest to the front, so the record being parsed starts at 0 and the buffer
    // need not grow for consumed bytes.
    if (FPos > 0) {
        std::memmove(FBuf.data(), FBuf.data() + FPos, FEnd - FPos);
        FEnd -= FPos;
        FPos = 0;
    }
    // A record still incomplete after MaxRowBytes bytes is refused at its first line.
    if (FEnd >= MaxRowBytes)
        FailLine(FLine, Tr("CsvImport", "the row is longer than %1 bytes").arg(Number(MaxRowBytes)));
    // A record that needs more bytes is parsed again from its start: reading a long one's length
    // again each time keeps its parses few, their cost about twice its bytes, within MaxRowBytes
    // and a chunk.
    const std::size_t pending = FEnd;
    // Pending 0 gives a target of one chunk (1 MiB); pending 3 MiB gives max(4 MiB, min(6 MiB,
    // MaxRowBytes)), so a long record's buffer roughly doubles each time.
    const std::size_t target =
        pending < Chunk ? pending + Chunk : std::max(pending + Chunk, std::min(2 * pending, MaxRowBytes));
    if (FBuf.size() < target) FBuf.resize(target);
    // Below a chunk pending, one read is made, which may return less; a long record reads until
    // the target or the end. A read of 0 marks the end.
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
    // A quote or line end as delimiter would make records ambiguous, and a decimal comma clashes
    // with a comma delimiter.
    if (FOptions.delimiter == '"' || FOptions.delimiter == '\n' || FOptions.delimiter == '\r')
        FailTable(Tr("CsvImport", "a quote or a line end cannot be the delimiter"));
    if (FOptions.decimalComma && FOptions.delimiter == ',')
        FailTable(Tr("CsvImport", "numbers with decimal commas need another delimiter than the comma"));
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
    // Looks at up to 256 bytes as pairs, at least two of them. Half 0 wants every even byte zero
    // and some odd byte not; half 1 wants the reverse: 'a', 0, ',', 0 matches half 1.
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
    // The first unquoted LF proves LF or CR LF line ends and ends the check. A CR counts as lone
    // when no LF follows; at the window's edge it counts only when it is the table's last byte.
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
    // Each candidate is counted in turn; ties go to the earlier one, since only a strict >
    // replaces best.
    constexpr std::array<char, 3> candidates = {',', '\t', ';'};
    char best = '\0', widest = '\0';
    std::size_t bestFields = 1, widestFirst = 1;
    bool anyRows = false;
    for (const char candidate : candidates) {
        if (candidate == ',' && FOptions.decimalComma) continue;
        // Fields per row, quotes respected; rows cut off by the window's end are not counted.
        std::size_t fields = 0, rowFields = 1;
        bool quoted = false, same = true, rowHasText = false;
        int rows = 0;
        // widest records the candidate with the most fields in a first row, for the fallback
        // below.
        const auto endRow = [&] {
            if (rows == 0 && rowFields > widestFirst) {
                widest = candidate;
                widestFirst = rowFields;
            }
            same = rows == 0 || rowFields == fields;
            fields = rowFields;
            ++rows;
        };
        // At most DetectRows rows are counted, and counting stops at the first disagreement.
        for (std::size_t i = 0; i < start.size() && rows < DetectRows && same; ++i) {
            const char c = start[i];
            if (c == '"') quoted = !quoted;
            if (quoted) {
                rowHasText = true;
                continue;
            }
            if (c == candidate) ++rowFields;
            if (c != '\n') {
                // Anything but CR and space marks the row as having text, the delimiter included,
                // so a line of only delimiters counts as a row.
                rowHasText = rowHasText || (c != '\r' && c != ' ');
                continue;
            }
            // Blank lines are skipped and never counted as rows.
            if (rowHasText) endRow();
            rowFields = 1;
            rowHasText = false;
        }
        // A last row without its line end counts where the table ends there.
        if (same && !quoted && rowHasText && FEof && start.size() == FEnd - FPos) endRow();
        anyRows = anyRows || rows > 0;
        // A candidate must split the rows into more than one field and keep every counted row
        // equal. In "a;b,c\n1;2,3\n", comma and semicolon both give 2, and comma wins by coming
        // first.
        if (same && rows > 0 && fields > bestFields) {
            best = candidate;
            bestFields = fields;
        }
    }
    // Rows that disagree are refused as such, by the delimiter of the widest first row; a table
    // with no rows, as one.
    if (best == '\0') best = widest;
    // With no rows at all, a default delimiter lets the import report that there are no rows.
    if (best == '\0' && !anyRows) best = FOptions.decimalComma ? ';' : ',';
    // A table of inputs alone may have one column: no delimiter splits it.
    if (best == '\0' && FOptions.inputsOnly) best = FOptions.decimalComma ? ';' : ',';
    if (best == '\0')
        FailTable(Tr("CsvImport", "cannot tell the delimiter from the first rows (comma, tab or semicolon): give it"));
    return best;
}

TImporter::TParse TImporter::ParseRecord()
{
    // Parses one record from FPos into FFields without consuming it. NeedMore means the bytes ran
    // out before the end of the table; the caller then fills and parses again from FPos. FNext and
    // FNextLine are set only on a complete record.
    FFields.clear();
    FExtraField = false;
    const char* const buf = FBuf.data();
    const char* const stop = buf + FEnd;
    const char* p = buf + FPos;
    std::uint64_t line = FLine;
    // An empty rest of the buffer is the end only once the source is exhausted.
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
                // memchr finds the next quote; the text before it may span lines, which are
                // counted so that later line numbers stay right.
                const auto* q = static_cast<const char*>(std::memchr(c, '"', static_cast<std::size_t>(stop - c)));
                if (!q) {
                    if (!FEof) return TParse::NeedMore;
                    Fail(fieldLine, column(), Tr("CsvImport", "a quoted field is not closed"));
                }
                line += static_cast<std::uint64_t>(std::count(c, q, '\n'));
                // A quote at the buffer's end may be the first of a "" pair, so more bytes are
                // needed before deciding.
                if (q + 1 == stop && !FEof) return TParse::NeedMore;
                if (q + 1 < stop && q[1] == '"') {
                    doubled = true;
                    c = q + 2;
                    continue;
                }
                c = q;
                break;
            }
            // The field excludes its quotes; a "" inside still takes two bytes here until Text
            // collapses it.
            FFields.push_back({s + 1, static_cast<std::size_t>(c - s - 1), fieldLine, true, doubled});
            after = c + 1;
            while (after < stop && Blank(*after)) ++after;
            // A CR after the closing quote is skipped when an LF follows or when it ends the
            // table, so the record ends as with CR LF; a CR at the buffer's end waits for more
            // bytes.
            if (after < stop && *after == '\r') {
                if (after + 1 == stop && !FEof) return TParse::NeedMore;
                if (after + 1 == stop || after[1] == '\n') ++after;
            }
            // Whether a delimiter or line end follows is unknown until more bytes come.
            if (after == stop && !FEof) return TParse::NeedMore;
            // Only a delimiter, LF or the table's end may follow the closing quote; the column
            // reported is this field's 1-based number.
            if (after < stop && *after != FDelimiter && *after != '\n')
                Fail(line, static_cast<std::uint32_t>(FFields.size()), Tr("CsvImport", "text after the closing quote"));
        } else {
            const char* c = s;
            while (c < stop && *c != FDelimiter && *c != '\n') ++c;
            // An unquoted field that reaches the buffer's end may go on in the next bytes.
            if (c == stop && !FEof) return TParse::NeedMore;
            after = c;
            // The CR of a CR LF line end, and the blanks before it.
            if (c > s && c[-1] == '\r' && (c == stop || *c == '\n')) --c;
            while (c > s && Blank(c[-1])) --c;
            FFields.push_back({s, static_cast<std::size_t>(c - s), line, false, false});
        }
        if (after < stop && *after == FDelimiter) {
            // With the first row's 3 fields, a row "1,2,3,4" stops at the third delimiter and
            // flags the extra field, so the rest is never stored.
            if (FMaxFields != 0 && FFields.size() == FMaxFields) {
                FExtraField = true;
                FExtraLine = line;
                return TParse::Record;
            }
            p = after + 1;
            continue;
        }
        // The next record starts after the LF, or at the end of the table; the line advances only
        // when an LF was consumed.
        FNext = static_cast<std::size_t>((after < stop ? after + 1 : after) - buf);
        FNextLine = line + (after < stop ? 1 : 0);
        return TParse::Record;
    }
}

QString TImporter::ColumnName(std::uint32_t column) const
{
    // Column 0 wraps around to the largest unsigned value and so gets no name, as does a column
    // without a header name.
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
    // Every refusal ends up here: an Exception whose text leads with the table's name.
    throw Exception(
        Tr("CsvImport", "cannot import the table: %1: %2").arg(QString::fromStdString(DisplayName(FTableName)), what));
}

std::vector<std::uint32_t> TImporter::Resolve(const TColumnItem& item, const std::vector<std::string>* names) const
{
    std::vector<std::uint32_t> columns;
    // A name must match exactly one header name; without a header row, names cannot be used.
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
    // A last of 0 means up to the last column: "3-" on 5 columns gives 0-based 2, 3, 4.
    const std::uint32_t last = item.last == 0 ? FColumns : item.last;
    if (std::max(item.first, last) > FColumns)
        FailTable(Tr("CsvImport", "no column %1: the table has %2 columns")
                      .arg(Number(std::max(item.first, last)), Number(FColumns)));
    for (std::uint32_t k = item.first; k <= last; ++k) columns.push_back(k - 1);
    return columns;
}

void TImporter::ChooseColumns(const std::vector<std::string>* names)
{
    // Roles are taken in order: skip, class, outputs, inputs. A column reached by two items is
    // refused, whatever the order.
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
    // With no inputs given, every column not chosen otherwise becomes an input.
    if (FOptions.inputs.empty())
        for (std::uint32_t k = 0; k < FColumns; ++k)
            if (FRoles[k] == TRole::Unused) {
                FRoles[k] = TRole::Input;
                FInputs.push_back(k);
            }
    FLevelsOf.assign(FColumns, -1);
    FLevels.clear();
    for (const TCategoricalColumn& c : FOptions.categorical)
        for (const std::uint32_t k : Resolve(c.column, names)) {
            if (FRoles[k] != TRole::Input)
                FailTable(Tr("CsvImport", "%1 is categorical but not an input column").arg(ColumnText(k + 1)));
            if (Categorical(k)) FailTable(Tr("CsvImport", "%1 is chosen twice").arg(ColumnText(k + 1)));
            FLevelsOf[k] = static_cast<int>(FLevels.size());
            TLabels& levels = FLevels.emplace_back();
            levels.given = !c.levels.empty();
            for (const std::string& level : c.levels)
                if (levels.index.emplace(level, static_cast<std::uint32_t>(levels.names.size())).second)
                    levels.names.push_back(level);
        }
    // The per-column counts of empty fields and of values start at zero for the rows to come.
    FMissing.assign(FColumns, 0);
    FSum.assign(FColumns, 0.0);
    FCount.assign(FColumns, 0);
}

void TImporter::CheckRoles() const
{
    // Only Run checks these, from FirstRow; a preview shows any table.
    if (!FClassColumn && !FOptions.classes.empty())
        FailTable(Tr("CsvImport", "classes are given but no class column"));
    if (FClassColumn && !FOutputs.empty())
        FailTable(Tr("CsvImport", "a class column and output columns cannot be combined"));
    if (!FClassColumn && FOutputs.empty() && !FOptions.inputsOnly)
        FailTable(Tr("CsvImport", "no outputs: choose output columns or a class column"));
    if (FOptions.inputsOnly && (FClassColumn || !FOutputs.empty()))
        FailTable(Tr("CsvImport", "outputs are chosen where inputs alone are read"));
    if (FInputs.empty()) FailTable(Tr("CsvImport", "no inputs: every column is chosen otherwise"));
}

bool TImporter::IsNumber(std::string_view text) const
{
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    bool outOfRange = false;
    // A number out of float range still counts as a number here, so it does not make a row look
    // like a header.
    return ParseNumber(text, &outOfRange) || outOfRange;
}

std::optional<float> TImporter::ParseNumber(std::string_view text, bool* outOfRange) const
{
    // The comma is rewritten only under decimalComma and only when one is present: "1,5" is read
    // as "1.5", while "1.000,5" is no number.
    if (!FOptions.decimalComma || text.find(',') == std::string_view::npos) return ParseCNumber(text, outOfRange);
    // A decimal comma is read as the C notation's point; a point besides it makes no number.
    if (text.find('.') != std::string_view::npos) return std::nullopt;
    std::string point(text);
    std::replace(point.begin(), point.end(), ',', '.');
    return ParseCNumber(point, outOfRange);
}

bool TImporter::LooksLikeHeader(const std::vector<std::string>& first,
                                std::span<const std::vector<std::string>> following) const
{
    // With outputs or a class chosen, a header is any first row with a non-number where a plain
    // input or an output is expected.
    const bool chosen = FClassColumn || !FOutputs.empty();
    for (std::uint32_t k = 0; k < FColumns; ++k) {
        // With nothing chosen, a column counts as numeric when every following row has a number
        // there: "x,y" above "1,2" is a header. With no following rows, no column counts, and
        // nothing is taken for a header.
        const bool numeric =
            chosen ? (FRoles[k] == TRole::Input && !Categorical(k)) || FRoles[k] == TRole::Output
                   : !following.empty() && std::all_of(following.begin(), following.end(), [&](const auto& row) {
                         return k < row.size() && IsNumber(row[k]);
                     });
        if (numeric && !IsNumber(first[k])) return true;
    }
    return false;
}

void TImporter::FirstRow(const std::vector<std::string>& fields, std::span<const std::vector<std::string>> following)
{
    // The first row fixes the column count for every later row.
    FColumns = static_cast<std::uint32_t>(fields.size());
    const auto named = [](const TColumnItem& item) { return !item.name.empty(); };
    const bool byName = std::any_of(FOptions.inputs.begin(), FOptions.inputs.end(), named) ||
                        std::any_of(FOptions.outputs.begin(), FOptions.outputs.end(), named) ||
                        std::any_of(FOptions.skip.begin(), FOptions.skip.end(), named) ||
                        (FOptions.classColumn && named(*FOptions.classColumn));
    // Header Yes, or Auto with a column chosen by name, since names need a header.
    FHasHeader = FOptions.header == THeaderRow::Yes || (FOptions.header == THeaderRow::Auto && byName);
    if (FHasHeader) FHeader = fields;
    // Roles are resolved before LooksLikeHeader, which reads FRoles and FClassColumn.
    ChooseColumns(FHasHeader ? &FHeader : nullptr);
    if (FRolesChecked) CheckRoles();
    // The guessed header is set after ChooseColumns, so names are never resolved against a guessed
    // header.
    if (FOptions.header == THeaderRow::Auto && !FHasHeader && LooksLikeHeader(fields, following)) {
        FHasHeader = true;
        FHeader = fields;
    }
}

void TImporter::CheckGivenClasses()
{
    // Given classes fill FClasses in their order and set given, so LabelIndex refuses any other
    // label and Sort keeps that order; this runs before any row is read.
    if (FOptions.classes.empty()) return;
    if (FOptions.classes.size() < 2) FailTable(Tr("CsvImport", "at least two classes are needed"));
    if (FOptions.classes.size() > MaxClasses) FailTable(Tr("CsvImport", "more than %1 classes").arg(Number(MaxClasses)));
    for (const std::string& name : FOptions.classes) {
        if (name.empty()) FailTable(Tr("CsvImport", "a class given without a name"));
        if (name.size() > MaxNameBytes)
            FailTable(Tr("CsvImport", "a class name longer than %1 bytes").arg(Number(MaxNameBytes)));
        if (!FClasses.index.emplace(name, static_cast<std::uint32_t>(FClasses.names.size())).second)
            FailTable(Tr("CsvImport", "the class %1 is given twice").arg(Shown(name)));
        FClasses.names.push_back(name);
    }
    FClasses.given = true;
}

void TImporter::Missing(const TField& field, std::uint32_t column, bool fillable)
{
    using TKind = TMissingRule::TKind;
    const TKind kind = FOptions.missing.kind;
    // Refuse always throws. A field that cannot be filled (a class label, or a level unless the
    // rule gives a value) throws unless the rule drops rows.
    if (kind == TKind::Refuse || (!fillable && kind != TKind::Drop))
        Fail(field.line, column + 1, Tr("CsvImport", "an empty field"));
    ++FMissing[column];
    if (kind == TKind::Drop) FDropRow = true;
}

void TImporter::AppendNumber(const TField& field, std::uint32_t column)
{
    std::string_view text = field.View();
    while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
    bool filled = false;
    // Under the value rule, the rule's text is parsed in the field's place each time; other rules
    // keep a NaN place.
    if (text.empty()) {
        Missing(field, column, true);
        // Drop, mean and median: a place kept (no number read is ever NaN), filled at the end.
        if (FOptions.missing.kind != TMissingRule::TKind::Value) {
            AppendBytes(FOut, std::numeric_limits<float>::quiet_NaN());
            return;
        }
        text = FOptions.missing.value;
        filled = true;
    }
    bool outOfRange = false;
    const std::optional<float> value = ParseNumber(text, &outOfRange);
    if (!value) {
        // The reasons are tried in order: a bad fill value, a number out of range, then text in an
        // input, which gets the hint to make the column categorical.
        if (filled)
            Fail(field.line, column + 1,
                 Tr("CsvImport", "an empty field, and the value for empty fields, '%1', is not a number").arg(Shown(text)));
        if (outOfRange)
            Fail(field.line, column + 1, Tr("CsvImport", "'%1' is out of range for a 32-bit float").arg(Shown(text)));
        if (FRoles[column] == TRole::Input)
            Fail(field.line, column + 1,
                 Tr("CsvImport", "'%1' is not a number (C format: 0.5, 1e-3); a column of text can be taken as "
                                 "categorical, one input per level: --categorical %2")
                     .arg(Shown(text), FHasHeader && !FHeader[column].empty() ? Shown(FHeader[column]) : Number(column + 1)));
        Fail(field.line, column + 1, Tr("CsvImport", "'%1' is not a number (C format: 0.5, 1e-3)").arg(Shown(text)));
    }
    // Filled values stay out of the sum and count that the mean is taken from.
    if (!filled) {
        FSum[column] += *value;
        ++FCount[column];
    }
    AppendBytes(FOut, *value);
}

std::uint32_t TImporter::ClassOf(const TField& field, std::uint32_t column)
{
    // Labels are not trimmed again here: ParseRecord already dropped blanks around unquoted
    // fields.
    if (field.doubledQuotes)
        FLabel = field.Text();
    else
        FLabel.assign(field.data, field.size);
    // An empty class survives Missing only under Drop, which marks the row, so NoLabel is never
    // kept.
    if (FLabel.empty()) {
        Missing(field, column, false);
        return NoLabel;
    }
    return LabelIndex(FClasses, FLabel, field, column, Tr("CsvImport", "%1 is not one of the classes given"));
}

std::uint32_t TImporter::LevelOf(const TField& field, std::uint32_t column)
{
    FLabel = field.Text();
    if (FLabel.empty()) {
        // Under the value rule, the rule's text becomes a level like any other and must be among
        // the given levels when some are given.
        Missing(field, column, FOptions.missing.kind == TMissingRule::TKind::Value);
        if (FOptions.missing.kind != TMissingRule::TKind::Value) return NoLabel;
        FLabel = FOptions.missing.value;
    }
    return LabelIndex(FLevels[static_cast<std::size_t>(FLevelsOf[column])], FLabel, field, column,
                      Tr("CsvImport", "%1 is not one of the column's levels"));
}

std::uint32_t TImporter::LabelIndex(TLabels& labels, const std::string& label, const TField& field,
                                    std::uint32_t column, const QString& notGiven)
{
    // A known label keeps the index it got first; a new one is appended with the next index, up to
    // MaxClasses.
    if (const auto found = labels.index.find(label); found != labels.index.end()) return found->second;
    if (labels.given) Fail(field.line, column + 1, notGiven.arg(Shown(label)));
    if (label.size() > MaxNameBytes)
        Fail(field.line, column + 1, Tr("CsvImport", "a class name longer than %1 bytes").arg(Number(MaxNameBytes)));
    if (labels.names.size() == MaxClasses)
        Fail(field.line, column + 1, Tr("CsvImport", "more than %1 classes").arg(Number(MaxClasses)));
    const auto index = static_cast<std::uint32_t>(labels.names.size());
    labels.index.emplace(label, index);
    labels.names.push_back(label);
    return index;
}

void TImporter::Row()
{
    // A row cut at an extra field is refused at the line where that field starts.
    if (FExtraField)
        Fail(FExtraLine, FColumns + 1, Tr("CsvImport", "more fields than the first row's %1").arg(Number(FColumns)));
    if (FFields.size() != FColumns) {
        // The column reported is the one after the last present: a row of 2 fields under 4 columns
        // names column 3.
        const auto column = static_cast<std::uint32_t>(std::min<std::size_t>(FFields.size(), FColumns) + 1);
        Fail(FFields.back().line, column,
             Tr("CsvImport", "%1 fields where the first row has %2").arg(Number(FFields.size()), Number(FColumns)));
    }
    // The library counts a data set's values of each kind in 32 bits (the classes' outputs are
    // counted once all classes are known).
    const std::uint64_t samples = FSamples + 1;
    // With 3 inputs, a row whose number times 3 passes UINT32_MAX is refused; categorical levels
    // are counted once they are known, after the last row.
    if (samples * FInputs.size() > UINT32_MAX || samples * FOutputs.size() > UINT32_MAX)
        FailLine(FFields.front().line, TooManyValues());
    // start marks where this row's bytes begin, so that a dropped row can be cut off the spool
    // buffer.
    const std::size_t start = FOut.size();
    FDropRow = false;
    // The class index comes first, matching the order that WriteOut and FillValues read.
    if (FClassColumn) AppendBytes(FOut, ClassOf(FFields[*FClassColumn], *FClassColumn));
    for (const std::uint32_t k : FInputs) {
        if (Categorical(k))
            AppendBytes(FOut, LevelOf(FFields[k], k));
        else
            AppendNumber(FFields[k], k);
    }
    for (const std::uint32_t k : FOutputs) AppendNumber(FFields[k], k);
    if (FDropRow) {
        FOut.resize(start);
        ++FDropped;
        return;
    }
    FSamples = samples;
    // The hook sees every kept row's fields with quotes collapsed, and the row's first line.
    if (FRows) {
        std::vector<std::string> fields;
        for (const TField& field : FFields) fields.push_back(field.Text());
        FRows(fields, FFields.front().line);
    }
    // Writes to the spool once a chunk has gathered, to keep memory bounded.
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
        // Without Fill, only records that end within the window already read are taken; one cut
        // off, a blank line or one longer than the window ends the preview.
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
    // The rows after the first let FirstRow guess a header when nothing else decides it.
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
    // Given classes are checked before any byte is read, so a bad list fails at once.
    CheckGivenClasses();
    Start();
    // Makes FirstRow refuse roles that give no data set.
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
    // A blank line is refused only when a row follows it, even before the first row; blank lines
    // at the end are ignored.
    std::uint64_t blankLine = 0;  // the first of the blank lines just read, 0 for none
    std::uint64_t reported = 0;
    bool first = true;
    for (;;) {
        const TParse parsed = ParseRecord();
        if (parsed == TParse::NeedMore) {
            // The record is parsed again from FPos with more bytes.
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
                // No following rows are passed, so the header guess here rests on the chosen roles
                // alone.
                FirstRow(names, {});
                // Set after the first row, so that row may have any number of fields and every
                // later row is cut at that count.
                FMaxFields = FColumns;
                // Without a header, the first row is data.
                if (!FHasHeader) Row();
                for (std::uint32_t k = 0; FHasHeader && k < FColumns; ++k)
                    if (FHeader[k].size() > MaxNameBytes)
                        Fail(FFields[k].line, k + 1,
                             Tr("CsvImport", "a column name longer than %1 bytes").arg(Number(MaxNameBytes)));
            } else {
                Row();
            }
            // Reports every 4096 kept rows; reported stops a repeat while dropped rows leave
            // FSamples unchanged. A stop returns the count so far, and the sink gets nothing.
            if (FSamples % RowsPerReport == 0 && FSamples != reported) {
                reported = FSamples;
                if (!report()) return stopped();
            }
        }
        // The record is consumed only after it has been handled.
        FPos = FNext;
        FLine = FNextLine;
    }
    if (FSamples == 0 && FDropped > 0)
        FailTable(Tr("CsvImport", "every row has an empty field: %1 rows dropped").arg(Number(FDropped)));
    if (FSamples == 0)
        FailTable(FHasHeader ? Tr("CsvImport", "no rows after the header") : Tr("CsvImport", "no rows"));
    // A class column with one distinct class cannot train; FSamples > 0 guarantees that there is a
    // front label.
    if (FClassColumn && FClasses.names.size() < 2)
        FailTable(Tr("CsvImport", "%1, the class column, holds one class only: %2")
                      .arg(ColumnText(*FClassColumn + 1), Shown(FClasses.names.front())));
    if (FClassColumn && FSamples * FClasses.names.size() > UINT32_MAX) FailTable(TooManyValues());
    std::uint64_t numInput = 0;
    // Each categorical input adds its level count: a numeric column and one of 3 levels give 4
    // inputs.
    for (const std::uint32_t k : FInputs) numInput += Categorical(k) ? FLevels[static_cast<std::size_t>(FLevelsOf[k])].names.size() : 1;
    if (FSamples * numInput > UINT32_MAX) FailTable(TooManyValues());
    // One last report before the spool is read back; a stop here also writes nothing.
    if (!report()) return stopped();
    Flush();
    // Sorting before the names are read makes result.names and WriteOut use the same sorted
    // places.
    SortClasses();

    result.samples = static_cast<std::uint32_t>(FSamples);
    result.delimiter = FDelimiter;
    result.header = FHasHeader;
    const auto name = [&](std::uint32_t k) { return FHasHeader ? FHeader[k] : std::string(); };
    for (const std::uint32_t k : FInputs) {
        if (!Categorical(k)) {
            result.names.inputs.push_back(name(k));
            continue;
        }
        TCategoricalNames& c = result.names.categorical.emplace_back();
        c.firstInput = static_cast<std::uint32_t>(result.names.inputs.size());
        c.column = name(k);
        c.levels = FLevels[static_cast<std::size_t>(FLevelsOf[k])].names;
        // Each level becomes an input named column=level; firstInput is where that block starts.
        for (const std::string& level : c.levels) result.names.inputs.push_back(c.column + "=" + level);
    }
    if (FClassColumn) {
        result.names.classes = true;
        result.names.classColumn = name(*FClassColumn);
        result.names.outputs = FClasses.names;
    } else {
        for (const std::uint32_t k : FOutputs) result.names.outputs.push_back(name(k));
    }
    result.droppedRows = FDropped;
    if (FHasHeader) result.columns = FHeader;
    // A class or level index takes a float's place, both four bytes.
    const std::size_t rowBytes = sizeof(float) * ((FClassColumn ? 1 : 0) + FInputs.size() + FOutputs.size());
    const std::vector<float> fill = FillValues(rowBytes);
    // Columns with empty fields are reported with their fill value, or none where it stayed NaN
    // (drop or refuse).
    for (std::uint32_t k = 0; k < FColumns; ++k)
        if (FMissing[k] > 0)
            result.missing.push_back({k + 1, name(k), FMissing[k],
                                      std::isnan(fill[k]) ? std::optional<float>() : std::optional<float>(fill[k])});
    WriteOut(samples, static_cast<std::uint32_t>(result.names.inputs.size()),
             static_cast<std::uint32_t>(result.names.outputs.size()), fill);
    return result;
}

void TImporter::SortClasses()
{
    FClasses.Sort();
    for (TLabels& levels : FLevels) levels.Sort();
}

template <typename F>
void TImporter::ReadSpool(std::size_t rowBytes, F&& each)
{
    FSpool.Rewind();
    // The buffer holds whole rows, about one chunk: 87381 rows of 12 bytes. A row split between
    // reads is moved to the front.
    std::vector<char> in(std::max<std::size_t>(1, Chunk / rowBytes) * rowBytes);
    std::size_t have = 0;
    for (std::uint64_t rows = 0; rows < FSamples;) {
        const std::size_t got = FSpool.Read(in.data() + have, in.size() - have);
        // The spool must give back every counted row; ending early throws.
        if (got == 0) throw Exception(Tr("CsvImport", "the spool ended early"));
        have += got;
        std::size_t at = 0;
        for (; have - at >= rowBytes && rows < FSamples; at += rowBytes, ++rows) each(in.data() + at);
        std::memmove(in.data(), in.data() + at, have - at);
        have -= at;
    }
}

std::vector<float> TImporter::FillValues(std::size_t rowBytes)
{
    using TKind = TMissingRule::TKind;
    std::vector<float> fill(FColumns, std::numeric_limits<float>::quiet_NaN());
    const TKind kind = FOptions.missing.kind;
    // Drop and refuse keep every fill at NaN.
    if (kind != TKind::Mean && kind != TKind::Median && kind != TKind::Value) return fill;
    // The numeric columns with empty fields, by their place in a spooled row.
    std::vector<std::pair<std::size_t, std::uint32_t>> places;
    // Slots count from after the class index, and categorical columns keep their slot but are left
    // out.
    std::size_t slot = FClassColumn ? 1 : 0;
    for (const auto* list : {&FInputs, &FOutputs})
        for (const std::uint32_t k : *list) {
            if (FMissing[k] > 0 && !Categorical(k)) places.emplace_back(slot, k);
            ++slot;
        }
    for (const auto& [at, k] : places) {
        // Under mean or median, a column whose every field was empty has nothing to fill from.
        if (FCount[k] == 0 && kind != TKind::Value) FailTable(Tr("CsvImport", "%1 has no values to fill its empty fields from").arg(ColumnText(k + 1)));
        if (kind == TKind::Mean) fill[k] = static_cast<float>(FSum[k] / static_cast<double>(FCount[k]));
        // Under the value rule, the spool already holds the value, so this entry only reports it.
        if (kind == TKind::Value) fill[k] = *ParseNumber(FOptions.missing.value, nullptr);
    }
    if (kind != TKind::Median || places.empty()) return fill;
    // The medians need the columns' values: one more pass over the spool.
    std::vector<std::vector<float>> values(places.size());
    // A second pass over the spool collects each such column's values, leaving out the NaN places.
    ReadSpool(rowBytes, [&](const char* row) {
        for (std::size_t i = 0; i < places.size(); ++i) {
            float v = 0.0f;
            std::memcpy(&v, row + places[i].first * sizeof(float), sizeof v);
            if (!std::isnan(v)) values[i].push_back(v);
        }
    });
    for (std::size_t i = 0; i < places.size(); ++i) {
        std::vector<float>& v = values[i];
        // nth_element puts the upper middle at half; for an even count, the lower middle is the
        // largest value before it. 4, 1, 3, 2 gives 3 and 2, median 2.5.
        const std::size_t half = v.size() / 2;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(half), v.end());
        const float upper = v[half];
        fill[places[i].second] =
            v.size() % 2 == 1 ? upper
                              : static_cast<float>((static_cast<double>(*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(half))) + upper) / 2);
    }
    return fill;
}

void TImporter::WriteOut(TSampleSink& samples, std::uint32_t numInput, std::uint32_t numOutput,
                         const std::vector<float>& fill)
{
    // Each row in the spool: its class's index, then its inputs (a level's index for a categorical
    // column), then its outputs; an empty field's place NaN, filled here.
    const std::size_t rowBytes = sizeof(float) * ((FClassColumn ? 1 : 0) + FInputs.size() + FOutputs.size());
    samples.Begin(FSamples, numInput, numOutput);
    std::vector<float> inputs(numInput), outputs(numOutput);
    ReadSpool(rowBytes, [&](const char* row) {
        // A class index becomes a one-hot row at its sorted place.
        if (FClassColumn) {
            std::uint32_t index = 0;
            std::memcpy(&index, row, sizeof index);
            row += sizeof index;
            std::fill(outputs.begin(), outputs.end(), 0.0f);
            outputs[FClasses.placeOf[index]] = 1.0f;
        }
        std::size_t in = 0;
        for (const std::uint32_t k : FInputs) {
            if (Categorical(k)) {
                const TLabels& levels = FLevels[static_cast<std::size_t>(FLevelsOf[k])];
                std::uint32_t index = 0;
                std::memcpy(&index, row, sizeof index);
                // The level's block of inputs is cleared, then its sorted place set to 1.
                std::fill_n(inputs.begin() + static_cast<std::ptrdiff_t>(in), levels.names.size(), 0.0f);
                inputs[in + levels.placeOf[index]] = 1.0f;
                in += levels.names.size();
            } else {
                std::memcpy(&inputs[in], row, sizeof(float));
                // An empty field's NaN place takes its column's fill value.
                if (std::isnan(inputs[in])) inputs[in] = fill[k];
                ++in;
            }
            row += sizeof(float);
        }
        for (std::size_t o = 0; o < FOutputs.size(); ++o, row += sizeof(float)) {
            std::memcpy(&outputs[o], row, sizeof(float));
            if (std::isnan(outputs[o])) outputs[o] = fill[FOutputs[o]];
        }
        samples.Sample(inputs, outputs);
    });
    samples.End();
}

} // namespace

TColumns ParseColumns(std::string_view list)
{
    // Comma-separated items: digits are a column, "a-b" a range, "-b" from 1, "a-" to the last
    // column (last 0). Anything else is a name: "x-1" and "-" are names.
    TColumns columns;
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view item = list.substr(start, comma - start);
        // Two commas in a row, or a comma at either end, give an empty item.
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
            // A range such as "5-2" is refused, while an open end cannot run backwards.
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
    // A fresh importer for each call, since its reading state is not reset.
    return TImporter(table, tableName, options).Sniff();
}

TImportResult ImportTable(const TByteSource& table, const std::string& tableName, const TImportOptions& options,
                          TSampleSink& samples, const TJobControl& control, const TRowHook& rows)
{
    return TImporter(table, tableName, options, control, rows).Run(samples);
}

#pragma once
// TFannText: a cursor over one of the library's files (a saved network or training data), read
// as a stream in chunks: only a window of the text is held at a time. It reads the fields the way
// the library's own reader expects them, but checked: numbers without the locale, every count
// within 32 bits, every value a float. Each refusal is the general exception naming the file, the
// line and the field: "<what>: <file>: 12行目: layer_sizes: 数が大きすぎます".

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TFannText {
public:
    // Takes the bytes that the cursor has passed, in order, each byte once; what it raises
    // stops the reading.
    using TSink = std::function<void(std::string_view)>;

    // Opens the file FileName. What names the kind of file in messages, already translated
    // ("ネットワークファイルを読み込めません"). A FIFO or device is read like cat would
    // (waiting for its writer). With a sink, every byte read is handed on once passed.
    TFannText(const QString& FileName, std::string What, TSink sink = {});
    ~TFannText();
    TFannText(const TFannText&) = delete;
    TFannText& operator=(const TFannText&) = delete;

    // Whether the file's size is known (a regular file): then Remaining bounds what can follow.
    bool SizeKnown() const { return FSizeKnown; }
    // Bytes of the file not yet passed, by its size when opened (never below 0).
    std::uint64_t Remaining() const;
    bool AtEnd() { return !Ensure(1); }

    // True when the text goes on with literal here (the cursor moves past it).
    bool StartsWith(std::string_view literal);
    // The literal, where each space stands for any run of white space, as in the library's
    // scanf formats; then white space is skipped.
    void Expect(std::string_view literal, std::string_view field);
    // A decimal count of 32 bits, after optional white space.
    std::uint32_t Unsigned(std::string_view field);
    // A finite float, after optional white space.
    float Float(std::string_view field);
    // A float, after optional white space: finite, or one that the C library writes and reads
    // back as not finite ("nan", "-nan", "inf", "-inf").
    float AnyFloat(std::string_view field);
    void SkipSpace();
    // Nothing but white space may follow the last record; the sink then has every byte.
    void ExpectEnd();

    // what, the reason, comes translated; the field's name is never translated.
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;
    // Refuses the value read last, on its own line.
    [[noreturn]] void FailValue(std::string_view field, std::string_view what) const;
    // Whole-file refusals carry no line.
    [[noreturn]] void FailFile(std::string_view what) const;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    // At least n bytes from the cursor on in the window, unless the file ends first; false when
    // it does.
    bool Ensure(std::size_t n);
    // A whole token from the cursor on in the window: up to a white space, or the file's end.
    void EnsureToken();
    // Reads the next chunk, first handing on and dropping what lies before the cursor.
    bool ReadMore();
    // A float as the C library reads it; tooLarge is the refusal of one past the float range,
    // translated only when it is raised (in the context TFannText).
    float ReadFloat(std::string_view field, const char* tooLarge);
    // pos counts from the file's start.
    [[noreturn]] void FailAt(std::uint64_t pos, std::string_view field, std::string_view what) const;

    std::string FName;
    std::string FWhat;
    TSink FSink;
    std::unique_ptr<std::FILE, FileCloser> FFile;
    bool FSizeKnown = false;
    std::uint64_t FSize = 0;
    bool FEof = false;
    std::vector<char> FBuf;
    std::size_t FEnd = 0;    // bytes of the window in FBuf
    std::size_t FPos = 0;    // the cursor, in the window
    std::size_t FSafe = 0;   // one past the window's last white space: tokens before it are whole
    std::uint64_t FValue = 0;  // where the value read last starts, from the file's start
    std::uint64_t FValueLine = 0;  // line ends before it, once it lies before the window
    std::uint64_t FDropped = 0;  // bytes before the window
    std::uint64_t FLinesDropped = 0;  // line ends among them
    char FLastDropped = 0;
};

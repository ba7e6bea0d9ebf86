#pragma once
// TFannText: a cursor over the whole text of one of the library's files (a saved network or
// training data), read once with a size bound. It reads the fields the way the library's own
// reader expects them, but checked: numbers without the locale, every count within 32 bits,
// every value a float. Each refusal is the general exception naming the file, the line and the
// field: "<what>: <file>: 12行目: layer_sizes: 数が大きすぎます".

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class TFannText {
public:
    // Files are read whole into memory; nothing the program writes comes near this.
    static constexpr std::size_t MaxFileSize = 64u << 20;

    // Reads the file FileName in full. What names the kind of file in messages
    // ("ネットワークファイルを読み込めません"). A FIFO or device is read like cat would
    // (waiting for its writer), up to the bound.
    TFannText(const QString& FileName, std::string What);

    // The whole text, handed over once the checks are done.
    std::string TakeBytes() { return std::move(FBytes); }
    std::size_t Remaining() const { return FBytes.size() - FPos; }
    bool AtEnd() const { return FPos == FBytes.size(); }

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
    // Nothing but white space may follow the last record.
    void ExpectEnd();

    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;
    // Refuses the value read last, on its own line.
    [[noreturn]] void FailValue(std::string_view field, std::string_view what) const;
    // Whole-file refusals carry no line.
    [[noreturn]] void FailFile(std::string_view what) const;

private:
    // A float as the C library reads it; tooLarge is the refusal of one past the float range.
    float ReadFloat(std::string_view field, std::string_view tooLarge);
    [[noreturn]] void FailAt(std::size_t pos, std::string_view field, std::string_view what) const;

    std::string FName;
    std::string FWhat;
    std::string FBytes;
    std::size_t FPos = 0;
    std::size_t FValue = 0;  // where the value read last starts
};

/*
 * Builds CLI11 validators whose refusals are translated through Tr. Each validator's function
 * returns an empty string to accept a value and a message to refuse it. The range validators are
 * named RangeValidator, so the help shows their description together with the option's own.
 * FileName, ExistingFileName and NotStandardOutput build their validator once, in a function-local
 * static, and hand out references to it. AtLeast, FloatBetween and EndsIn build a new validator on
 * each call from their arguments.
 */
#include "Validators.h"

#include "DisplayTexts.h"
#include "FileNames.h"
#include "NumberTexts.h"

#include <QFileInfo>

#include <cctype>
#include <charconv>

CLI::Validator AtLeast(long long least, long long most)
{
    // Formatted once, outside the lambda, because both the description and the too-small message
    // show it.
    const QString shown = QString::number(least);
    return CLI::Validator(
        [least, most, shown](std::string& value) -> std::string {
            long long number = least - 1;
            // from_chars takes an optional leading minus but no plus sign and no spaces, so '+5'
            // or ' 5' is refused as not a whole number.
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            const QString text = QString::fromStdString(value);
            // Too large is judged first. A value beyond long long, e.g. 99999999999999999999, is
            // therefore reported as too large rather than as malformed. A value that parsed whole
            // but exceeds most, e.g. 3000000000 against the int default, gets the same message.
            if (error == std::errc::result_out_of_range || (error == std::errc() && end == value.data() + value.size() && number > most))
                return Tr("Validators", "'%1' is too large: at most %2").arg(text, QString::number(most)).toStdString();
            // Text left after the digits, as in '12abc', is refused here even though from_chars
            // read 12.
            if (error != std::errc() || end != value.data() + value.size())
                return Tr("Validators", "'%1' is not a whole number").arg(text).toStdString();
            if (number < least) return Tr("Validators", "must be %1 or more").arg(shown).toStdString();
            return {};
        },
        Tr("Validators", "a whole number, %1 or more").arg(shown).toStdString(), RangeValidator);
}

CLI::Validator FloatBetween(double least, double most)
{
    // A bound at or beyond float's largest finite value counts as no bound in the help text.
    const double largest = std::numeric_limits<float>::max();
    const QString low = QString::fromStdString(CNumber(static_cast<float>(least)));
    const QString high = QString::fromStdString(CNumber(static_cast<float>(most)));
    // The wording names only the bounded sides: FloatBetween(0, 1) gives 'from 0 to 1', a least of
    // -largest gives 'x or less', a most of largest gives 'x or more', and both open gives an
    // empty range.
    const QString range = least <= -largest ? (most >= largest ? QString() : Tr("Validators", "%1 or less").arg(high))
                          : most >= largest ? Tr("Validators", "%1 or more").arg(low)
                                            : Tr("Validators", "from %1 to %2").arg(low, high);
    // An empty range leaves the bare description 'a number'.
    const std::string description = range.isEmpty() ? TrS("Validators", "a number")
                                                    : Tr("Validators", "a number, %1").arg(range).toStdString();
    return CLI::Validator(
        [least, most, range](std::string& value) -> std::string {
            bool outOfRange = false;
            // ParseCNumber reports overflow through outOfRange, apart from a malformed value, so
            // the two get different messages.
            const std::optional<float> number = ParseCNumber(value, &outOfRange);
            const QString text = QString::fromStdString(value);
            if (outOfRange) return Tr("Validators", "'%1' is out of range for a 32-bit float").arg(text).toStdString();
            if (!number) return Tr("Validators", "'%1' is not a number (C format: 0.5, 1e-3)").arg(text).toStdString();
            // Both ends are inclusive: with FloatBetween(0, 1), 0 and 1 pass, while 1.5 fails with
            // 'must be from 0 to 1'.
            if (*number < least || *number > most)
                return Tr("Validators", "must be %1").arg(range).toStdString();
            return {};
        },
        description, RangeValidator);
}

const CLI::Validator& FileName()
{
    // Built on the first call and shared by every option that checks with it; the empty string is
    // the description and FILE is the validator's name.
    static const CLI::Validator validator(
        [](std::string& value) -> std::string {
            return value.empty() ? TrS("Validators", "a file name cannot be empty") : std::string();
        },
        "",
        "FILE");
    return validator;
}

const CLI::Validator& ExistingFileName()
{
    // CLI11's own check words its refusal in English only.
    static const CLI::Validator validator(
        [](std::string& value) -> std::string {
            if (value.empty()) return TrS("Validators", "a file name cannot be empty");
            // The name is turned into the file system's spelling by FileArgument before QFileInfo
            // looks it up, while messages show it through DisplayName.
            const QFileInfo file(FileArgument(value));
            const QString shown = QString::fromStdString(DisplayName(value));
            // A missing file and a folder get different messages; anything else that exists
            // passes, devices and FIFOs included.
            if (!file.exists()) return Tr("Validators", "there is no file %1").arg(shown).toStdString();
            if (file.isDir()) return Tr("Validators", "%1 is a folder, not a file").arg(shown).toStdString();
            return {};
        },
        "",
        "FILE");
    return validator;
}

CLI::Validator EndsIn(const std::string& suffix)
{
    return CLI::Validator(
        [suffix](std::string& value) -> std::string {
            // Only the value is lowered, so suffix must be written in lower case to match:
            // EndsIn(".png") accepts "A.PNG".
            const auto lower = [](std::string text) {
                for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return text;
            };
            // The name must be longer than the suffix, so '.png' alone is refused; '-' passes as a
            // standard stream.
            if (value == "-" || (value.size() > suffix.size() && lower(value).ends_with(suffix))) return {};
            return Tr("Validators", "the file name must end in %1").arg(QString::fromStdString(suffix)).toStdString();
        },
        Tr("Validators", "FILE%1").arg(QString::fromStdString(suffix)).toStdString());
}

const CLI::Validator& NotStandardOutput()
{
    static const CLI::Validator validator(
        [](std::string& value) -> std::string {
            return value == "-" ? TrS("Validators", "cannot be - (standard output), which carries the results here")
                                : std::string();
        },
        "");
    return validator;
}

#pragma once
// Sets the program-wide decimal separator for one test and puts the old one back.

#include "NumberTexts.h"

class DecimalSeparator {
public:
    explicit DecimalSeparator(char16_t c) : FOld(FormatSettings) { FormatSettings.DecimalSeparator = QChar(c); }
    ~DecimalSeparator() { FormatSettings = FOld; }
    DecimalSeparator(const DecimalSeparator&) = delete;
    DecimalSeparator& operator=(const DecimalSeparator&) = delete;

private:
    TFormatSettings FOld;
};

#pragma once
// Runs a scope under the "C" numeric locale on this thread only. The network library reads
// and writes its files with the C runtime, which follows the locale: without this a network
// saved where the decimal separator is "," would not read back elsewhere.

#ifdef _WIN32
#include <clocale>
#include <locale.h>
#include <string>
#else
#include <clocale>
#include <locale.h>
#endif

class CNumericLocale {
public:
    CNumericLocale()
    {
#ifdef _WIN32
        FPreviousMode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) FPrevious = current;
        std::setlocale(LC_NUMERIC, "C");
#else
        if (locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)))) {
            FLocale = newlocale(LC_NUMERIC_MASK, "C", base);
            if (FLocale)
                FPrevious = uselocale(FLocale);
            else
                freelocale(base);
        }
#endif
    }
    ~CNumericLocale()
    {
#ifdef _WIN32
        std::setlocale(LC_NUMERIC, FPrevious.c_str());
        _configthreadlocale(FPreviousMode);
#else
        if (FLocale) {
            uselocale(FPrevious);
            freelocale(FLocale);
        }
#endif
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
#ifdef _WIN32
    int FPreviousMode = 0;
    std::string FPrevious = "C";
#else
    locale_t FLocale = nullptr;
    locale_t FPrevious = nullptr;
#endif
};

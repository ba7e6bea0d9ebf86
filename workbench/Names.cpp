#include "Names.h"

#include <cctype>
#include <span>

namespace {

std::string Shortened(std::span<const char* const> names, std::size_t code, std::size_t prefix)
{
    if (code >= names.size()) return "?";
    std::string name = std::string(names[code]).substr(prefix);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

std::string ShortName(TFann_train_enum algorithm)
{
    return Shortened(TrainingAlgorithmNames(), static_cast<std::size_t>(algorithm), sizeof "FANN_TRAIN_" - 1);
}

std::string ShortName(TFann_activationfunc_enum function)
{
    return Shortened(ActivationFunctionNames(), static_cast<std::size_t>(function), sizeof "FANN_" - 1);
}

std::string ShortName(TFann_errorfunc_enum function)
{
    return Shortened(ErrorFunctionNames(), static_cast<std::size_t>(function), sizeof "FANN_ERRORFUNC_" - 1);
}

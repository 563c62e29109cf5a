// zelmon strings NUMBER [ARG...]: a resource string of the current language
// with its placeholders filled, for checking the catalogs.
#include "Command.h"
#include "CommandSupport.h"

#include "platform/modStringRes.h"

#include <iostream>

namespace zelmon {
namespace {

constexpr int kPlaceholders = 10;  // %0% .. %9%

struct StringsOptions {
    int32_t number = 0;
    std::vector<std::string> arguments;
};

int Strings(const StringsOptions& options)
{
    std::cout << zel::FormatResString(options.number, options.arguments) << "\n";
    return 0;
}

} // namespace

void AddStringsCommand(CLI::App& zelmon)
{
    const auto [strings, options] =
        AddCommand(zelmon, "strings", "print resource string NUMBER with %0%..%9% filled by the ARGs", Strings);
    const ArgumentFormat<int32_t> number{ParseWholeNumber<int32_t>, "a string number (e.g. 30088)"};
    AddParsedOption(strings, "NUMBER", options.number, number, "the string's number")->required()->type_name("INT");
    strings.add_option("ARG", options.arguments, "the texts for %0%, %1% ... in turn")->expected(0, kPlaceholders);
}

} // namespace zelmon

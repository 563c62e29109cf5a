#include "HistoryTestSupport.h"

#include "platform/Regional.h"
#include "platform/modStringRes.h"

#include <cstdlib>

namespace zeltest {

namespace {
constexpr const char* kUnset = "\x01";
}

RegionalScope::RegionalScope(const std::string& shortDate, const std::string& longTime)
{
    const std::vector<std::pair<std::string, std::string>> values = {
        {"ZELMON_DECIMAL", "."}, {"ZELMON_SHORT_DATE", shortDate}, {"ZELMON_LONG_TIME", longTime}};
    for (const auto& [name, value] : values) {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? old : kUnset);
        setenv(name.c_str(), value.c_str(), 1);
    }
    zel::Regional::Reload();
}

RegionalScope::~RegionalScope()
{
    for (const auto& [name, value] : m_saved) {
        if (value == kUnset)
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
    zel::Regional::Reload();
}

void HistoryTest::SetUp()
{
    zel::SetResourceLanguage(1033);
    // Comparisons with resource texts prove nothing if the catalog is missing.
    ASSERT_EQ(zel::GetResString(30142).rfind("Error", 0), std::string::npos) << zel::GetResString(30142);
}

std::string LogBlock(int id, const std::string& name, const std::string& file, int tolerance,
                     const std::string& timestamp, const std::string& status)
{
    return Crlf("\tBLOCK Log\n\t\tID=" + std::to_string(id) + "\n\t\tNAME=" + name + "\n\t\tSTATUS=" + status +
                "\n\t\tFILE=" + file + "\n\t\tTOLERANCE=" + std::to_string(tolerance) +
                "\n\t\tTIMESTAMP=" + timestamp + "\n\tEND\n");
}

std::string HistoryFile(const std::vector<std::string>& logBlocks)
{
    std::string text = "BLOCK History\r\n";
    for (const auto& block : logBlocks)
        text += block;
    return text + "END\r\n";
}

std::string Crlf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::filesystem::path Touch(const std::filesystem::path& file, const std::string& content)
{
    WriteBytes(file, content);
    return file;
}

} // namespace zeltest

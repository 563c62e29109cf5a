/*
 * Implements the shared history fixtures: RegionalScope fixes the decimal, date and time patterns
 * through a scoped environment, SetUp points the user data home at a private folder and loads
 * English strings, and the builders assemble History.log text from Log blocks with CR LF line
 * ends.
 */
#include "HistoryTestSupport.h"

#include "history/HistorySpool.h"
#include "platform/modStringRes.h"

namespace zeltest {

RegionalScope::RegionalScope(const std::string& shortDate, const std::string& longTime)
{
    m_environment.Set("ZELMON_DECIMAL", ".").Set("ZELMON_SHORT_DATE", shortDate).Set("ZELMON_LONG_TIME", longTime);
}

void HistoryTest::SetUp()
{
    // Set first, so the spool and settings store resolve inside this test's userData folder.
    dataHome.Set("XDG_DATA_HOME", userData.Path().string());
    zel::SetResourceLanguage(1033);
    // Comparisons with resource texts prove nothing if the catalog is missing.
    ASSERT_EQ(zel::GetResString(30142).rfind("Error", 0), std::string::npos) << zel::GetResString(30142);
}

std::filesystem::path HistoryTest::SpoolOf(const std::string& directory) const
{
    return zel::detail::HistorySpool(directory).Directory();
}

std::string LogBlock(int id, const std::string& name, const std::string& file, int tolerance,
                     const std::string& timestamp, const std::string& status)
{
    // The whole block goes through Crlf, so "\tEND\n" ends up as "\tEND\r\n".
    return Crlf("\tBLOCK Log\n\t\tID=" + std::to_string(id) + "\n\t\tNAME=" + name + "\n\t\tSTATUS=" + status +
                "\n\t\tFILE=" + file + "\n\t\tTOLERANCE=" + std::to_string(tolerance) +
                "\n\t\tTIMESTAMP=" + timestamp + "\n\tEND\n");
}

std::string HistoryFile(const std::vector<std::string>& logBlocks)
{
    // Already CR LF, so this text is not passed through Crlf.
    std::string text = "BLOCK History\r\n";
    for (const auto& block : logBlocks)
        text += block;
    return text + "END\r\n";
}

std::string Crlf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // "a\nb" becomes "a\r\nb", but an existing "\r\n" would become "\r\r\n", so input should
        // use bare "\n".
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

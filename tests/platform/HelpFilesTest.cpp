// The operator's manuals the build puts beside the catalogs, read back with
// fp-utils' chmls: every help context of contexts.txt opens its own page.
#include "platform/ResourceCatalog.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace {

// For example, a ZEL_BIN_DIR of build/bin gives build/share/zelmonitor.
const std::filesystem::path kShare = std::filesystem::path(ZEL_BIN_DIR).parent_path() / "share" / "zelmonitor";

// Standard output of a command line (paths of the build tree only).
std::string Output(const std::string& command)
{
    std::string out;
    // If popen fails the result is empty; otherwise output is read in 4096-byte chunks until fread
    // returns 0.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Reads four bytes as little-endian. The loop runs from the last byte down, so bytes 01 02 00 00
// give 0x201, that is 513. data.at throws when the four bytes run past the end.
uint32_t Little32(const std::string& data, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(data.at(at + static_cast<size_t>(i)));
    return value;
}

// The help file's context map: context -> page.
std::map<int32_t, std::string> ContextMap(const std::filesystem::path& chm, const zeltest::TempDir& temp)
{
    const auto ivb = temp / "ivb";
    const auto strings = temp / "strings";
    // Extracts the two internal files of the help file into the temporary folder.
    Output("chmls extract '" + chm.string() + "' '/#IVB' '" + ivb.string() + "'");
    Output("chmls extract '" + chm.string() + "' '/#STRINGS' '" + strings.string() + "'");
    const std::string map = zeltest::ReadBytes(ivb);
    const std::string text = zeltest::ReadBytes(strings);
    std::map<int32_t, std::string> pages;
    // Entries start after the first four bytes and take eight bytes each: a context number, then
    // an offset into the strings, where the page name runs up to its NUL. A trailing part shorter
    // than eight bytes is ignored.
    for (size_t at = 4; at + 8 <= map.size(); at += 8)
        pages[static_cast<int32_t>(Little32(map, at))] = text.c_str() + Little32(map, at + 4);
    return pages;
}

TEST(HelpFiles, EveryContextOpensItsPageInEveryManual)
{
    const std::string contextList = zeltest::ReadBytes(std::filesystem::path(ZEL_SOURCE_DIR) / "resources" / "help" /
                                                       "contexts.txt");
    const zel::ResourceCatalog contexts = zel::ResourceCatalog::Parse(contextList);
    std::map<int32_t, std::string> expected;
    // Only these five contexts are checked, and each must have a page in contexts.txt.
    for (const int32_t context : {31010, 31012, 31013, 31014, 31015}) {
        const std::string* page = contexts.Find(context);
        ASSERT_NE(page, nullptr) << context;
        expected[context] = *page;
    }

    for (const char* manual : {"ENURV", "DEURV", "DEARV", "DESRV"}) {
        SCOPED_TRACE(manual);
        const auto chm = kShare / (std::string(manual) + ".chm");
        ASSERT_TRUE(std::filesystem::is_regular_file(chm));
        // Page names are then matched as whole lines with a leading slash, so a name that is only
        // part of a longer one does not count.
        const std::string listing = Output("chmls -n list '" + chm.string() + "'");
        const zeltest::TempDir temp;
        // The map must equal the expected one exactly, so the help file maps no contexts beyond
        // these five.
        EXPECT_EQ(ContextMap(chm, temp), expected);
        for (const auto& [context, page] : expected) {
            EXPECT_NE(listing.find("\n/" + page + "\n"), std::string::npos) << page << " is not in the help file";
            // Each page must also lie as a loose file in share/zelmonitor/<manual>/.
            EXPECT_TRUE(std::filesystem::is_regular_file(kShare / manual / page)) << page << " is not beside it";
        }
        EXPECT_NE(listing.find("\n/index.html\n"), std::string::npos);
        // The contexts.txt copied beside each manual must match the source byte for byte.
        EXPECT_EQ(zeltest::ReadBytes(kShare / manual / "contexts.txt"), contextList);
    }
}

} // namespace

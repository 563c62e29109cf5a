// The AQDEF file of a history folder read back by a small reader of the
// format: the part and its characteristics with their limits, one value
// line per run oldest first with its date and time, a value not measured in
// a run marked as such, and runs of another show left out.
#include "ReportTestSupport.h"

#include "history/ZELHistory.h"
#include "platform/FileSystem.h"
#include "platform/Regional.h"
#include "report/AqdefExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace zeltest {
namespace {

struct AqdefValue {
    std::string value;
    int attribute = -1;
    std::string time;
};

// Keys ("K2110/2") with their values, and the value lines split into
// characteristics (SI) and their fields (DC4).
struct AqdefFile {
    std::map<std::string, std::string> keys;
    std::vector<std::vector<AqdefValue>> lines;
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

AqdefFile ReadAqdef(const std::string& text)
{
    AqdefFile file;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        if (line.size() > 1 && line[0] == 'K' && std::isdigit(static_cast<unsigned char>(line[1]))) {
            const size_t blank = line.find(' ');
            file.keys[line.substr(0, blank)] = line.substr(blank + 1);
            continue;
        }
        std::vector<AqdefValue> values;
        for (const std::string& characteristic : Split(line, '\x0f')) {
            const auto fields = Split(characteristic, '\x14');
            EXPECT_EQ(fields.size(), 3u) << characteristic;
            if (fields.size() == 3)
                values.push_back({fields[0], std::stoi(fields[1]), fields[2]});
        }
        file.lines.push_back(values);
    }
    return file;
}

class AqdefExportTest : public ReportTest {
protected:
    // A run of `name`: the slide "Front face" with BORE (row 3 deviation,
    // bounds -0.02/+0.05) and HOLE 1 (row 9, the zone up to 0.2, and the
    // actual value of row 3 without bounds).
    void WriteRun(int id, const std::string& name, std::optional<double> bore, double zone, double time)
    {
        zel::SlideShow show;
        show.Initialize();
        show.SetName(name);
        zel::Slide& slide = show.Slides().Add();
        slide.SetName("Front face");
        zel::Icon& icon = slide.Icons().Add();
        icon.SetFeatureName("BORE");
        zel::Value& deviation = icon.Values().Add();
        deviation.SetRow(3);
        deviation.SetColumn(4);
        if (bore) {
            deviation.SetCurrentValue(zel::Variant(*bore));
            deviation.SetTolerance(1);
        }
        deviation.SetGotTols(true);
        deviation.SetMinusTol(-0.02);
        deviation.SetPlusTol(0.05);
        zel::Icon& hole = slide.Icons().Add();
        hole.SetFeatureName("HOLE 1");
        zel::Value& position = hole.Values().Add();
        position.SetRow(9);
        position.SetColumn(4);
        position.SetCurrentValue(zel::Variant(zone));
        position.SetTolerance(1);
        position.SetGotTols(true);
        position.SetPlusTol(0.2);
        zel::Value& actual = hole.Values().Add();
        actual.SetRow(3);
        actual.SetColumn(0);
        actual.SetDecimalPlaces(4);
        actual.SetCurrentValue(zel::Variant(18.0 + zone));
        const std::string file = (folder / ("Hst" + std::to_string(id) + ".Log")).string();
        ASSERT_TRUE(show.SaveToBinary(file, diagnostics));
        std::string logName = name;  // History.log holds one line per key
        std::replace_if(logName.begin(), logName.end(), [](char c) { return c == '\r' || c == '\n'; }, '_');
        log += "\tBLOCK Log\r\n\t\tID=" + std::to_string(id) + "\r\n\t\tNAME=" + logName + "\r\n\t\tSTATUS=OK\r\n\t\tFILE=" +
               file + "\r\n\t\tTOLERANCE=1\r\n\t\tTIMESTAMP=" + zel::Regional::Current().FormatGeneralDate(time) +
               "\r\n\tEND\r\n";
    }

    zel::AqdefExportResult Export(int32_t last)
    {
        zel::fs::WriteFileAtomically((folder / "History.log").string(), "BLOCK History\r\n" + log + "END\r\n");
        IgnoredHistoryErrors sink;
        zel::ZELHistory history;
        int16_t maximum = 0;
        EXPECT_TRUE(history.Initialize(sink, folder.string(), "", maximum, diagnostics));
        return zel::ExportHistoryAqdef(history, last, {}, diagnostics);
    }

    static constexpr double kMay17 = 45429;  // 2024-05-17
    const std::filesystem::path folder = Path("history");
    std::string log;  // Log blocks, newest first
};

TEST_F(AqdefExportTest, ReadsBackPartCharacteristicsAndOneLinePerRun)
{
    std::filesystem::create_directories(folder);
    // Newest first, as History.log lists them.
    WriteRun(4, "FL-200", 0.012, 0.08, kMay17 + (14 * 3600 + 3 * 60 + 24) / 86400.0);
    WriteRun(3, "Other", 0.5, 0.5, kMay17 + 0.5);
    WriteRun(2, "FL-200", std::nullopt, 0.17, kMay17 + 9 / 24.0);
    WriteRun(1, "FL-200", -0.004, 0.11, kMay17 - 1 + (23 * 3600 + 59 * 60 + 59) / 86400.0);

    const zel::AqdefExportResult result = Export(25);
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(result.characteristics, 3);
    EXPECT_TRUE(result.skipped.empty());
    const AqdefFile file = ReadAqdef(result.text);

    const std::map<std::string, std::string> keys = {
        {"K0100", "3"},
        {"K1001", "FL-200"},
        {"K2001/1", "1"}, {"K2002/1", "BORE (3,4) Front face"}, {"K2022/1", "3"}, {"K2101/1", "0"},
        {"K2110/1", "-0.02"}, {"K2111/1", "0.05"},
        // the one-sided zone: an upper limit and the natural lower boundary
        {"K2001/2", "2"}, {"K2002/2", "HOLE 1 (9,4) Front face"}, {"K2022/2", "3"}, {"K2101/2", "0"},
        {"K2111/2", "0.2"}, {"K2120/2", "1"},
        // an actual value: no nominal, no limits
        {"K2001/3", "3"}, {"K2002/3", "HOLE 1 (3,0) Front face"}, {"K2022/3", "4"},
    };
    EXPECT_EQ(file.keys, keys);

    const std::vector<std::vector<AqdefValue>> expected = {
        {{"-0.004", 0, "16.05.2024/23:59:59"}, {"0.11", 0, "16.05.2024/23:59:59"}, {"18.11", 0, "16.05.2024/23:59:59"}},
        {{"", zel::kAqdefNotMeasured, "17.05.2024/09:00:00"}, {"0.17", 0, "17.05.2024/09:00:00"},
         {"18.17", 0, "17.05.2024/09:00:00"}},
        {{"0.012", 0, "17.05.2024/14:03:24"}, {"0.08", 0, "17.05.2024/14:03:24"}, {"18.08", 0, "17.05.2024/14:03:24"}},
    };
    ASSERT_EQ(file.lines.size(), expected.size());
    for (size_t line = 0; line < expected.size(); ++line) {
        SCOPED_TRACE(line);
        ASSERT_EQ(file.lines[line].size(), expected[line].size());
        for (size_t i = 0; i < expected[line].size(); ++i) {
            EXPECT_EQ(file.lines[line][i].value, expected[line][i].value);
            EXPECT_EQ(file.lines[line][i].attribute, expected[line][i].attribute);
            EXPECT_EQ(file.lines[line][i].time, expected[line][i].time);
        }
    }

    // --last counts the show's runs: the newest two.
    EXPECT_EQ(ReadAqdef(Export(2).text).lines.size(), 2u);
}

TEST_F(AqdefExportTest, ControlCharactersInNamesCannotStartALineOrAField)
{
    std::filesystem::create_directories(folder);
    WriteRun(1, "FL\x14" "200\r\nK1001 forged", 0.01, 0.1, kMay17);
    const AqdefFile file = ReadAqdef(Export(25).text);
    EXPECT_EQ(file.keys.at("K1001"), "FL 200  K1001 forged");
    EXPECT_EQ(file.lines.size(), 1u);
}

} // namespace
} // namespace zeltest

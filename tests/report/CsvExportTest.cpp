// The history as a table: CSV fields quoted as RFC 4180 wants, ISO 8601
// times, and the export of a small history folder compared byte for byte
// with golden files, under English and German regional settings.
#include "ReportTestSupport.h"

#include "history/ZELHistory.h"
#include "platform/Regional.h"
#include "report/CsvWriter.h"
#include "report/HistoryExport.h"
#include "report/IsoDate.h"

#include <gtest/gtest.h>

namespace zeltest {
namespace {

// CsvWriter::Field quotes a field only when it holds a comma, a double quote, CR or LF, and
// doubles each inner quote, so say "hi" becomes "say ""hi""". Non-ASCII letters and leading or
// trailing blanks pass through unchanged, and an empty field stays empty rather than becoming "".
TEST(CsvWriterTest, QuotesOnlyFieldsThatNeedIt)
{
    const struct {
        const char* field;
        const char* written;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"Flansch Ø100 ä", "Flansch Ø100 ä"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"\"", "\"\"\"\""},
        {" blanks kept ", " blanks kept "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(zel::CsvWriter::Field(c.field), c.written);
    }
    // Row joins its fields with commas and ends each row with CR LF. An empty last field therefore
    // leaves a trailing comma, as in a,"b,c",\r\n.
    zel::CsvWriter csv;
    csv.Row({"a", "b,c", ""});
    csv.Row({"1"});
    EXPECT_EQ(csv.Text(), "a,\"b,c\",\r\n1\r\n");
}

TEST(IsoDateTest, WritesAndReadsLocalTimes)
{
    // Dates are serial day numbers and the time is a fraction of a day: 14:03:24 is 50604 s, so
    // 50604 / 86400 ≈ 0.5857 is added to the day.
    constexpr double kMay17 = 45429;  // 2024-05-17
    EXPECT_EQ(zel::FormatIsoDateTime(kMay17 + (14 * 3600 + 3 * 60 + 24) / 86400.0), "2024-05-17T14:03:24");
    EXPECT_EQ(zel::FormatIsoDateTime(kMay17), "2024-05-17T00:00:00");

    // With DateBound::To, a date alone takes the last second of its day (86399 / 86400). A time
    // with only hours and minutes takes the start of that minute. Either T or a blank may separate
    // the date from the time. Other date orders, impossible dates such as February 30, hour 25, a
    // time alone and the empty string all give no value.
    const struct {
        const char* text;
        zel::DateBound bound;
        std::optional<double> date;
    } cases[] = {
        {"2024-05-17", zel::DateBound::From, kMay17},
        {"2024-05-17", zel::DateBound::To, kMay17 + 86399 / 86400.0},
        {"2024-05-17T14:03", zel::DateBound::To, kMay17 + (14 * 3600 + 3 * 60) / 86400.0},
        {"2024-05-17 14:03:24", zel::DateBound::From, kMay17 + (14 * 3600 + 3 * 60 + 24) / 86400.0},
        {"17.05.2024", zel::DateBound::From, std::nullopt},
        {"5/17/2024", zel::DateBound::From, std::nullopt},
        {"2024-02-30", zel::DateBound::From, std::nullopt},
        {"2024-05-17T25:00", zel::DateBound::From, std::nullopt},
        {"14:03", zel::DateBound::From, std::nullopt},
        {"", zel::DateBound::From, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = zel::ParseIsoDate(c.text, c.bound);
        ASSERT_EQ(parsed.has_value(), c.date.has_value());
        if (parsed) {
            // A tenth of a second expressed in days, because a fraction of a day cannot match
            // exactly in floating point.
            EXPECT_NEAR(*parsed, *c.date, 0.1 / 86400);
        }
    }
}

// A history folder of three runs, newest first in History.log: record 3
// (its snapshot is gone), record 1, record 2. Names hold commas, quotes and
// line breaks; readings are doubles, a float, an integer, text and empty.
class HistoryExportTest : public ReportTest {
protected:
    // Run 2 is saved from the show called older and run 1 from the show called newer. Record 3's
    // snapshot is never written, so the export has to skip that record.
    void WriteFolder()
    {
        std::filesystem::create_directories(folder);
        zel::SlideShow older;
        older.Initialize();
        older.SetName("Flange, \"DN100\"");
        zel::Slide& face = older.Slides().Add();
        face.SetName("Front\nface");
        zel::Icon& bore = face.Icons().Add();
        bore.SetFeatureName("Bore, main");
        AddReading(bore, 3, 4, 1, zel::Variant(0.021));
        AddReading(bore, 3, 0, 0, zel::Variant(110.0214));
        // A float reading with two decimal places instead of the default three.
        AddReading(bore, 3, 0, 0, zel::Variant(0.1f), 2);
        AddReading(bore, 9, 4, 3, zel::Variant(-1.5e-7));
        ASSERT_TRUE(older.SaveToBinary(Snapshot(2), diagnostics));

        zel::SlideShow newer;
        newer.Initialize();
        newer.SetName("Flange, \"DN100\"");
        zel::Slide& side = newer.Slides().Add();
        side.SetName("Side");
        zel::Icon& hole = side.Icons().Add();
        hole.SetSequenceNumber(21);
        // An empty Variant makes a value that has no reading at all.
        AddReading(hole, 3, 4, 0, zel::Variant());
        AddReading(hole, 3, 0, 0, zel::Variant("12,5"));
        AddReading(hole, 0, 0, 2, zel::Variant(int16_t{7}));
        ASSERT_TRUE(newer.SaveToBinary(Snapshot(1), diagnostics));

        const auto& regional = zel::Regional::Current();
        // The timestamp is written in the current regional format, so the folder has to be
        // rewritten each time the regional settings change.
        const auto block = [&](int id, const std::string& status, int tolerance, double time) {
            return "\tBLOCK Log\r\n\t\tID=" + std::to_string(id) + "\r\n\t\tNAME=Flange\r\n\t\tSTATUS=" + status +
                   "\r\n\t\tFILE=" + Snapshot(id) + "\r\n\t\tTOLERANCE=" + std::to_string(tolerance) +
                   "\r\n\t\tTIMESTAMP=" + regional.FormatGeneralDate(time) + "\r\n\tEND\r\n";
        };
        WriteBytes(folder / "History.log",
                   "BLOCK History\r\n" + block(3, "Warning", 2, kMay18) +
                       block(1, "Out of tolerance", 3, kMay17 + (14 * 3600 + 3 * 60 + 24) / 86400.0) +
                       block(2, "OK, checked", 1, kMay16 + (9 * 3600 + 5 * 60) / 86400.0) + "END\r\n");
    }

    // The status is stored through SetTolerance, and decimals defaults to 3 places.
    static void AddReading(zel::Icon& icon, int16_t row, int16_t column, int16_t status, zel::Variant reading,
                           int16_t decimals = 3)
    {
        zel::Value& value = icon.Values().Add();
        value.SetRow(row);
        value.SetColumn(column);
        value.SetTolerance(status);
        value.SetDecimalPlaces(decimals);
        value.SetCurrentValue(std::move(reading));
    }

    std::string Snapshot(int id) const { return (folder / ("Hst" + std::to_string(id) + ".Log")).string(); }

    zel::HistoryExportResult Export(const zel::HistoryTimeRange& range = {})
    {
        IgnoredHistoryErrors sink;
        zel::ZELHistory history;
        int16_t maximum = 0;
        EXPECT_TRUE(history.Initialize(sink, folder.string(), "", maximum, diagnostics));
        return zel::ExportHistory(history, range, diagnostics);
    }

    // Serial day numbers for three consecutive days, in the same scale as those of IsoDateTest.
    static constexpr double kMay16 = 45428, kMay17 = 45429, kMay18 = 45430;
    const std::filesystem::path folder = Path("history");
};

TEST_F(HistoryExportTest, WritesTheGoldenTableWithPointsUnderAnyRegionalSettings)
{
    const struct {
        const char* name;
        const char* decimal;
        const char* shortDate;
        const char* longTime;
        const char* golden;
    } cases[] = {
        {"English", ".", "M/d/yyyy", "h:mm:ss tt", "history-export-en.csv"},
        // Display texts keep the decimal comma (and so are quoted); numbers do not.
        {"German", ",", "dd.MM.yyyy", "HH:mm:ss", "history-export-de.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings come from environment variables, so they must be set before WriteFolder
        // formats the History.log timestamps. The old folder is removed first so that no
        // timestamps from the previous case remain.
        environment.Set("ZELMON_DECIMAL", c.decimal).Set("ZELMON_SHORT_DATE", c.shortDate).Set("ZELMON_LONG_TIME", c.longTime);
        std::filesystem::remove_all(folder);
        WriteFolder();
        const zel::HistoryExportResult table = Export();
        EXPECT_EQ(table.csv, ReadBytes(DataDir() / "report" / c.golden));
        // Two records are exported because record 3 is skipped. The 7 rows are the four readings
        // of run 2 plus the three of run 1.
        EXPECT_EQ(table.records, 2);
        EXPECT_EQ(table.rows, 7);
        // The record whose snapshot is gone is named and left out.
        ASSERT_EQ(table.skipped.size(), 1u);
        EXPECT_EQ(table.skipped[0].recordId, 3);
        EXPECT_EQ(table.skipped[0].file, Snapshot(3));
        EXPECT_NE(table.skipped[0].reason.find("Error 53"), std::string::npos) << table.skipped[0].reason;
        // The skip reason appears only in table.skipped; nothing is added to diagnostics.
        EXPECT_TRUE(diagnostics.Items().empty()) << "the reason is told once, not also in a box";
    }
}

TEST_F(HistoryExportTest, TimeRangeTakesTheRecordsWithinIt)
{
    WriteFolder();
    // Both bounds include their endpoints. A To bound at exactly 14:03:24 still takes record 1,
    // and one second earlier leaves it out. From noon on May 16 to midnight starting May 17
    // contains neither run 2 (09:05 on May 16) nor run 1.
    const struct {
        const char* name;
        zel::HistoryTimeRange range;
        int records;
    } cases[] = {
        {"open", {}, 2},
        {"from the day of the second run", {kMay17, std::nullopt}, 1},
        {"to the end of the first run's day", {std::nullopt, kMay16 + 86399 / 86400.0}, 1},
        {"to the second run's very second", {std::nullopt, kMay17 + (14 * 3600 + 3 * 60 + 24) / 86400.0}, 2},
        {"to the second before it", {std::nullopt, kMay17 + (14 * 3600 + 3 * 60 + 23) / 86400.0}, 1},
        {"a day without runs", {kMay16 + 0.5, kMay17}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const zel::HistoryExportResult table = Export(c.range);
        EXPECT_EQ(table.records, c.records);
        // The header row is written even when the range selects no records.
        EXPECT_EQ(table.csv.substr(0, table.csv.find("\r\n")), "record_id,timestamp,record_status,record_tolerance,show,slide_number,slide,icon,feature,sequence_number,row,column,value,display_text,status");
    }
}

} // namespace
} // namespace zeltest

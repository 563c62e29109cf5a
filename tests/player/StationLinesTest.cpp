// The station's scenario lines (the status window's clock, the two settings
// dialogs, the standard dialogs' answers) as they are read, and the
// standard dialogs of a run answering from the queued answers.
#include "hostjson/JsonStandardDialogs.h"
#include "platform/Error.h"
#include "scenario/ScenarioReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace zel::scenario;

TEST(StationLines, ReadsClockDialogAndAnswerLines)
{
    // 90001 seconds, more than a day, is accepted.
    EXPECT_EQ(std::get<TickEvent>(ParseLine(R"j({"event":"tick","seconds":90001})j", 1)).seconds, 90001);
    // The JSON escapes each backslash, and the key is read with single backslashes.
    EXPECT_EQ(std::get<EditPropertiesEvent>(ParseLine(R"j({"event":"editProperties","key":"Monitors\\M"})j", 1)).key,
              "Monitors\\M");
    const auto pif = std::get<EditPIFEvent>(ParseLine(R"j({"event":"editPIF","dir":"C:\\P","file":"C:\\P\\A.INI"})j", 1));
    EXPECT_EQ(pif.dir, "C:\\P");
    EXPECT_EQ(pif.file, "C:\\P\\A.INI");
    // "dir" is optional and left empty when absent, while "file" is required.
    EXPECT_EQ(std::get<EditPIFEvent>(ParseLine(R"j({"event":"editPIF","file":"A.INI"})j", 1)).dir, "");

    // Answer lines use "answer" in place of "event", and that field gives the DialogKind.
    const auto colour = std::get<DialogAnswer>(ParseLine(R"j({"answer":"colour","value":255})j", 1));
    EXPECT_EQ(colour.kind, DialogKind::Colour);
    EXPECT_FALSE(colour.cancel);
    EXPECT_EQ(colour.colour, 255);
    const auto file = std::get<DialogAnswer>(ParseLine(R"j({"answer":"file","path":"C:\\S\\A.SLD"})j", 1));
    EXPECT_EQ(file.kind, DialogKind::File);
    EXPECT_EQ(file.path, "C:\\S\\A.SLD");
    // A cancel answer needs neither a value nor a path.
    EXPECT_TRUE(std::get<DialogAnswer>(ParseLine(R"j({"answer":"colour","cancel":true})j", 1)).cancel);
    EXPECT_TRUE(std::get<DialogAnswer>(ParseLine(R"j({"answer":"file","cancel":true})j", 1)).cancel);
}

TEST(StationLines, RefusesBadLinesNamingLineAndField)
{
    // The refused values include a negative or fractional tick, a colour of 16777216 (2^24,
    // refused as out of range), an empty path and a non-boolean cancel.
    const std::pair<const char*, const char*> cases[] = {
        {R"j({"event":"tick"})j", "\"seconds\" is missing"},
        {R"j({"event":"tick","seconds":-1})j", "\"seconds\" must be between"},
        {R"j({"event":"tick","seconds":1.5})j", "\"seconds\" must be an integer"},
        {R"j({"event":"editProperties"})j", "\"key\" is missing"},
        {R"j({"event":"editPIF","dir":"C:\\P"})j", "\"file\" is missing"},
        {R"j({"answer":"font","value":1})j", "\"answer\" names no known dialog"},
        {R"j({"answer":"colour"})j", "\"value\" is missing"},
        {R"j({"answer":"colour","value":16777216})j", "\"value\" must be between"},
        {R"j({"answer":"colour","value":1,"cancel":"yes"})j", "\"cancel\" must be true or false"},
        {R"j({"answer":"file"})j", "\"path\" is missing"},
        {R"j({"answer":"file","path":""})j", "\"path\" must name a file"},
        {R"j({"answer":7})j", "\"answer\" must be a string"},
    };
    for (const auto& [line, mentions] : cases) {
        SCOPED_TRACE(line);
        // ErrorOf runs the lambda and gives back the zel::Error it throws. line is copied into an
        // init-capture because, before C++20, a lambda cannot capture a structured binding.
        const zel::Error error = zeltest::ErrorOf([line = line] { ParseLine(line, 4); });
        EXPECT_EQ(error.Number(), 5003);
        EXPECT_NE(error.Description().find("line 4:"), std::string::npos) << error.Description();
        EXPECT_NE(error.Description().find(mentions), std::string::npos) << error.Description();
    }
}

TEST(StationDialogs, EachDialogTakesTheNextAnswerOfItsKindAndCancelsWithoutOne)
{
    zeltest::TempDir temp;
    zeltest::WriteBytes(temp / "A.SLD", "BLOCK Show\r\nEND\r\n");
    const std::string show = (temp / "A.SLD").string();
    std::ostringstream printed;
    zel::hostjson::JsonLineWriter out(printed);
    zel::hostjson::JsonStandardDialogs dialogs(out);
    // The queue holds File, Colour, cancelled Colour, then File. Each dialog takes the next answer
    // of its own kind, so the first ChooseColor skips over the file answer.
    dialogs.Queue({DialogKind::File, false, 0, show});
    dialogs.Queue({DialogKind::Colour, false, 255, ""});
    dialogs.Queue({DialogKind::Colour, true, 0, ""});
    dialogs.Queue({DialogKind::File, false, 0, (temp / "MISSING.SLD").string()});

    // The initial colour is only reported; the queued 255 is returned in its place.
    EXPECT_EQ(dialogs.ChooseColor(65280), 255);
    // A cancelled answer gives nullopt, just as no answer does; the second of these calls finds no
    // colour answer queued.
    EXPECT_EQ(dialogs.ChooseColor(255), std::nullopt);
    EXPECT_EQ(dialogs.ChooseColor(255), std::nullopt);
    zel::OpenFileRequest request{"Select", "Shows|*.sld", 1, "C:\\Shows", "", true};
    // The request requires the file to exist. The first queued path exists; the second names a
    // missing file and is refused, giving nullopt.
    EXPECT_EQ(dialogs.OpenFile(request), show);
    EXPECT_EQ(dialogs.OpenFile(request), std::nullopt);  // must exist
    request.mustExist = false;
    // With mustExist off, no answer is left in the queue, so the dialog cancels.
    EXPECT_EQ(dialogs.OpenFile(request), std::nullopt);  // nothing queued

    std::istringstream lines(printed.str());
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    // Each dialog call prints one line with its kind, initial value and answer, null when
    // cancelled. "queued":false is added when no answer was waiting, and "refused" with its reason
    // when a queued path was turned down.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], R"j({"dialog":{"kind":"colour","initial":65280,"answer":255}})j");
    EXPECT_EQ(all[1], R"j({"dialog":{"kind":"colour","initial":255,"answer":null}})j");
    EXPECT_EQ(all[2], R"j({"dialog":{"kind":"colour","initial":255,"answer":null,"queued":false}})j");
    EXPECT_NE(all[3].find("\"answer\":\"" + show + "\""), std::string::npos) << all[3];
    EXPECT_NE(all[4].find("\"refused\":\"the file does not exist: "), std::string::npos) << all[4];
    EXPECT_NE(all[5].find("\"queued\":false"), std::string::npos) << all[5];
}

} // namespace

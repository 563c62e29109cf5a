// The player on the event loop: which calls each line makes on the
// component, operator lines on test windows, lines reaching a modal window
// opened by an earlier line, the snapshots, and how a bad line or a failing
// step stops the run after Terminate.
#include "support/TestSupport.h"

#include "controls/PictureBox.h"
#include "platform/ErrorNumbers.h"
#include "player/ScenarioPlayer.h"
#include "scenario/ScenarioInspectionData.h"

#include <QCloseEvent>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using namespace zel::hostjson;
using namespace zel::player;
using zel::Variant;

// Records what reaches it; a test may hook in what an event does.
class RecordingTarget : public ScenarioTarget {
public:
    // Each call is recorded as "event ID JSON", with the data dumped through ToJson, so tests
    // compare whole call sequences as strings. onEvent runs after the record is made, so anything
    // it records lands after the event.
    void ProcessEvent(int16_t iEvent, const Variant& vData) override
    {
        calls.push_back("event " + std::to_string(iEvent) + " " + ToJson(vData).dump());
        if (onEvent)
            onEvent(iEvent);
    }
    // Recorded like events, but onEvent is not run.
    void ProcessMessage(int16_t iEvent, const Variant& vData) override
    {
        calls.push_back("message " + std::to_string(iEvent) + " " + ToJson(vData).dump());
    }
    void Terminate() override { calls.push_back("terminate"); }

    std::vector<std::string> calls;
    // Tests use this hook to open a modal dialog or throw from inside the component's event, and
    // check how the player copes with each.
    std::function<void(int16_t)> onEvent;
};

// With trace on, the player prints a trace line after each line it plays.
PlayerOptions Traced()
{
    PlayerOptions options;
    options.trace = true;
    return options;
}

// The folder need not exist yet: the snapshot test passes a nested folder that is created during
// the run.
PlayerOptions SnapshotsTo(const std::filesystem::path& folder)
{
    PlayerOptions options;
    options.snapshotFolder = folder.string();
    return options;
}

// A window that records the keys it gets and may refuse its close box.
class TestWindow : public QWidget {
public:
    // A fixed geometry gives the window a definite size for grabs and snapshots.
    explicit TestWindow(const char* name)
    {
        setObjectName(name);
        setGeometry(0, 0, 160, 120);
    }
    std::vector<std::string> keys;
    bool refuseClose = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys are recorded as "Qt key code:text", so a key that types no text ends in ":".
        keys.push_back(std::to_string(event->key()) + ":" + event->text().toStdString());
    }
    // Refusing the close event keeps the window shown, which is how a close line can be refused.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!refuseClose); }
};

class ScenarioPlayerTest : public ::testing::Test {
protected:
    // A fresh player is made on each call, but the target, data and output belong to the fixture.
    // Calls and printed lines therefore pile up across Play calls until a test clears them. Run
    // gives back the error that stopped the run, or nothing.
    std::optional<zel::Error> Play(const std::string& scenario, PlayerOptions options = {})
    {
        ScenarioPlayer player(scenario, target, data, out, std::move(options));
        return player.Run();
    }

    // Splits the player's printed text at its newlines, one entry per printed JSON line.
    std::vector<std::string> OutputLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(text.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Records "clicked NAME" among the calls when the button is clicked.
    template <class Button>
    void OnClick(Button* control, const std::string& name)
    {
        // The lambda captures this, so the fixture must outlive the button; here every button is a
        // child of a window local to the test body.
        QObject::connect(control, &Button::clicked, [this, name] { target.calls.push_back("clicked " + name); });
    }

    RecordingTarget target;
    zel::scenario::ScenarioInspectionData data;
    std::ostringstream text;
    // text is declared before out, so it is constructed before the writer that refers to it.
    JsonLineWriter out{text};
};

// Start becomes event 2 with [0, null, settings path], report becomes event 11 ["RP"] and restart
// becomes event 11 ["KR"]. A message passes its id with null data, a raw event passes its data as
// given, end is event 2 [1] and abort is event 2 [2]. Wait lines and blank lines make no call, and
// Terminate follows the last line.
TEST_F(ScenarioPlayerTest, HostLinesBecomeTheComponentsEventsAndMessages)
{
    std::string featureAtReport;
    // Reads the inspection data at the moment event 11 arrives, to show that the report line was
    // stored before its event was sent.
    target.onEvent = [&](int16_t id) {
        if (id == 11)
            featureAtReport = data.CurrentReport().feature;
    };
    const auto error = Play(R"j({"event":"start","settings":"C:\\Programs\\FL200\\FL200.INI"})j" "\n"
                            R"j({"event":"report","format":"ANPMD:D","feature":"BORE","seq":10})j" "\n"
                            "\n"
                            R"j({"event":"wait","ms":1})j" "\n"
                            R"j({"event":"restart"})j" "\n"
                            R"j({"event":"message","id":3})j" "\n"
                            R"j({"event":"event","id":11,"data":["rpx",40000,1.5]})j" "\n"
                            R"j({"event":"end"})j" "\n"
                            R"j({"event":"abort"})j" "\n");
    EXPECT_FALSE(error);
    // 40000 is beyond the Integer range, so it travels as a Long and dumps back as 40000.
    EXPECT_EQ(target.calls, (std::vector<std::string>{
                                R"j(event 2 [0,null,"C:\\Programs\\FL200\\FL200.INI"])j",
                                R"j(event 11 ["RP"])j",
                                R"j(event 11 ["KR"])j",
                                "message 3 null",
                                R"j(event 11 ["rpx",40000,1.5])j",
                                "event 2 [1]",
                                "event 2 [2]",
                                "terminate",
                            }));
    EXPECT_EQ(featureAtReport, "BORE") << "the inspection data has the report before the event";
    // Untraced, and with no line ignored, the player printed nothing.
    EXPECT_EQ(text.str(), "") << "nothing to trace or ignore";
}

TEST_F(ScenarioPlayerTest, OperatorLinesGoToTheFrontWindowAsAPersonWouldDoThem)
{
    TestWindow main("frmMain");
    auto* go = new QPushButton("Go", &main);
    go->setObjectName("cmdGo");
    OnClick(go, "cmdGo");
    auto* off = new QPushButton("Off", &main);
    off->setObjectName("cmdOff");
    off->setEnabled(false);
    auto* gone = new QPushButton("Gone", &main);
    gone->setObjectName("cmdGone");
    gone->hide();
    auto* panel = new zel::PictureBox(&main, 2);
    panel->setObjectName("picPanel(2)");
    panel->setGeometry(10, 40, 50, 30);
    QObject::connect(panel, &zel::PictureBox::Click, [this] { target.calls.push_back("clicked picPanel(2)"); });
    TestWindow top("frmTop");
    top.refuseClose = true;
    auto* there = new QPushButton("There", &top);
    there->setObjectName("cmdThere");
    OnClick(there, "cmdThere");
    TestWindow hiddenWindow("frmHidden");

    // Created before the windows show, as the command-line host does, so
    // that it knows which one came last.
    ScenarioPlayer player(R"j({"event":"click","control":"cmdThere"})j" "\n"          // 1: the front window's
                          R"j({"event":"click","control":"cmdGo"})j" "\n"             // 2: not in front
                          R"j({"event":"click","control":"cmdGo","window":"frmMain"})j" "\n"
                          R"j({"event":"click","control":"picPanel(2)","window":"frmMain"})j" "\n"
                          R"j({"event":"click","control":"cmdOff","window":"frmMain"})j" "\n"
                          R"j({"event":"click","control":"cmdGone","window":"frmMain"})j" "\n"
                          R"j({"event":"click","control":"cmdGo","window":"frmNone"})j" "\n"
                          R"j({"event":"key","key":"PageDown"})j" "\n"
                          R"j({"event":"key","key":"j"})j" "\n"
                          R"j({"event":"close"})j" "\n"                                 // 10: refused
                          R"j({"event":"close","window":"frmHidden"})j" "\n"
                          R"j({"event":"close","window":"frmMain"})j" "\n",
                          target, data, out, {});
    // top is shown after main, which makes it the front window.
    main.show();
    top.show();  // in front, though frmMain comes first by name
    // Run is called on this player directly because it had to exist before the windows showed;
    // Play would make a new one.
    EXPECT_FALSE(player.Run());

    // Only three lines reach a control. The picture box is clicked through its own Click signal,
    // since it is no button. Disabled, hidden or unfound targets are not clicked, and the run goes
    // on past them.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"clicked cmdThere", "clicked cmdGo", "clicked picPanel(2)",
                                                      "terminate"}));
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{
                                 R"j({"ignored":{"line":2,"control":"cmdGo","reason":"not found"}})j",
                                 R"j({"ignored":{"line":5,"control":"cmdOff","window":"frmMain","reason":"disabled"}})j",
                                 R"j({"ignored":{"line":6,"control":"cmdGone","window":"frmMain","reason":"hidden"}})j",
                                 R"j({"ignored":{"line":7,"control":"cmdGo","window":"frmNone","reason":"no window"}})j",
                                 R"j({"ignored":{"line":11,"window":"frmHidden","reason":"hidden"}})j",
                             }));
    // Key lines with no window go to the front window. PageDown types no text, while "j" sends
    // Qt::Key_J with the text "j".
    EXPECT_EQ(top.keys, (std::vector<std::string>{std::to_string(Qt::Key_PageDown) + ":",
                                                  std::to_string(Qt::Key_J) + ":j"}));
    EXPECT_TRUE(main.keys.empty());
    // A refused close leaves the window open and is not reported as ignored.
    EXPECT_TRUE(top.isVisible()) << "the window refused its close box";
    EXPECT_FALSE(main.isVisible());
}

TEST_F(ScenarioPlayerTest, LinesAfterOneThatOpensAModalWindowAreDeliveredInsideIt)
{
    TestWindow main("frmTest");
    auto* go = new QPushButton("Go", &main);
    go->setObjectName("cmdGo");
    OnClick(go, "cmdGo");
    main.show();
    QDialog dialog;
    dialog.setObjectName("dlgAsk");
    auto* yes = new QPushButton("Yes", &dialog);
    yes->setObjectName("cmdYes");
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Event 99 opens the dialog modally from inside the component's event, so ProcessEvent does
    // not return until the dialog closes. The lines after it must therefore be played from inside
    // that nested loop.
    target.onEvent = [&](int16_t id) {
        if (id == 99)
            target.calls.push_back("dialog answered " + std::to_string(dialog.exec()));
    };

    const auto error = Play(R"j({"event":"event","id":99})j" "\n"
                            R"j({"event":"click","control":"cmdGo","window":"frmTest"})j" "\n"
                            R"j({"event":"click","control":"cmdYes"})j" "\n"
                            R"j({"event":"message","id":1})j" "\n",
                            Traced());
    EXPECT_FALSE(error);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"event 99 []", "dialog answered 1", "message 1 null",
                                                      "terminate"}));
    const std::vector<std::string> lines = OutputLines();
    ASSERT_EQ(lines.size(), 5u);
    const Json afterOpening = Json::parse(lines[0])["trace"];
    EXPECT_EQ(afterOpening["line"], 1);
    EXPECT_EQ(afterOpening["windows"][0]["name"], "dlgAsk");
    EXPECT_EQ(afterOpening["windows"][0]["visible"], true) << "traced while the dialog is open";
    // The click on frmTest is refused as blocked while the modal dialog is open.
    EXPECT_EQ(lines[1], R"j({"ignored":{"line":2,"control":"cmdGo","window":"frmTest","reason":"blocked"}})j");
    EXPECT_EQ(Json::parse(lines[2])["trace"]["line"], 2);
    const Json afterAnswer = Json::parse(lines[3])["trace"];
    EXPECT_EQ(afterAnswer["line"], 3);
    EXPECT_EQ(afterAnswer["windows"][0]["visible"], false);
    EXPECT_EQ(Json::parse(lines[4])["trace"]["line"], 4);
}

TEST_F(ScenarioPlayerTest, AModalWindowLeftOpenIsClosedBeforeTerminate)
{
    QDialog dialog;
    dialog.setObjectName("dlgAsk");
    // The dialog opens during the last line, with no line left to answer it. exec returning 0
    // shows the player rejected it before calling Terminate.
    target.onEvent = [&](int16_t) { target.calls.push_back("dialog answered " + std::to_string(dialog.exec())); };
    EXPECT_FALSE(Play(R"j({"event":"event","id":99})j"));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"event 99 []", "dialog answered 0", "terminate"}));
}

TEST_F(ScenarioPlayerTest, KeptOpenTheRunEndsOnlyWhenThePersonClosesTheLastWindow)
{
    TestWindow window("frmMonitor");
    window.show();
    bool shownAfterTheLastLine = false;
    // The person closes the window a while after the last line.
    target.onEvent = [&](int16_t) {
        // The timer fires while the player waits for the last window to close. It records whether
        // the window was still shown before Terminate, then hides the window, which ends the run.
        QTimer::singleShot(300, [&] {
            shownAfterTheLastLine = target.calls.back() != "terminate" && window.isVisible();
            window.hide();
        });
    };
    PlayerOptions options;
    options.keepOpen = true;
    EXPECT_FALSE(Play(R"j({"event":"event","id":99})j", options));
    EXPECT_TRUE(shownAfterTheLastLine);
    // Terminate comes only after the window is hidden.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"event 99 []", "terminate"}));
}

TEST_F(ScenarioPlayerTest, ABadLineStopsTheRunAfterTerminateWithWholeLinesPrinted)
{
    struct Case {
        const char* name;
        bool opensDialog;
    };
    for (const Case c : {Case{"at the top level", false}, Case{"inside a modal window", true}}) {
        SCOPED_TRACE(c.name);
        target.calls.clear();
        // Calls and output belong to the fixture and outlast each Play, so each case clears them
        // first.
        text.str("");
        QDialog dialog;
        dialog.setObjectName("dlgAsk");
        target.onEvent = [&](int16_t id) {
            if (id == 99 && c.opensDialog)
                target.calls.push_back("dialog answered " + std::to_string(dialog.exec()));
        };
        const auto error = Play(R"j({"event":"event","id":99})j" "\n"
                                R"j({"event":"click","control":"cmd Next"})j" "\n"
                                R"j({"event":"end"})j" "\n",
                                Traced());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Number(), 5003);
        EXPECT_NE(error->Description().find("line 2: field \"control\""), std::string::npos) << error->Description();
        std::vector<std::string> expected{"event 99 []"};
        if (c.opensDialog)
            expected.push_back("dialog answered 0");
        expected.push_back("terminate");
        EXPECT_EQ(target.calls, expected) << "the line after the bad one is not played";
        ASSERT_FALSE(text.str().empty());
        EXPECT_EQ(text.str().back(), '\n');
        EXPECT_EQ(OutputLines().size(), 1u) << "the trace of line 1 only";
    }
}

TEST_F(ScenarioPlayerTest, AFailingStepStopsTheRunAfterTerminate)
{
    // The first event throws. The run stops there, Terminate is still called, and Run gives back
    // the thrown error, as its report shows.
    target.onEvent = [](int16_t) { throw zel::Error(5, "Host", "refused"); };
    const auto error = Play(R"j({"event":"end"})j" "\n" R"j({"event":"abort"})j" "\n");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Report(), "Error 5 at Host: refused");
    // The abort line after the failing end is never played.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"event 2 [1]", "terminate"}));
}

TEST_F(ScenarioPlayerTest, SnapshotsOfTheShownWindowsAfterEachLine)
{
    zeltest::TempDir dir;
    TestWindow shown("frmTest");
    // A solid green background lets the centre pixel of the snapshot be checked.
    shown.setStyleSheet("background: rgb(0, 255, 0)");
    shown.show();
    TestWindow hidden("frmHidden");
    const auto folder = dir / "snapshots" / "run";
    // The leading blank line makes the wait line number 2. A snapshot's file name is that number
    // padded to four digits, then the window's name.
    EXPECT_FALSE(Play("\n" R"j({"event":"wait","ms":0})j", SnapshotsTo(folder)));

    // Each snapshot has the window's own grabbed size, and a hidden window gets no file.
    const QImage picture(QString::fromStdString((folder / "0002-frmTest.png").string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), shown.grab().size());
    EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), qRgb(0, 255, 0));
    EXPECT_FALSE(std::filesystem::exists(folder / "0002-frmHidden.png"));

    // A plain file stands where a folder must be created, so Play fails with kPathNotFound even
    // with an empty scenario.
    zeltest::WriteBytes(dir / "file", "");
    EXPECT_EQ(zeltest::ErrorNumberOf([&] { Play("", SnapshotsTo(dir / "file" / "sub")); }),
              zel::err::kPathNotFound);
}

} // namespace

// The history command as an operator uses it: the folder and record
// windows (shown modally, driven from inside their loop), the past-run and
// average views they lead to, and the way back to the active run.
#include "MonitorFixture.h"

#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "history/ZELHistory.h"
#include "history/ZELHistoryCollection.h"
#include "history/ZELHistoryLog.h"
#include "monitor/CommonMonitor.h"
#include "monitor/HistoryWindows.h"
#include "monitor/MonitorWindow.h"
#include "platform/FileSystem.h"
#include "platform/Regional.h"
#include "platform/modStringRes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

using namespace zeltest;
using zel::Variant;

namespace {

// The events are delivered synchronously with sendEvent, straight to the widget at its centre. The
// click has therefore taken effect when this returns, with no event loop run and no dependence on
// the widget being on screen.
void Click(QWidget& widget)
{
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, widget.mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget.mapToGlobal(centre), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QCoreApplication::sendEvent(&widget, &release);
}

// A panel counts as framed when the pixel in its leftmost column at half height is exactly black.
bool Framed(zel::HistoryWindow& window, int panel)
{
    const QImage image = window.picItem[static_cast<size_t>(panel)]->grab().toImage();
    return image.pixelColor(0, image.height() / 2) == Qt::black;
}

class HistoryTest : public MonitorTest {
protected:
    // Files `runs` runs, each with the bore `deviation` off (0.01 OK, 0.05 warning, 0.2 error).
    void FileRuns(const std::vector<double>& deviations)
    {
        // Each Start, ReportBore and End files one record in the current history.
        for (double deviation : deviations) {
            Start();
            ReportBore(deviation);
            End();
        }
    }
    // count includes the station's own history folder, so NumberOfHistorys is count - 1. For
    // example, AddFolders(7) writes 6 and creates folder1 to folder6 under temp, titled "Folder 1"
    // to "Folder 6".
    void AddFolders(int count)
    {
        Set("ZelStation\\Historys", "NumberOfHistorys", std::to_string(count - 1));
        for (int i = 1; i < count; ++i) {
            const auto dir = temp / ("folder" + std::to_string(i));
            std::filesystem::create_directories(dir);
            Set("ZelStation\\Historys", "Directory" + std::to_string(i), dir.string());
            Set("ZelStation\\Historys", "Title" + std::to_string(i), "Folder " + std::to_string(i));
        }
    }
    // Runs `action` on the modal window as soon as it is shown; a window that
    // never shows leaves the action unrun when the test ends.
    void WhenShown(const char* name, std::function<void(zel::HistoryWindow&)> action)
    {
        // The timer is owned by m_watchers so it outlives this call. The lambda's reference to it
        // stays valid as the vector grows, because unique_ptr keeps each timer at a fixed address.
        // Polling every 5 ms lets the action run inside the modal window's own event loop while
        // the test is blocked in the click that opened it.
        auto& timer = *m_watchers.emplace_back(std::make_unique<QTimer>());
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&timer, name, action = std::move(action)] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == name && widget->isVisible()) {
                    // Stopped before the action runs, so each watcher acts at most once, even if
                    // the action opens a nested loop.
                    timer.stop();
                    // The cast relies on every window named this way being a HistoryWindow.
                    action(static_cast<zel::HistoryWindow&>(*widget));
                    return;
                }
        });
        timer.start();
    }
    void TearDown() override
    {
        // Watchers are destroyed before the monitor is torn down, so no pending timer can fire
        // into a closed monitor.
        m_watchers.clear();
        MonitorTest::TearDown();
    }
    zel::CommonMonitor& Controller() { return *monitor->Controller(); }
    zel::MonitorWindow& Window() { return *Controller().Window(); }

private:
    std::vector<std::unique_ptr<QTimer>> m_watchers;
};

} // namespace

TEST_F(HistoryTest, OneFolderSkipsTheFolderWindowAndARecordShowsThePastRun)
{
    ASSERT_TRUE(Initialize());
    FileRuns({0.2, 0.01});
    bool folderWindowShown = false;
    WhenShown("FormHistorys", [&](zel::HistoryWindow& window) {
        folderWindowShown = true;
        window.cmdCancel->click();
    });
    WhenShown("FormHistory", [&](zel::HistoryWindow& window) {
        EXPECT_EQ(window.lblStatus[1]->Caption(), zel::GetResString(30111));
        // Records are listed newest first: the 0.01 run filed last is in panel 0, and the 0.2 run
        // is in panel 1.
        EXPECT_EQ(window.picItem[1]->BackColor(), 255);    // the error colour
        EXPECT_EQ(window.picItem[0]->BackColor(), 65280);  // OK
        EXPECT_EQ(window.picItem[2]->BackColor(), zel::CommonMonitor::kNeutralColor);  // blank
        // Select stays disabled until a record is clicked.
        EXPECT_FALSE(window.cmdSelect->isEnabled());
        Click(*window.picItem[1]);
        EXPECT_TRUE(window.cmdSelect->isEnabled());
        window.cmdSelect->click();
    });
    // The click returns only after the modal windows have closed.
    Window().cmdHistory->click();
    EXPECT_FALSE(folderWindowShown);
    EXPECT_FALSE(Controller().ActiveView());
    EXPECT_EQ(Window().lblStatus->Caption(), zel::GetResString(30111));
    EXPECT_EQ(Window().cmdHistory->BackColor(), 255);
    EXPECT_EQ(Window().lblActiveStatus->Caption(), zel::GetResString(30109));
    EXPECT_NE(Window().lblShowTitle->Caption().find("past inspection"), std::string::npos);
    // The active panel returns to the active run.
    Click(*Window().picActive);
    EXPECT_TRUE(Controller().ActiveView());
    EXPECT_EQ(Window().lblStatus->Caption(), zel::GetResString(30109));
}

TEST_F(HistoryTest, ActiveInTheRecordWindowReturnsToTheActiveRunAndCancelKeepsTheView)
{
    ASSERT_TRUE(Initialize());
    FileRuns({0.2});
    // The three steps below are: choose a record, leave with Escape (which keeps the past run on
    // view), then return with the record window's Active button.
    WhenShown("FormHistory", [](zel::HistoryWindow& window) {
        Click(*window.picItem[0]);
        window.cmdSelect->click();
    });
    Window().cmdHistory->click();
    ASSERT_FALSE(Controller().ActiveView());
    WhenShown("FormHistory", [](zel::HistoryWindow& window) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &escape);
    });
    Window().cmdHistory->click();
    EXPECT_FALSE(Controller().ActiveView());
    WhenShown("FormHistory", [](zel::HistoryWindow& window) { window.cmdActive->click(); });
    Window().cmdHistory->click();
    EXPECT_TRUE(Controller().ActiveView());
}

TEST_F(HistoryTest, SevenFoldersPageByOneEntryAndTheFrameFollowsTheSelection)
{
    AddFolders(7);
    ASSERT_TRUE(Initialize());
    // Precondition: the monitor files into the station's own history folder, which is the first
    // folder entry.
    ASSERT_EQ(Controller().CurrentHistory()->Directory(), HistoryDir().string());
    WhenShown("FormHistorys", [](zel::HistoryWindow& window) {
        EXPECT_FALSE(window.cmdUp->isEnabled());
        EXPECT_TRUE(window.cmdDown->isEnabled());
        // The station's folder has no records yet.
        EXPECT_EQ(window.lblDate[0]->Caption(), "0 [parts]");
        Click(*window.picItem[1]);
        EXPECT_FALSE(window.cmdSelect->isEnabled());  // a folder without records
        EXPECT_TRUE(Framed(window, 1));
        // Each Down scrolls by one entry, so after two presses the first panel shows the third
        // folder.
        window.cmdDown->click();
        window.cmdDown->click();
        EXPECT_EQ(window.lblName[0]->Caption(), "Folder 2");  // folders 3 to 7
        EXPECT_EQ(window.lblName[4]->Caption(), "Folder 6");
        EXPECT_FALSE(window.cmdDown->isEnabled());
        EXPECT_FALSE(Framed(window, 0));
        window.cmdUp->click();
        window.cmdUp->click();
        EXPECT_TRUE(Framed(window, 1));
        EXPECT_EQ(window.Selected(), 2);
        window.cmdCancel->click();
    });
    bool recordWindowShown = false;
    WhenShown("FormHistory", [&](zel::HistoryWindow& window) {
        recordWindowShown = true;
        window.cmdCancel->click();
    });
    Start();  // the operator looks at the history during a run
    Window().cmdHistory->click();
    // A cancelled folder window opens no record window and keeps the history
    // the run files into.
    QCoreApplication::processEvents();
    EXPECT_FALSE(recordWindowShown);
    ASSERT_NE(Controller().CurrentHistory(), nullptr);
    EXPECT_EQ(Controller().CurrentHistory()->Directory(), HistoryDir().string());
    ReportBore(0.01);
    End();
    ASSERT_EQ(Controller().CurrentHistory()->HistoryLogs().Count(), 1);
    // The run filed during the look at the history went into the original folder, with tolerance 1
    // for a bore 0.01 off.
    EXPECT_EQ(Controller().CurrentHistory()->HistoryLogs().Item(1)->Tolerance(), 1);
}

TEST_F(HistoryTest, FiveEntriesNeedNoPagingAndABlankPanelIgnoresClicks)
{
    ASSERT_TRUE(Initialize());
    FileRuns({0.01, 0.01, 0.01});
    WhenShown("FormHistory", [](zel::HistoryWindow& window) {
        EXPECT_FALSE(window.cmdUp->isEnabled());
        EXPECT_FALSE(window.cmdDown->isEnabled());
        // Three records fill panels 0 to 2, so panel 3 is blank and clicking it selects nothing.
        Click(*window.picItem[3]);
        EXPECT_EQ(window.Selected(), -1);
        EXPECT_FALSE(window.cmdSelect->isEnabled());
        window.cmdCancel->click();
    });
    Window().cmdHistory->click();
    EXPECT_TRUE(Controller().ActiveView());
}

TEST_F(HistoryTest, TerminatingWhileAHistoryWindowIsOpenClosesItAsCancel)
{
    ASSERT_TRUE(Initialize());
    FileRuns({0.01});
    WhenShown("FormHistory", [this](zel::HistoryWindow&) { monitor->Terminate(); });
    Window().cmdHistory->click();  // returns once the posted Cancel has closed the window
    EXPECT_EQ(monitor->Controller(), nullptr);
    // Windows released with deleteLater are deleted now, so only windows that really stayed open
    // can fail the visibility check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
}

TEST_F(HistoryTest, TheAverageTakesTheNewestRunsAndTheirTimes)
{
    Set("ZelStation", "SampleSize", "3");
    ASSERT_TRUE(Initialize());
    FileRuns({0.01, 0.01});
    // With SampleSize 3, two runs are too few for an average.
    EXPECT_FALSE(Window().cmdAverage->isEnabled());  // fewer runs than the sample
    EXPECT_EQ(Window().cmdAverage->BackColor(), zel::CommonMonitor::kNeutralColor);
    FileRuns({0.2, 0.2, 0.2});  // the newest three are out of tolerance
    const auto& records = Controller().CurrentHistory()->HistoryLogs();
    ASSERT_EQ(records.Count(), 5);
    EXPECT_EQ(Controller().AverageStatus(), 3);
    EXPECT_TRUE(Window().cmdAverage->isEnabled());
    Window().cmdAverage->click();
    EXPECT_TRUE(Controller().AverageView());
    EXPECT_EQ(Window().lblStatus->Caption(), zel::GetResString(30111));
    const auto general = [](double date) { return zel::Regional::Current().FormatGeneralDate(date); };
    EXPECT_EQ(Window().lblTimeStamp->Caption(),
              zel::FormatResString(30174, {general(records.Item(3)->Timestamp()), general(records.Item(1)->Timestamp())}));
    EXPECT_EQ(Window().picTitle->BackColor(), zel::CommonMonitor::kNeutralColor);
}

TEST_F(HistoryTest, TheAverageOpensOnItsFirstSlideAndARunEndingMeanwhileRedrawsTheSameSlide)
{
    Set("ZelStation", "SampleSize", "2");
    ASSERT_TRUE(Initialize());
    FileRuns({0.01, 0.2});
    Window().cmdAverage->click();
    Window().cmdNext->click();
    ASSERT_EQ(Window().property("slidePosition").toInt(), 2);
    // Pressing Average again while the average is shown starts it over at the first slide.
    Window().cmdAverage->click();  // pressed again while the average is on screen
    EXPECT_EQ(Window().property("slidePosition").toInt(), 1);
    EXPECT_EQ(Window().lblNumber->Caption(), "Slide 1 of 4");

    Start();
    ReportBore(0.01);
    Window().cmdAverage->click();  // the operator looks at the average during the run
    Window().cmdNext->click();
    // The new average replaces the one on screen, but the slide position the operator reached
    // stays the same.
    End();  // and the average is replaced meanwhile
    ASSERT_TRUE(Controller().AverageView());
    const zel::SlideShow* shown = Controller().ShownDocument();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->CurrentPosition(), 2);
    EXPECT_EQ(Window().lblNumber->Caption(), "Slide 2 of 4");
    EXPECT_EQ(Window().property("slidePosition").toInt(), 2);
    ASSERT_NE(Controller().View()->CurrentSlide(), nullptr) << "the slide area is painted, not left blank";
    EXPECT_EQ(Controller().View()->CurrentSlide(), &shown->ActiveSlide());
    EXPECT_TRUE(Window().cmdPrevious->isEnabled());
}

TEST_F(HistoryTest, TheCachedAverageEqualsTheLoadedOneAfterASnapshotIsReplaced)
{
    Set("ZelStation", "SampleSize", "2");
    ASSERT_TRUE(Initialize());
    FileRuns({0.2, 0.01});
    ASSERT_EQ(Controller().AverageStatus(), 3);
    // Another program replaces the older snapshot with an OK run behind the monitor's back.
    const auto& records = Controller().CurrentHistory()->HistoryLogs();
    const std::string older = records.Item(2)->Filename();
    const std::string newer = records.Item(1)->Filename();
    // Copying to a ".new" file and renaming it over the older snapshot replaces that file in one
    // step.
    std::filesystem::copy_file(zel::fs::NativePath(newer), zel::fs::NativePath(older) += ".new");
    std::filesystem::rename(zel::fs::NativePath(older) += ".new", zel::fs::NativePath(older));
    // ComputeAverage reads the snapshots again from disk, so both runs are now OK and the status
    // follows them, not the cached value.
    ASSERT_TRUE(Controller().ComputeAverage());
    EXPECT_EQ(Controller().AverageStatus(), 1);
    // A snapshot that went away is an error, not a stale average.
    std::filesystem::remove(zel::fs::NativePath(older));
    EXPECT_FALSE(Controller().ComputeAverage());
    EXPECT_EQ(Controller().AverageStatus(), zel::CommonMonitor::kNoAverage);
}

TEST_F(HistoryTest, APastRunOfAnotherFolderThenTheActivePanelRecomputesTheAverage)
{
    AddFolders(2);
    Set("ZelStation", "SampleSize", "2");
    ASSERT_TRUE(Initialize());
    FileRuns({0.2, 0.2});
    ASSERT_EQ(Controller().AverageStatus(), 3);
    // A run of the other folder, filed by another station.
    {
        zel::ZELHistory other;
        struct : zel::HistoryErrorSink {
            void SignalError(int32_t, const std::string&, const std::string&) override {}
        } sink;
        int16_t maximum = 20;
        ASSERT_TRUE(other.Initialize(sink, (temp / "folder1").string(), "Folder 1", maximum, written));
        zel::SlideShow show;
        show.Initialize();
        show.LoadFromFile("C:\\Programs\\FL200\\FL200.SLD", written);
        other.HistoryLogs().Append(show, "OK", 1, written);
        other.SaveToFile(written);
    }
    // The monitor is restarted with a new host context before the history command is used.
    monitor->Terminate();
    context = std::make_shared<zel::RecordingHostContext>();
    context->userKey = kUserKey;
    ASSERT_TRUE(Initialize());
    Start();
    WhenShown("FormHistorys", [](zel::HistoryWindow& window) {
        Click(*window.picItem[1]);
        window.cmdSelect->click();
    });
    WhenShown("FormHistory", [](zel::HistoryWindow& window) {
        Click(*window.picItem[0]);
        window.cmdSelect->click();
    });
    Window().cmdHistory->click();
    ASSERT_FALSE(Controller().ActiveView());
    // The other folder holds one run, fewer than the sample size of 2, so no average is possible
    // there.
    EXPECT_EQ(Controller().AverageStatus(), zel::CommonMonitor::kNoAverage);  // one run there
    // Clicking the active title returns to the active run and to the station's own folder, where
    // the average of its two error runs is computed again.
    Click(*Window().lblActiveTitle);
    EXPECT_TRUE(Controller().ActiveView());
    EXPECT_EQ(Controller().CurrentHistory()->Directory(), HistoryDir().string());
    EXPECT_EQ(Controller().AverageStatus(), 3);
}

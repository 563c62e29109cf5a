// The two settings dialogs as a host's configuration screen opens them: the
// monitor properties window with its colours, mode and host notification,
// and the modal slide-show setup window with its part program settings file.
#include "ComponentsFixture.h"

#include "components/EditPIF.h"
#include "components/PropertyPage.h"
#include "components/StatusMonitor.h"
#include "components/StandardDialogs.h"
#include "components/frmAddOn.h"
#include "components/frmProperties.h"
#include "controls/CommandButton.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "platform/ComponentRegistry.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"

#include <QApplication>
#include <QTimer>

#include <functional>

using namespace zeltest;

namespace {

// Adds helpers for the monitor properties window, which lives on as a single static window reached
// through PropertyPage::OpenWindow.
class PropertiesTest : public ComponentsTest {
protected:
    // Cancels any window a test left open, then flushes deferred deletes so that window is
    // destroyed before the next test asks for one.
    ~PropertiesTest() override
    {
        if (zel::frmProperties* window = zel::PropertyPage::OpenWindow())
            window->cmdCancel->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The PropertyPage is local, but its window outlives it and is fetched through the static
    // OpenWindow. A missing window throws, failing the test instead of dereferencing null.
    zel::frmProperties& Edit(const std::string& key = kMonitorKey)
    {
        zel::PropertyPage page(dialogs);
        page.EditProperties(key, kUserKey, 1033);
        zel::frmProperties* window = zel::PropertyPage::OpenWindow();
        if (!window)
            throw std::runtime_error("no properties window");
        return *window;
    }

    // The four swatch colours.
    static std::vector<int32_t> Swatches(const zel::frmProperties& window)
    {
        // Colours follow picColor's order: empty, OK, warning, error, matching the Change buttons'
        // indexes.
        std::vector<int32_t> colors;
        for (const zel::PictureBox* swatch : window.picColor)
            colors.push_back(swatch->BackColor());
        return colors;
    }

    // Order: FullScreen, then the four colours. Each is nullopt when the value is absent, so a
    // test can tell "not written" from "written empty".
    std::vector<std::optional<std::string>> StoredValues() const
    {
        std::vector<std::optional<std::string>> values;
        for (const char* name : {"FullScreen", "EmptyColor", "OKColor", "WarningColor", "ErrorColor"})
            values.push_back(Get(kMonitorKey, name));
        return values;
    }
};

// In decimal these are 16776960, 65280, 65535 and 255, the strings OK writes when nothing else was
// chosen.
const std::vector<int32_t> kDefaultColors{0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF};

} // namespace

// The third ProgID is lower case, so the registry lookup finds it as written here.
TEST_F(PropertiesTest, ComponentsAreCreatedByTheirProgIds)
{
    auto& registry = zel::ComponentRegistry::Instance();
    EXPECT_NE(registry.CreateAs<zel::StatusMonitor>("ZELMonitor.StatusMonitor"), nullptr);
    EXPECT_NE(registry.CreateAs<zel::PropertyPage>("ZELMonitor.PropertyPage"), nullptr);
    EXPECT_NE(registry.CreateAs<zel::EditPIFComponent>("zelmonitor.editpif"), nullptr);
}

// In "not numbers", "12|34" shows as 12 because its leading digits are read. "cyan" and "1e99"
// fall back to the defaults, and so does the absent WarningColor. "no" leaves full screen off.
TEST_F(PropertiesTest, TheWindowShowsTheStoredSettingsOrTheirDefaults)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        bool fullScreen;
        std::vector<int32_t> colors;
    };
    const Case cases[] = {
        {"nothing stored", {}, false, kDefaultColors},
        {"all stored",
         {{"FullScreen", "true"}, {"EmptyColor", "1"}, {"OKColor", "2"}, {"WarningColor", "3"}, {"ErrorColor", "4"}},
         true,
         {1, 2, 3, 4}},
        {"not numbers", {{"FullScreen", "no"}, {"EmptyColor", "cyan"}, {"OKColor", "12|34"}, {"ErrorColor", "1e99"}},
         false,
         {0xFFFF00, 12, 0x00FFFF, 0x0000FF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All five values are deleted before each case, so one case's stored settings cannot leak
        // into the next.
        zel::RegEntry registry;
        registry.CreateKey(kMonitorKey);
        for (const char* name : {"FullScreen", "EmptyColor", "OKColor", "WarningColor", "ErrorColor"})
            registry.DeleteValue(name);
        for (const auto& [name, value] : c.stored)
            Set(kMonitorKey, name, value);
        zel::frmProperties& window = Edit();
        EXPECT_EQ(window.chkMode->isChecked(), c.fullScreen);
        EXPECT_EQ(Swatches(window), c.colors);
        // Cancelling closes the window, so the next Edit loads the new case instead of reusing the
        // old state.
        window.cmdCancel->click();
    }
    // A key that does not exist shows the defaults too.
    zel::frmProperties& window = Edit("Monitors\\Nowhere");
    EXPECT_EQ(Swatches(window), kDefaultColors);
    // A missing key is not an error when reading: no message box appears.
    EXPECT_TRUE(boxes.Requests().empty());
}

// The stored values cannot be read as colours, so OK replaces them with the defaults and writes
// all five. The host is told even though the user changed nothing, and the window closes.
TEST_F(PropertiesTest, OkWritesAllFiveValuesAndAlwaysNotifiesTheHost)
{
    Set(kMonitorKey, "EmptyColor", "cyan");
    Set(kMonitorKey, "OKColor", "not a colour");
    zel::frmProperties& window = Edit();
    EXPECT_TRUE(window.isVisible());
    window.cmdOK->click();
    EXPECT_EQ(StoredValues(), (std::vector<std::optional<std::string>>{"false", "16776960", "65280", "65535", "255"}));
    EXPECT_EQ(application->updated, std::vector<std::string>{kMonitorKey});
    EXPECT_EQ(zel::PropertyPage::OpenWindow(), nullptr);
}

// Swatch 2 holds the stored 4210752, so the dialog opens there and its answer 0x123456 replaces
// it. Swatch 3 opens at the default 0x0000FF (255), and the queued nullopt leaves it unchanged.
// Clicking the mode box turns FullScreen on.
TEST_F(PropertiesTest, ChangeOpensTheColourDialogAtTheSwatchColourAndCancelChangesNothing)
{
    Set(kMonitorKey, "WarningColor", "4210752");
    zel::frmProperties& window = Edit();
    dialogs->colors = {std::optional<int32_t>(0x123456), std::nullopt};
    window.cmdChange[2]->click();
    window.cmdChange[3]->click();
    EXPECT_EQ(dialogs->colorRequests, (std::vector<int32_t>{4210752, 0x0000FF}));
    EXPECT_EQ(Swatches(window), (std::vector<int32_t>{0xFFFF00, 0x00FF00, 0x123456, 0x0000FF}));
    window.chkMode->click();
    window.cmdOK->click();
    EXPECT_EQ(StoredValues(),
              (std::vector<std::optional<std::string>>{"true", "16776960", "65280", std::to_string(0x123456), "255"}));
}

// A colour choice and a mode change are both made, then discarded: all five values stay absent.
TEST_F(PropertiesTest, CancelWritesNothingAndTellsNoOne)
{
    zel::frmProperties& window = Edit();
    dialogs->colors = {std::optional<int32_t>(7)};
    window.cmdChange[0]->click();
    window.chkMode->click();
    window.cmdCancel->click();
    EXPECT_EQ(StoredValues(), std::vector<std::optional<std::string>>(5));
    EXPECT_TRUE(application->updated.empty());
    EXPECT_EQ(zel::PropertyPage::OpenWindow(), nullptr);
}

// The second Edit reuses the same window, loads the second key's OKColor of 99 over the unsaved
// choice of 7, and OK writes only under the second key.
TEST_F(PropertiesTest, ASecondCallBringsTheSameWindowWithTheOtherKeyAndDropsUnsavedChoices)
{
    Set("Monitors\\Second", "OKColor", "99");
    zel::frmProperties& first = Edit();
    dialogs->colors = {std::optional<int32_t>(7)};
    first.cmdChange[1]->click();
    zel::frmProperties& second = Edit("Monitors\\Second");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.MonitorKey(), "Monitors\\Second");
    EXPECT_EQ(Swatches(second)[1], 99);
    second.cmdOK->click();
    EXPECT_EQ(Get("Monitors\\Second", "OKColor"), "99");
    EXPECT_EQ(Get(kMonitorKey, "OKColor"), std::nullopt);
    EXPECT_EQ(application->updated, std::vector<std::string>{"Monitors\\Second"});
}

// Writing under a key that does not exist fails: one box names the key and the window stays open.
// The update has already gone to the host.
TEST_F(PropertiesTest, AFailedWriteIsShownAndKeepsTheWindowOpen)
{
    zel::frmProperties& window = Edit("Monitors\\Nowhere");
    window.cmdOK->click();
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_NE(boxes.Requests()[0].text.find("Monitors\\Nowhere"), std::string::npos);
    EXPECT_EQ(zel::PropertyPage::OpenWindow(), &window);
    // The host still hears of the OK; Cancel then closes the window.
    EXPECT_EQ(application->updated, std::vector<std::string>{"Monitors\\Nowhere"});
    window.cmdCancel->click();
    EXPECT_EQ(zel::PropertyPage::OpenWindow(), nullptr);
}

// With no host application registered, the settings are still stored before the single box
// appears, and the window closes anyway.
TEST_F(PropertiesTest, AMissingHostApplicationIsShownAfterTheSettingsAreStored)
{
    zel::ComponentRegistry::Instance().Unregister(zel::kHostApplicationProgId);
    zel::frmProperties& window = Edit();
    window.cmdOK->click();
    EXPECT_EQ(Get(kMonitorKey, "ErrorColor"), "255");
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(zel::PropertyPage::OpenWindow(), nullptr);
}

// Each checked caption comes from its resource id in language 1033. The Help button asks for the
// window's fixed help context.
TEST_F(PropertiesTest, CaptionsComeFromTheResourceStringsAndHelpOpensItsContext)
{
    zel::frmProperties& window = Edit();
    EXPECT_EQ(window.windowTitle().toStdString(), zel::GetResString(30072));
    EXPECT_EQ(window.tabProperties->tabText(0).toStdString(), zel::GetResString(30074));
    EXPECT_EQ(window.Label1[3]->Caption(), zel::GetResString(30078));
    EXPECT_EQ(window.cmdChange[0]->text().toStdString(), zel::GetResString(30073));
    EXPECT_EQ(window.chkMode->text().toStdString(), zel::GetResString(30079));
    EXPECT_EQ(window.cmdOK->text().toStdString(), zel::GetResString(30004));
    window.cmdHelp->click();
    ASSERT_EQ(help.Requests().size(), 1u);
    EXPECT_EQ(help.Requests()[0].context, 31014);
}

namespace {

// Drives the slide-show setup window, which EditPIF shows modally, so tests act on it from a timer
// fired inside the modal loop.
class SlideShowSetupTest : public ComponentsTest {
protected:
    // Runs EditPIF for the settings file; `operate` acts on the modal window
    // once it shows. A window left open is cancelled so the test goes on.
    bool EditPIF(const std::string& settingsFile, const std::function<void(zel::frmAddOn&)>& operate)
    {
        bool operated = false;
        // A zero-delay timer queued before the blocking call fires once EditPIF's modal loop runs,
        // finding the window as the active modal widget. If no modal widget is found, operated
        // stays false and the expectation below reports it.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<zel::frmAddOn*>(QApplication::activeModalWidget());
            if (!window)
                return;
            operated = true;
            operate(*window);
            // Records whether the window stayed open after operate, then cancels it, so EditPIF
            // returns instead of blocking the test.
            leftOpen = window->isVisible();
            if (leftOpen)
                window->cmdCancel->click();
        });
        // "C:\\Jobs" is the directory the window reports through Directory(). The result is true
        // only when OK wrote the file.
        const bool result = zel::EditPIFComponent(dialogs).EditPIF("C:\\Jobs", settingsFile, 1033);
        EXPECT_TRUE(operated) << "the setup window did not show modally";
        return result;
    }

    // Every slide-show test uses one settings file in the temp folder, read back by SettingsBytes.
    std::string Settings(const std::string& bytes) { return WriteFile("FL200.INI", bytes); }
    std::string SettingsBytes() const { return ReadBytes(temp / "FL200.INI"); }

    bool leftOpen = false;
};

// A part program whose slide-show section names a show file, with CRLF line ends as the written
// file keeps them.
const std::string kWithShow = "[Part]\r\nName=FL-200\r\n[SlideShow]\r\nFile=C:\\Shows\\FL200.SLD\r\n";

} // namespace

// A checked run box, an enabled Browse and the stored path show the show is active. Cancel is the
// default button, and OK writes the bytes back unchanged.
TEST_F(SlideShowSetupTest, AnActiveShowIsLoadedAndOkWritesItBack)
{
    const std::string file = Settings(kWithShow);
    const bool result = EditPIF(file, [](zel::frmAddOn& window) {
        EXPECT_TRUE(window.chkRtsmRun->isChecked());
        EXPECT_TRUE(window.cmdBrowse->isEnabled());
        EXPECT_EQ(window.lblFile->text().toStdString(), "C:\\Shows\\FL200.SLD");
        EXPECT_EQ(window.Directory(), "C:\\Jobs");
        EXPECT_EQ(window.windowTitle().toStdString(), zel::GetResString(30059));
        EXPECT_TRUE(window.cmdCancel->isDefault());
        window.cmdOK->click();
    });
    EXPECT_TRUE(result);
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(SettingsBytes(), kWithShow);
}

// With no SlideShow section, OK appends one with an empty File entry after the existing lines.
TEST_F(SlideShowSetupTest, WithoutASlideShowSectionTheShowIsOffAndOkWritesAnEmptyFile)
{
    const std::string file = Settings("[Part]\r\nName=FL-200\r\n");
    EXPECT_TRUE(EditPIF(file, [](zel::frmAddOn& window) {
        EXPECT_FALSE(window.chkRtsmRun->isChecked());
        EXPECT_FALSE(window.cmdBrowse->isEnabled());
        EXPECT_EQ(window.lblFile->text().toStdString(), "");
        window.cmdOK->click();
    }));
    EXPECT_EQ(SettingsBytes(), "[Part]\r\nName=FL-200\r\n[SlideShow]\r\nFile=\r\n");
}

// The station's DefaultSlideDirectory becomes the dialog's starting folder. The request asks for
// an existing file with filter index 1 and no preset name, and OK writes the chosen path.
TEST_F(SlideShowSetupTest, BrowseAsksForAnExistingFileFromTheStationFolderAndOkWritesTheChoice)
{
    Set("ZelStation", "DefaultSlideDirectory", "C:\\Shows");
    const std::string file = Settings("[Part]\r\nName=FL-200\r\n");
    dialogs->files = {std::optional<std::string>("C:\\Shows\\NEW.SLD")};
    EXPECT_TRUE(EditPIF(file, [](zel::frmAddOn& window) {
        window.chkRtsmRun->click();
        EXPECT_TRUE(window.cmdBrowse->isEnabled());
        window.cmdBrowse->click();
        EXPECT_EQ(window.lblFile->text().toStdString(), "C:\\Shows\\NEW.SLD");
        window.cmdOK->click();
    }));
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    const zel::OpenFileRequest& request = dialogs->fileRequests[0];
    EXPECT_EQ(request.title, zel::GetResString(30062));
    EXPECT_EQ(request.filter, zel::GetResString(30063));
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.initialDirectory, "C:\\Shows");
    EXPECT_EQ(request.fileName, "");
    EXPECT_TRUE(request.mustExist);
    EXPECT_EQ(SettingsBytes(), "[Part]\r\nName=FL-200\r\n[SlideShow]\r\nFile=C:\\Shows\\NEW.SLD\r\n");
}

// No station folder is stored here, so the dialog starts in the component's own folder.
TEST_F(SlideShowSetupTest, WithoutAStationFolderTheDialogStartsInTheComponentFolder)
{
    const std::string file = Settings(kWithShow);
    EditPIF(file, [](zel::frmAddOn& window) {
        window.cmdBrowse->click();
        window.cmdCancel->click();
    });
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(dialogs->fileRequests[0].initialDirectory, zel::ComponentDirectory().string());
}

// Unchecking blanks the label but keeps ChosenPath, so checking again shows it. What OK writes
// follows the box: unchecked means an empty File.
TEST_F(SlideShowSetupTest, UncheckingWritesAnEmptyFileAlthoughAPathWasChosen)
{
    const std::string file = Settings(kWithShow);
    dialogs->files = {std::optional<std::string>("C:\\Shows\\OTHER.SLD")};
    EXPECT_TRUE(EditPIF(file, [](zel::frmAddOn& window) {
        window.cmdBrowse->click();
        window.chkRtsmRun->click();
        EXPECT_FALSE(window.cmdBrowse->isEnabled());
        EXPECT_EQ(window.lblFile->text().toStdString(), "");
        EXPECT_EQ(window.ChosenPath(), "C:\\Shows\\OTHER.SLD");
        // Checked again, the label shows what OK would write.
        window.chkRtsmRun->click();
        EXPECT_EQ(window.lblFile->text().toStdString(), "C:\\Shows\\OTHER.SLD");
        window.chkRtsmRun->click();
        window.cmdOK->click();
    }));
    EXPECT_EQ(SettingsBytes(), "[Part]\r\nName=FL-200\r\n[SlideShow]\r\nFile=\r\n");
}

// The first cancelled dialog empties the path, while a later cancel keeps the last choice. The
// third dialog opens preset to "C:\\Shows\\B.SLD".
TEST_F(SlideShowSetupTest, CancellingTheFirstFileDialogEmptiesTheChosenPath)
{
    const std::string file = Settings(kWithShow);
    dialogs->files = {std::nullopt, std::optional<std::string>("C:\\Shows\\B.SLD"), std::nullopt};
    EXPECT_TRUE(EditPIF(file, [](zel::frmAddOn& window) {
        window.cmdBrowse->click();
        EXPECT_EQ(window.lblFile->text().toStdString(), "");
        // Later a cancelled dialog keeps its last choice.
        window.cmdBrowse->click();
        window.cmdBrowse->click();
        EXPECT_EQ(window.lblFile->text().toStdString(), "C:\\Shows\\B.SLD");
        window.cmdBrowse->click();  // no answer left: cancelled
        EXPECT_EQ(window.ChosenPath(), "C:\\Shows\\B.SLD");
        window.cmdOK->click();
    }));
    EXPECT_EQ(dialogs->fileRequests.at(2).fileName, "C:\\Shows\\B.SLD");
}

// The empty queue cancels the first dialog, so OK writes an empty File even though a show was
// stored.
TEST_F(SlideShowSetupTest, CancelledFirstDialogThenOkWritesAnEmptyFile)
{
    const std::string file = Settings(kWithShow);
    EXPECT_TRUE(EditPIF(file, [](zel::frmAddOn& window) {
        window.cmdBrowse->click();  // cancelled
        window.cmdOK->click();
    }));
    EXPECT_EQ(SettingsBytes(), "[Part]\r\nName=FL-200\r\n[SlideShow]\r\nFile=\r\n");
}

// Both the Cancel button and reject return false and leave the file's bytes as they were.
TEST_F(SlideShowSetupTest, CancelAndEscapeWriteNothing)
{
    const std::string file = Settings(kWithShow);
    dialogs->files = {std::optional<std::string>("C:\\Shows\\X.SLD")};
    EXPECT_FALSE(EditPIF(file, [](zel::frmAddOn& window) {
        window.cmdBrowse->click();
        window.chkRtsmRun->click();
        window.cmdCancel->click();
    }));
    EXPECT_FALSE(EditPIF(file, [](zel::frmAddOn& window) { window.reject(); }));
    EXPECT_EQ(SettingsBytes(), kWithShow);
}

// The folder does not exist, so the write fails. The box shows resource string 30176 formatted
// with the path, and the window stays open, so the helper's cancel ends the run with false.
TEST_F(SlideShowSetupTest, AFailedWriteIsShownAndTheWindowStaysOpen)
{
    const std::string file = (temp / "no-such-folder" / "FL200.INI").string();
    EXPECT_FALSE(EditPIF(file, [](zel::frmAddOn& window) {
        window.cmdOK->click();
        EXPECT_TRUE(window.isVisible());
    }));
    EXPECT_TRUE(leftOpen);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, zel::FormatResString(30176, {file}));
}

// Each description|pattern pair becomes "description (patterns)". Semicolon lists are split,
// trimmed and joined by spaces, and "*.*" becomes "*". Empty input, or a description with no
// pattern, yields no filter.
TEST(StandardDialogsTest, FilterListsBecomeQtNameFilters)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Slide shows (*.sld)|*.sld|All files (*.*)|*.*", {"Slide shows (*.sld)", "All files (*)"}},
        {"Pictures|*.wmf;*.emf; *.bmp", {"Pictures (*.wmf *.emf *.bmp)"}},
        {"", {}},
        {"Lonely description", {}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(zel::detail::QtNameFilters(filter), expected) << filter;
}

// A native path below a mapped drive folder is rewritten with the drive letter and backslashes.
// "/srv/cmm/data/B.SLD" lies below both mappings and becomes D:, the longer match. "/srv/cmmx"
// only shares a text prefix, so it stays as given.
TEST_F(SlideShowSetupTest, ChosenFilesBelowAMappedDriveAreWrittenAsTheHostWritesThem)
{
    Set("Platform\\Drives", "C", "/srv/cmm");
    Set("Platform\\Drives", "D", "/srv/cmm/data/");
    const std::pair<const char*, const char*> cases[] = {
        {"/srv/cmm/Shows/A.SLD", "C:\\Shows\\A.SLD"},
        {"/srv/cmm/data/B.SLD", "D:\\B.SLD"},
        {"/srv/cmmx/C.SLD", "/srv/cmmx/C.SLD"},
        {"/home/op/D.SLD", "/home/op/D.SLD"},
    };
    for (const auto& [native, host] : cases)
        EXPECT_EQ(zel::detail::HostPathOf(native), host) << native;
}

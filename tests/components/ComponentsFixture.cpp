/*
 * Builds the shared fixture that every components test starts from. The constructor fixes the
 * regional formats and time zone, registers the inspection data, a factory for the recording host
 * application and the three components, resets the string resources to language 1033 with a help
 * file, and seeds the status and monitor keys in the settings store. The destructor undoes the
 * process-wide registration and help file, so the next test starts clean. ScriptedDialogs answers
 * from its queues and logs every request. Set and Get each open their own RegEntry, so no registry
 * handle is kept between calls.
 */
#include "ComponentsFixture.h"

#include "components/EditPIF.h"
#include "components/PropertyPage.h"
#include "components/StatusMonitor.h"
#include "platform/ComponentRegistry.h"
#include "platform/RegEntry.h"
#include "platform/modStringRes.h"

#include <chrono>
#include <ctime>

namespace zeltest {

namespace {

// The instant the manual clock starts at: a calendar day plus 14:07:09. It never moves unless a
// test advances it, so every formatted time is the same on every run.
constexpr auto kClockStart = std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours{14} +
                             std::chrono::minutes{7} + std::chrono::seconds{9};

} // namespace

// Records the initial colour before looking at the queue, so a cancelled request is still counted.
// With colors {0x123456, nullopt}, the first call returns 0x123456, the second returns the queued
// nullopt, and a third finds the queue empty and also returns nullopt.
std::optional<int32_t> ScriptedDialogs::ChooseColor(int32_t initial)
{
    colorRequests.push_back(initial);
    if (colors.empty())
        return std::nullopt;
    const std::optional<int32_t> answer = colors.front();
    colors.pop_front();
    return answer;
}

// Works like ChooseColor: the whole request is kept for later checks of its title, filter and
// folders, then the front answer is popped, and an empty queue cancels.
std::optional<std::string> ScriptedDialogs::OpenFile(const zel::OpenFileRequest& request)
{
    fileRequests.push_back(request);
    if (files.empty())
        return std::nullopt;
    const std::optional<std::string> answer = files.front();
    files.pop_front();
    return answer;
}

// The clock is shared, so windows built with it, such as frmStatusMonitor, read the same instant
// the test controls.
ComponentsTest::ComponentsTest() : clock(std::make_shared<zel::ManualClock>(zel::ClockSeconds{kClockStart}))
{
    // Fixed decimal separator, date and time formats and UTC, so numbers and times format the same
    // on any machine.
    environment.Set("ZELMON_DECIMAL", ".")
        .Set("ZELMON_SHORT_DATE", "M/d/yyyy")
        .Set("ZELMON_LONG_TIME", "h:mm:ss tt")
        .Set("TZ", "UTC");
    // tzset makes the C library reread TZ; without it, local time conversions could keep the zone
    // the process started with.
    tzset();
    zel::scenario::ScenarioInspectionData::Register(data);
    // The factory captures the shared pointer by value, so every creation returns this test's
    // RecordingHostApplication, whose updated list the tests inspect.
    zel::ComponentRegistry::Instance().Register(zel::kHostApplicationProgId, [app = application] { return app; });
    zel::RegisterStatusMonitor();
    zel::RegisterPropertyPage();
    zel::RegisterEditPIF();
    // Resources are reset before the language is chosen, so strings loaded by an earlier test
    // cannot linger.
    zel::ResetResources();
    zel::SetResourceLanguage(1033);
    zel::SetHelpFile("ENURV.chm");
    // Gives the status and monitor keys their names, and the status key a ProgID, before any
    // component reads them.
    Set(kStatusKey, "Name", "Line 7 status");
    Set(kStatusKey, "ProgID", "ZELMonitor.StatusMonitor");
    Set(kMonitorKey, "Name", "Line 7");
    context->userKey = kUserKey;
}

ComponentsTest::~ComponentsTest()
{
    // The registry is a process-wide instance and the factory holds this test's application, so it
    // must be unregistered before the fixture goes away.
    zel::ComponentRegistry::Instance().Unregister(zel::kHostApplicationProgId);
    zel::SetHelpFile("");
}

// CreateKey comes first, so writing to a key that does not exist yet still succeeds.
void ComponentsTest::Set(const std::string& key, const std::string& name, const std::string& value)
{
    zel::RegEntry registry;
    registry.CreateKey(key);
    registry.SetString(name, value);
}

// TestKey guards OpenKey, so a missing key yields nullopt without creating it. Scanning ValueNames
// separates a value stored as an empty string (returns "") from an absent value (nullopt).
std::optional<std::string> ComponentsTest::Get(const std::string& key, const std::string& name) const
{
    zel::RegEntry registry;
    if (!registry.TestKey(key))
        return std::nullopt;
    registry.OpenKey(key);
    for (const std::string& value : registry.ValueNames()) {
        if (value == name)
            return registry.GetString(name);
    }
    return std::nullopt;
}

// Returns the full path as a string, ready to pass to components that take file names.
std::string ComponentsTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    const auto file = temp / name;
    WriteBytes(file, bytes);
    return file.string();
}

std::vector<std::string> ComponentsTest::BoxTitles() const
{
    std::vector<std::string> titles;
    for (const zel::MessageBoxRequest& request : boxes.Requests())
        titles.push_back(request.title);
    return titles;
}

} // namespace zeltest

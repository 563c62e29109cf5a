/*
 * Carries out the station's scenario lines: it advances a shared manual clock and runs the status
 * window's timer handler, and opens the two settings dialogs with one shared standard-dialog
 * object that answers from the queue.
 */
#include "player/StationActions.h"

#include "components/frmStatusMonitor.h"

namespace zel::player {

StationActions::StationActions(hostjson::JsonLineWriter& out, int32_t language)
    : m_out(out), m_language(language), m_dialogs(std::make_shared<hostjson::JsonStandardDialogs>(out))
{
}

std::optional<std::string> StationActions::Tick(int32_t seconds)
{
    // Without a status monitor the clock is not moved either.
    if (!m_status)
        return "no status monitor (zelmon run --status KEY)";
    // The clock moves before the tick so the timer handler reads the advanced time.
    m_clock->Advance(std::chrono::seconds(seconds));
    frmStatusMonitor* window = m_status->Window();
    if (!window)
        return "no status window";
    window->Timer1Tick();
    return std::nullopt;
}

std::optional<std::string> StationActions::EditProperties(const std::string& key)
{
    PropertyPage(m_dialogs).EditProperties(key, std::string(), m_language);
    return std::nullopt;
}

std::optional<std::string> StationActions::EditPIF(const std::string& dir, const std::string& file)
{
    const bool result = EditPIFComponent(m_dialogs).EditPIF(dir, file, m_language);
    // The dialog's result is printed because the method itself only reports whether it ran.
    m_out.Write({{"editPIF", {{"file", file}, {"result", result}}}});
    return std::nullopt;
}

} // namespace zel::player

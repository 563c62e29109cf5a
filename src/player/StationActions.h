// What a scenario does at the station besides feeding the components the
// host's events and messages: moving the status window's clock on, opening
// the configuration screen's two settings dialogs, and queueing the answers
// of the standard dialogs those open.
#pragma once

#include "components/EditPIF.h"
#include "components/PropertyPage.h"
#include "components/StatusMonitor.h"
#include "components/StatusMonitorClock.h"
#include "hostjson/JsonLineWriter.h"
#include "hostjson/JsonStandardDialogs.h"
#include "scenario/ScenarioEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zel::player {

class StationActions {
public:
    // out must outlive the actions; the dialogs print to it. `language` is
    // the language the configuration screen asks the dialogs for.
    StationActions(hostjson::JsonLineWriter& out, int32_t language);

    // The status monitor whose clock ticks; none until one is set.
    void SetStatusMonitor(StatusMonitor* monitor) { m_status = monitor; }
    // The clock a status monitor created for a scenario reads.
    std::shared_ptr<ManualClock> Clock() const { return m_clock; }

    // Each returns none when done, else why not.
    std::optional<std::string> Tick(int32_t seconds);
    std::optional<std::string> EditProperties(const std::string& key);
    // Returns once the modal window is closed; prints {"editPIF":{"file":F,"result":R}}.
    std::optional<std::string> EditPIF(const std::string& dir, const std::string& file);
    void Queue(const scenario::DialogAnswer& answer) { m_dialogs->Queue(answer); }

private:
    hostjson::JsonLineWriter& m_out;
    int32_t m_language;
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    std::shared_ptr<hostjson::JsonStandardDialogs> m_dialogs;
    StatusMonitor* m_status = nullptr;
};

} // namespace zel::player

/*
 * Builds the topic names and compact JSON payloads for one monitor with nlohmann::json. Every
 * payload goes through Dump, so text with a bad byte still yields a message. The state, offline
 * and run messages all carry the same station and monitor fields, which lets a consumer join them.
 */
#include "publish/PublishMessages.h"
#include "publish/PublishSettings.h"

#include "document/Icon.h"
#include "document/Slide.h"
#include "document/SlideShow.h"
#include "document/Value.h"
#include "history/ZELHistoryLog.h"
#include "report/IsoDate.h"
#include "report/ShowValues.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace zel {

namespace {

using nlohmann::json;

// Text from the show files is UTF-8 in memory; a stray invalid byte must not
// make the whole message fail.
std::string Dump(const json& message)
{
    return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

MonitorTopics TopicsFor(std::string_view station, std::string_view monitorKey)
{
    std::string base = "zelmonitor/" + TopicLevel(station);
    std::string key;
    for (const char c : monitorKey)
        key += c == '\\' ? '/' : (c == '+' || c == '#') ? '_' : c;
    // With an empty key, the three topics sit directly under the station.
    if (!key.empty())
        base += "/" + key;
    return {base + "/state", base + "/run", base + "/slide.png"};
}

const char* RunStateName(RunState state)
{
    switch (state) {
    case RunState::Running:
        return "running";
    case RunState::Finished:
        return "finished";
    case RunState::Aborted:
        return "aborted";
    case RunState::Idle:
        break;
    }
    // Idle, and any value outside the enum, both map to "idle".
    return "idle";
}

std::string StateJson(const MonitorState& state, bool online)
{
    json history = json::array();
    for (const RunSummary& run : state.history)
        history.push_back({{"record", run.record}, {"time", run.time}, {"tolerance", run.tolerance}});
    json message = {
        {"station", state.station},
        {"monitor", state.monitor},
        {"online", online},
        {"show", state.show},
        {"run", RunStateName(state.run)},
        {"worst", state.worst},
        {"statusText", state.statusText},
        {"started", state.started ? json(*state.started) : json(nullptr)},
        {"slide", {{"name", state.slideName}, {"position", state.slidePosition}, {"count", state.slideCount}}},
        {"counts",
         {{"empty", state.counts[0]}, {"ok", state.counts[1]}, {"warning", state.counts[2]}, {"error", state.counts[3]}}},
        {"history", std::move(history)},
    };
    // When no colours are set, the "colors" field is left out entirely.
    if (state.colors) {
        const auto& c = *state.colors;
        message["colors"] = {{"empty", HtmlColor(c[0])}, {"ok", HtmlColor(c[1])}, {"warning", HtmlColor(c[2])},
                             {"error", HtmlColor(c[3])}};
    }
    return Dump(message);
}

std::string HtmlColor(int32_t storedColor)
{
    char text[8];
    // Red is in the low byte. Example: 0x0000FF gives "#ff0000" and 0xFF0000 gives "#0000ff". The
    // buffer holds '#', six hex digits and the terminator.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", storedColor & 0xFF, (storedColor >> 8) & 0xFF,
                  (storedColor >> 16) & 0xFF);
    return text;
}

std::string OfflineJson(std::string_view station, std::string_view monitor)
{
    return Dump({{"station", station}, {"monitor", monitor}, {"online", false}});
}

std::array<int32_t, 4> CountIcons(const SlideShow& show)
{
    std::array<int32_t, 4> counts{};
    for (const Slide& slide : show.Slides())
        for (const Icon& icon : slide.Icons()) {
            const int16_t status = icon.WorstTolerance();
            // Any status outside 1 to 3 is counted in slot 0, as empty.
            ++counts[status >= 1 && status <= 3 ? status : 0];
        }
    return counts;
}

std::string RunJson(std::string_view station, std::string_view monitor, const SlideShow& show,
                    const ZELHistoryLog& record)
{
    json values = json::array();
    for (const ShowValue& entry : ListValues(show)) {
        // A value with no measured number is sent as null, while its display text is still sent.
        const auto measured = MeasuredNumber(*entry.value);
        values.push_back({
            {"slide", entry.slide->Name()},
            {"icon", entry.icon->Name()},
            {"feature", FeatureLabel(*entry.icon)},
            {"row", entry.value->Row()},
            {"column", entry.value->Column()},
            {"value", measured ? json(*measured) : json(nullptr)},
            {"text", entry.value->DisplayText()},
            {"status", entry.value->Tolerance()},
        });
    }
    const json message = {
        {"station", station},
        {"monitor", monitor},
        {"record", record.ID()},
        {"time", FormatIsoDateTime(record.Timestamp())},
        {"show", show.Name()},
        {"status", record.Status()},
        {"tolerance", record.Tolerance()},
        {"values", std::move(values)},
    };
    return Dump(message);
}

} // namespace zel

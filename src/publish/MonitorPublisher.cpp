/*
 * Watches a CommonMonitor as an observer and publishes the station's state as retained JSON and a
 * picture of the slide on screen over MQTT. The constructor sets up the connection with an offline
 * last will on the state topic, and an encoder whose callback publishes each PNG retained on the
 * slide topic. A run's start and end publish the state at once, while value and view changes go
 * through single-shot timers throttled to an interval. Detach, reached from MonitorEnding or the
 * destructor, publishes the last picture and state and closes the connection.
 */
#include "publish/MonitorPublisher.h"

#include "document/Slide.h"
#include "document/SlideShow.h"
#include "history/ZELHistoryLog.h"
#include "monitor/CommonMonitor.h"
#include "platform/Guards.h"
#include "report/IsoDate.h"
#include "view/IconScale.h"

#include <unistd.h>

#include <algorithm>

namespace zel {

namespace {

using Clock = std::chrono::steady_clock;

// The runs the state lists, for a page that opens in the middle of a shift.
constexpr size_t kHistoryRuns = 10;

// For example, station S1, key A\B and process 4321 give zelmon/S1/A/B/4321; backslashes become
// slashes.
std::string ClientId(const std::string& station, const std::string& monitorKey)
{
    // Unique per process: a restarted station must not take over the old
    // session, whose last will would then mark the new one offline.
    std::string key = monitorKey;
    std::replace(key.begin(), key.end(), '\\', '/');
    return "zelmon/" + station + "/" + key + "/" + std::to_string(::getpid());
}

} // namespace

MonitorPublisher::MonitorPublisher(CommonMonitor& monitor, const PublishSettings& settings, Options options)
    : m_monitor(&monitor),
      m_options(std::move(options)),
      m_station(settings.station),
      m_topics(TopicsFor(settings.station, m_options.monitorKey)),
      m_renderer(m_options.pictureWidth, m_options.pictureHeight)
{
    MqttOptions mqtt;
    mqtt.broker = settings.broker;
    mqtt.clientId = ClientId(m_station, m_options.monitorKey);
    mqtt.username = settings.username;
    mqtt.password = settings.password;
    mqtt.caFile = settings.caFile;
    mqtt.willTopic = m_topics.state;
    mqtt.willPayload = OfflineJson(m_station, m_options.monitorKey);
    m_connection = std::make_shared<MqttConnection>(std::move(mqtt));

    // The encoder's callback holds only a weak pointer, so a picture finished after the connection
    // is gone is dropped.
    std::weak_ptr<MqttConnection> connection = m_connection;
    const std::string topic = m_topics.slide;
    m_encoder = std::make_unique<PictureEncoder>([connection, topic](std::string png) {
        if (const auto target = connection.lock())
            target->PublishRetained(topic, std::move(png));
    });

    SlideView& view = m_renderer.View();
    view.SetColors(m_options.colors);
    view.SetIconScale(IconScale::FromStation());
    view.SetDisplay(StationStatusDisplay());

    m_stateTimer.setSingleShot(true);
    m_stateTimer.callOnTimeout([this] { IgnoringFailure([this] { PublishState(); }); });
    m_pictureTimer.setSingleShot(true);
    m_pictureTimer.callOnTimeout([this] { IgnoringFailure([this] { PublishPicture(); }); });

    // The observer is added before the first publication, and the state and picture go out at
    // once.
    monitor.AddObserver(*this);
    PublishState();
    PublishPicture();
}

MonitorPublisher::~MonitorPublisher()
{
    IgnoringFailure([this] { Detach(); });
}

std::unique_ptr<MonitorPublisher> MonitorPublisher::FromSettings(CommonMonitor& monitor, const std::string& monitorKey,
                                                                 const StatusColors& colors)
{
    const std::optional<PublishSettings> settings = ReadPublishSettings();
    if (!settings)
        return nullptr;
    Options options;
    options.monitorKey = monitorKey;
    options.colors = colors;
    return std::make_unique<MonitorPublisher>(monitor, *settings, std::move(options));
}

void MonitorPublisher::RunStarted(const SlideShow&)
{
    m_run = RunState::Running;
    // The start time is taken from the monitor's run time, formatted as an ISO date and time.
    m_started = FormatIsoDateTime(m_monitor->RunTime());
    PublishState();
    // A zero timer renders the picture on the next pass of the event loop.
    m_pictureTimer.start(0);
}

void MonitorPublisher::ValuesChanged(const SlideShow& show, const std::vector<const Icon*>&)
{
    // Only timers here: a report must stay as quick as without publishing
    // (the worst status of a large show is a walk over every value).
    Throttle(m_stateTimer, m_lastState, m_options.stateInterval);
    // The picture is only refreshed when the show that reported is the one on screen.
    if (m_monitor->ShownDocument() == &show)
        Throttle(m_pictureTimer, m_lastPicture, m_options.pictureInterval);
}

void MonitorPublisher::RunEnded(const SlideShow& show, int16_t worst, const ZELHistoryLog* record, const ZELHistory*)
{
    m_run = RunState::Finished;
    m_worst = worst;
    FiledRun(show, record);
}

void MonitorPublisher::RunAborted(const SlideShow& show, const ZELHistoryLog* record, const ZELHistory*)
{
    m_run = RunState::Aborted;
    // An aborted run keeps no worst status.
    m_worst = 0;
    FiledRun(show, record);
}

void MonitorPublisher::FiledRun(const SlideShow& show, const ZELHistoryLog* record)
{
    // Without a record no run message or history entry is written, but the state is still
    // published.
    if (record) {
        m_connection->PublishQueued(m_topics.run, RunJson(m_station, m_options.monitorKey, show, *record));
        m_history.push_back({record->ID(), FormatIsoDateTime(record->Timestamp()), record->Tolerance()});
        // Only the kHistoryRuns newest runs are kept, oldest dropped first.
        while (m_history.size() > kHistoryRuns)
            m_history.pop_front();
    }
    PublishState();
    m_pictureTimer.start(0);
}

void MonitorPublisher::ViewChanged(const SlideShow*)
{
    Throttle(m_stateTimer, m_lastState, m_options.stateInterval);
    m_pictureTimer.start(0);
}

void MonitorPublisher::MonitorEnding()
{
    Detach();
}

void MonitorPublisher::Detach()
{
    // A second call does nothing, so MonitorEnding followed by the destructor detaches only once.
    if (!m_monitor)
        return;
    m_stateTimer.stop();
    // The last picture and state stay on the dashboard, greyed, instead of vanishing.
    if (m_pictureTimer.isActive()) {
        m_pictureTimer.stop();
        PublishPicture();
    }
    m_encoder->Flush();
    // The state is built before the monitor pointer is cleared, because CurrentState reads the
    // monitor.
    const std::string last = StateJson(CurrentState(), false);
    m_monitor->RemoveObserver(*this);
    m_monitor = nullptr;
    // The encoder is dropped after its flush, so no picture follows the final state.
    m_encoder.reset();
    m_connection->PublishRetained(m_topics.state, last);
    // Bounded: a broker that does not answer never holds up the monitor's end for long.
    m_connection->Close(std::chrono::milliseconds(3000));
}

MonitorState MonitorPublisher::CurrentState() const
{
    MonitorState state;
    state.station = m_station;
    state.monitor = m_options.monitorKey;
    state.run = m_run;
    state.worst = m_worst;
    // While a run is going, the worst status is read live from the active show.
    if (m_run == RunState::Running)
        if (const SlideShow* active = m_monitor->ActiveShow())
            state.worst = active->WorstTolerance();
    state.started = m_started;
    state.statusText = m_monitor->StatusText();
    state.history.assign(m_history.begin(), m_history.end());
    const StatusColors& colors = m_options.colors;
    state.colors = std::array<int32_t, 4>{colors.empty, colors.ok, colors.warning, colors.error};
    if (m_run != RunState::Idle)
        if (const SlideShow* active = m_monitor->ActiveShow()) {
            state.show = active->Name();
            state.counts = CountIcons(*active);
        }
    if (const SlideShow* shown = m_monitor->ShownDocument()) {
        const int32_t count = shown->Slides().Count();
        const int32_t position = shown->CurrentPosition();
        state.slideCount = count;
        // A position outside 1..count leaves the position and name unset; the count is still
        // given.
        if (position >= 1 && position <= count) {
            state.slidePosition = position;
            state.slideName = shown->ActiveSlide().Name();
        }
    }
    return state;
}

void MonitorPublisher::PublishState()
{
    if (!m_monitor)
        return;
    // A run's start and end go out at once; reports in between wait for the timer.
    m_stateTimer.stop();
    m_lastState = Clock::now();
    m_connection->PublishRetained(m_topics.state, StateJson(CurrentState()));
}

void MonitorPublisher::PublishPicture()
{
    if (!m_monitor || !m_encoder)
        return;
    m_lastPicture = Clock::now();
    const SlideShow* shown = m_monitor->ShownDocument();
    const int32_t position = shown ? shown->CurrentPosition() : 0;
    // With no slide on screen an empty image is submitted.
    if (!shown || position < 1 || position > shown->Slides().Count()) {
        m_encoder->Submit(QImage());  // no slide on screen: the picture is cleared
        return;
    }
    m_encoder->Submit(m_renderer.Render(shown->ActiveSlide()));
}

void MonitorPublisher::Throttle(QTimer& timer, Clock::time_point last, std::chrono::milliseconds interval)
{
    // A timer already running will publish anyway; a second start would only push it back.
    if (timer.isActive())
        return;
    // Waits out what is left of the interval since the last publication: with 1000 ms and a
    // publication 300 ms ago it starts at 700 ms, and with one 2 s ago at 0.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(last + interval - Clock::now());
    timer.start(std::max(wait, std::chrono::milliseconds(0)));
}

} // namespace zel

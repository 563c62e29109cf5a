/*
 * Plays scenario text into a ScenarioTarget one line at a time, driven by the Qt event loop. Run
 * connects the dispatcher's aboutToBlock signal to OnIdle, posts PlayNextLine and runs a private
 * QEventLoop until Finish quits it. Each line moves the phase from Waiting to Settling when it is
 * delivered, then to Tracing once the loop goes idle, where AfterLine writes the trace and
 * snapshots, and back to Waiting with a timer set for the next line. When the lines run out or an
 * error stops the run, Finish closes open modal windows, waits until every nested delivery has
 * returned, and then terminates the target once. Lines that input or station actions cannot carry
 * out are written as "ignored" records and do not stop the run.
 */
#include "player/ScenarioPlayer.h"

#include "hostapi/HostCodes.h"
#include "hostjson/ComponentWindows.h"
#include "platform/ErrorNumbers.h"
#include "player/StationActions.h"
#include "player/WindowTrace.h"
#include "scenario/ScenarioInspectionData.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <type_traits>

namespace zel::player {

using hostjson::Json;

namespace {

// How long to look again while a line's own event loop, which is no modal
// window, still runs after the last line.
constexpr int kFinishRetryMs = 50;
// How often to look whether the person closed the last window.
constexpr int kLingerPollMs = 200;

// Delivers the host's program event, the status first in its data.
void DeliverProgram(ScenarioTarget& target, ProgramStatus status, std::vector<Variant> data = {})
{
    // The status always comes first. A start line's data, for example, becomes {status, empty
    // Variant, settings}.
    data.insert(data.begin(), Variant(HostCode(status)));
    target.ProcessEvent(HostCode(MonitorEvent::Program), data);
}

} // namespace

// Members are initialised in declaration order, so m_text already holds the scenario when m_lines
// is built from it, and m_order exists before m_input is given it.
ScenarioPlayer::ScenarioPlayer(std::string scenarioText, ScenarioTarget& target,
                               scenario::ScenarioInspectionData& data, hostjson::JsonLineWriter& out,
                               PlayerOptions options, StationActions* station)
    : m_text(std::move(scenarioText)),
      m_lines(m_text),
      m_target(target),
      m_data(data),
      m_out(out),
      m_options(std::move(options)),
      m_station(station),
      m_input(m_order)
{
    // The folder is created here, so a folder that cannot be created throws from the constructor
    // before any line plays.
    if (m_options.snapshotFolder)
        m_snapshots.emplace(*m_options.snapshotFolder);
}

ScenarioPlayer::~ScenarioPlayer() = default;

std::optional<Error> ScenarioPlayer::Run()
{
    // The loop going idle (about to wait for events) is the moment a line's
    // effects, posted events included, have run; a nested loop of a modal
    // window goes idle too, which is how lines reach modal windows.
    const QMetaObject::Connection idle = connect(QAbstractEventDispatcher::instance(),
                                                 &QAbstractEventDispatcher::aboutToBlock, this, &ScenarioPlayer::OnIdle);
    // Waiting lets the posted PlayNextLine pass its phase guard.
    m_phase = Phase::Waiting;
    // A zero-delay timer makes the first line play inside m_loop.exec rather than before it.
    QTimer::singleShot(0, this, &ScenarioPlayer::PlayNextLine);
    m_loop.exec();
    // After this, idles of any other loop no longer reach OnIdle.
    disconnect(idle);
    // Stop keeps only the first error, so this is the one that ended the run.
    return m_error;
}

void ScenarioPlayer::PlayNextLine()
{
    // A timer that fires while a line is settling or the run is finishing or done does nothing.
    // For example, a pace timer queued before Stop is ignored.
    if (m_phase != Phase::Waiting)
        return;
    const std::optional<scenario::TextLine> line = m_lines.Next();
    if (!line) {
        if (m_options.keepOpen) {
            m_phase = Phase::Lingering;
            LingerUntilClosed();
        } else {
            Finish();
        }
        return;
    }
    m_line = line->number;
    // The delay is reset to the pace, and a wait line adds to it during Deliver: a pace of 100 and
    // a wait of 500 give 600 ms before the next line.
    m_nextDelay = m_options.paceMs;
    // Settling is set before delivery, so an idle inside a modal window this line opens already
    // traces the line and schedules the next one.
    m_phase = Phase::Settling;
    // A modal window the line opens keeps this call open while the
    // following lines play inside it; only the count tells.
    ++m_delivering;
    // Parse errors and delivery exceptions both end the run through Stop instead of escaping into
    // the event loop.
    try {
        Deliver(scenario::ParseLine(line->text, line->number), line->number);
    } catch (const Error& error) {
        Stop(error);
    } catch (const std::exception& error) {
        Stop(Error(err::kInternalError, "Scenario", error.what()));
    }
    // This runs only when Deliver returns, which for a line that opened a modal window is after
    // that window closes.
    --m_delivering;
}

// Maps each event kind to a target call, an operator input or a station action. The static_assert
// makes an event kind without a branch fail to compile.
void ScenarioPlayer::Deliver(const scenario::Event& event, int line)
{
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, scenario::StartEvent>) {
                DeliverProgram(m_target, ProgramStatus::Start, {Variant(), e.settings});
            } else if constexpr (std::is_same_v<E, scenario::EndEvent>) {
                DeliverProgram(m_target, ProgramStatus::End);
            } else if constexpr (std::is_same_v<E, scenario::AbortEvent>) {
                DeliverProgram(m_target, ProgramStatus::Abort);
            } else if constexpr (std::is_same_v<E, scenario::RestartEvent>) {
                // A restart reaches the component as a report event carrying kReportRestart.
                m_target.ProcessEvent(HostCode(MonitorEvent::Report), std::vector<Variant>{kReportRestart});
            } else if constexpr (std::is_same_v<E, scenario::ReportEvent>) {
                // The report is stored before the event so the component can read it while
                // handling the event.
                m_data.SetReport(e.report);
                m_target.ProcessEvent(HostCode(MonitorEvent::Report), std::vector<Variant>{kReportFeature});
            } else if constexpr (std::is_same_v<E, scenario::MessageEvent>) {
                m_target.ProcessMessage(e.id, Variant());
            } else if constexpr (std::is_same_v<E, scenario::RawEvent>) {
                m_target.ProcessEvent(e.id, e.data);
            } else if constexpr (std::is_same_v<E, scenario::WaitEvent>) {
                // A wait line delivers nothing and only lengthens the pause before the next line.
                m_nextDelay += e.ms;
            } else if constexpr (std::is_same_v<E, scenario::ClickEvent>) {
                // The input returns a reason when it cannot act. The ignored record names the
                // control, and the window when the line gave one.
                if (auto reason = m_input.Click(e)) {
                    Json what = {{"control", e.control}};
                    if (!e.window.empty())
                        what["window"] = e.window;
                    Ignored(line, std::move(what), *reason);
                }
            } else if constexpr (std::is_same_v<E, scenario::KeyEvent>) {
                if (auto reason = m_input.Press(e))
                    Ignored(line, {{"key", scenario::KeyName(e)}}, *reason);
            } else if constexpr (std::is_same_v<E, scenario::CloseEvent>) {
                if (auto reason = m_input.Close(e))
                    Ignored(line, e.window.empty() ? Json::object() : Json{{"window", e.window}}, *reason);
            } else if constexpr (std::is_same_v<E, scenario::TickEvent>) {
                // Station lines go through AtStation, so without station actions they are ignored
                // with a reason.
                AtStation(line, {{"event", "tick"}}, [&](StationActions& station) { return station.Tick(e.seconds); });
            } else if constexpr (std::is_same_v<E, scenario::EditPropertiesEvent>) {
                AtStation(line, {{"event", "editProperties"}},
                          [&](StationActions& station) { return station.EditProperties(e.key); });
            } else if constexpr (std::is_same_v<E, scenario::EditPIFEvent>) {
                AtStation(line, {{"event", "editPIF"}},
                          [&](StationActions& station) { return station.EditPIF(e.dir, e.file); });
            } else if constexpr (std::is_same_v<E, scenario::DialogAnswer>) {
                AtStation(line, {{"answer", e.kind == scenario::DialogKind::Colour ? "colour" : "file"}},
                          [&](StationActions& station) {
                              // Queueing cannot fail, so the answer reports none. It waits for the
                              // next standard dialog a settings dialog opens.
                              station.Queue(e);
                              return std::optional<std::string>();
                          });
            } else {
                static_assert(!sizeof(E), "every scenario event is delivered");
            }
        },
        event);
}

// Writes {"ignored":{"line":N, the keys of what, "reason":R}}. For example, a click on OK in
// window W that could not be done gives line, control "OK", window "W" and the reason.
void ScenarioPlayer::Ignored(int line, Json what, const std::string& reason)
{
    Json ignored = {{"line", line}};
    ignored.update(what);
    ignored["reason"] = reason;
    m_out.Write({{"ignored", std::move(ignored)}});
}

void ScenarioPlayer::AtStation(int line, Json what,
                               const std::function<std::optional<std::string>(StationActions&)>& action)
{
    // Without a station the action is never called.
    if (!m_station) {
        Ignored(line, std::move(what), "no station in this run");
        return;
    }
    if (const std::optional<std::string> reason = action(*m_station))
        Ignored(line, std::move(what), *reason);
}

// Settling becomes Tracing with AfterLine posted. While Finishing, Finish is posted once, because
// m_finishPending keeps repeated idles from queueing several timers.
void ScenarioPlayer::OnIdle()
{
    // Only arms timers: the dispatcher is in the middle of its work.
    if (m_phase == Phase::Settling) {
        m_phase = Phase::Tracing;
        QTimer::singleShot(0, this, &ScenarioPlayer::AfterLine);
    } else if (m_phase == Phase::Finishing && !m_finishPending) {
        m_finishPending = true;
        QTimer::singleShot(0, this, &ScenarioPlayer::Finish);
    }
}

void ScenarioPlayer::AfterLine()
{
    // Runs only for the line just traced; after Stop the phase is Finishing and the trace is
    // skipped.
    if (m_phase != Phase::Tracing)
        return;
    try {
        // The windows are collected once, so the trace and the snapshots describe the same set.
        const std::vector<QWidget*> windows = hostjson::ComponentWindows();
        if (m_options.trace)
            m_out.Write(TraceLine(m_line, windows));
        if (m_snapshots)
            m_snapshots->Take(m_line, windows);
    } catch (const Error& error) {
        // A snapshot that cannot be written ends the run with its file error.
        Stop(error);
        return;
    }
    m_phase = Phase::Waiting;
    QTimer::singleShot(m_nextDelay, this, &ScenarioPlayer::PlayNextLine);
}

// Keeps the first error only. Finishing makes pending line timers do nothing and lets the next
// idle post Finish.
void ScenarioPlayer::Stop(Error error)
{
    if (!m_error)
        m_error = std::move(error);
    m_phase = Phase::Finishing;
}

void ScenarioPlayer::LingerUntilClosed()
{
    if (m_phase != Phase::Lingering)
        return;
    const std::vector<QWidget*> windows = hostjson::ComponentWindows();
    // With no component window visible, including when there are none at all, the run finishes;
    // otherwise it looks again after kLingerPollMs.
    if (std::none_of(windows.begin(), windows.end(), [](const QWidget* window) { return window->isVisible(); })) {
        Finish();
        return;
    }
    QTimer::singleShot(kLingerPollMs, this, &ScenarioPlayer::LingerUntilClosed);
}

void ScenarioPlayer::Finish()
{
    // This call consumes the pending timer, so a later idle may post another.
    m_finishPending = false;
    if (m_phase == Phase::Done)
        return;
    m_phase = Phase::Finishing;
    // Terminate only once every line's delivery has returned: a modal
    // window still open is closed first, and its line finishes.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        hostjson::CloseModalWindow(*modal);
        return;
    }
    // A nested delivery still unwinding is waited for on a retry timer. The pending flag keeps
    // OnIdle from posting a second Finish meanwhile.
    if (m_delivering > 0) {
        m_finishPending = true;
        QTimer::singleShot(kFinishRetryMs, this, &ScenarioPlayer::Finish);
        return;
    }
    // Done before Terminate makes any Finish reached during termination return at once.
    m_phase = Phase::Done;
    try {
        m_target.Terminate();
    } catch (const Error& error) {
        // Stop sets the phase back to Finishing, which is why Done is set again below.
        Stop(error);
    } catch (const std::exception& error) {
        Stop(Error(err::kInternalError, "Terminate", error.what()));
    }
    m_phase = Phase::Done;
    // Quitting makes the exec in Run return.
    m_loop.quit();
}

} // namespace zel::player

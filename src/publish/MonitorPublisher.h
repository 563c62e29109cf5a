// Publishes one monitor to the plant's MQTT broker. It follows the monitor
// as an observer and sends its state (retained; at once at run start, end
// and abort; on a slide change and after reports at most 5 a second), each filed run,
// and the slide on screen as a PNG (on a slide change, at most once a second
// while its values change). Drawing happens on the monitor's thread; PNG
// encoding and the network each have a thread of their own, so the monitor
// never waits for the broker.
#pragma once

#include "monitor/MonitorObserver.h"
#include "publish/MqttConnection.h"
#include "publish/PictureEncoder.h"
#include "publish/PublishMessages.h"
#include "publish/PublishSettings.h"
#include "publish/SlideRenderer.h"
#include "report/RunReport.h"

#include <QTimer>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace zel {

class CommonMonitor;

class MonitorPublisher final : public MonitorObserver {
public:
    struct Options {
        std::string monitorKey;
        StatusColors colors;
        std::chrono::milliseconds stateInterval{200};
        std::chrono::milliseconds pictureInterval{1000};
        int pictureWidth = 800;
        int pictureHeight = 470;
    };

    // Connects in the background and attaches to the monitor, publishing
    // its state at once. Throws zel::Error as MqttConnection does.
    MonitorPublisher(CommonMonitor& monitor, const PublishSettings& settings, Options options);
    // Detaches, publishes the last state as offline and disconnects.
    ~MonitorPublisher() override;
    MonitorPublisher(const MonitorPublisher&) = delete;
    MonitorPublisher& operator=(const MonitorPublisher&) = delete;

    // A publisher when the station's settings name a broker, else none.
    // Throws zel::Error for settings it cannot use (broker address,
    // credentials file), so that the caller can say why.
    static std::unique_ptr<MonitorPublisher> FromSettings(CommonMonitor& monitor, const std::string& monitorKey,
                                                          const StatusColors& colors);

    const MonitorTopics& Topics() const { return m_topics; }
    MqttConnection& Connection() { return *m_connection; }

    void RunStarted(const SlideShow& show) override;
    void ValuesChanged(const SlideShow& show, const std::vector<const Icon*>& icons) override;
    void RunEnded(const SlideShow& show, int16_t worst, const ZELHistoryLog* record,
                  const ZELHistory* history) override;
    void RunAborted(const SlideShow& show, const ZELHistoryLog* record, const ZELHistory* history) override;
    void ViewChanged(const SlideShow* shown) override;
    void MonitorEnding() override;

private:
    MonitorState CurrentState() const;
    void PublishState();
    void PublishPicture();
    void FiledRun(const SlideShow& show, const ZELHistoryLog* record);
    // Starts the timer for the next publication no sooner than `interval` after the last.
    static void Throttle(QTimer& timer, std::chrono::steady_clock::time_point last,
                         std::chrono::milliseconds interval);
    void Detach();

    CommonMonitor* m_monitor;
    Options m_options;
    std::string m_station;
    MonitorTopics m_topics;
    RunState m_run = RunState::Idle;
    int16_t m_worst = 0;
    std::optional<std::string> m_started;
    std::deque<RunSummary> m_history;
    // The connection outlives the encoder, which hands it pictures.
    std::shared_ptr<MqttConnection> m_connection;
    SlideRenderer m_renderer;
    std::unique_ptr<PictureEncoder> m_encoder;
    QTimer m_stateTimer;
    QTimer m_pictureTimer;
    std::chrono::steady_clock::time_point m_lastState;
    std::chrono::steady_clock::time_point m_lastPicture;
};

} // namespace zel

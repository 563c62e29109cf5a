// Turns slide images into PNG bytes on a thread of its own, so that the
// monitor's thread only draws. The newest image wins: one still waiting
// when another comes is dropped, and results come out in submission order.
#pragma once

#include <QImage>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zel {

class PictureEncoder {
public:
    // `done` receives each PNG on the encoder's thread (empty bytes for a null image).
    explicit PictureEncoder(std::function<void(std::string png)> done);
    // Finishes the image being encoded, drops one still waiting.
    ~PictureEncoder();
    PictureEncoder(const PictureEncoder&) = delete;
    PictureEncoder& operator=(const PictureEncoder&) = delete;

    void Submit(QImage image);
    // Blocks until every image submitted so far is encoded and handed over.
    void Flush();

    static std::string EncodePng(const QImage& image);

private:
    void Run();

    std::function<void(std::string)> m_done;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QImage> m_waiting;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace zel

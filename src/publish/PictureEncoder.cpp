/*
 * One worker thread, started in the constructor, encodes the newest submitted image to PNG and
 * passes the bytes to the callback. Submit overwrites any image still waiting, and Flush blocks
 * until nothing is waiting or being encoded.
 */
#include "publish/PictureEncoder.h"

#include <QBuffer>

namespace zel {

PictureEncoder::PictureEncoder(std::function<void(std::string)> done)
    : m_done(std::move(done)), m_thread(&PictureEncoder::Run, this)
{
}

PictureEncoder::~PictureEncoder()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Clears the pending image so Run returns without encoding it.
        m_waiting.reset();
    }
    m_changed.notify_all();
    m_thread.join();
}

void PictureEncoder::Submit(QImage image)
{
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = std::move(image);
    }
    m_changed.notify_all();
}

void PictureEncoder::Flush()
{
    std::unique_lock lock(m_mutex);
    // Run notifies after each encode, which wakes this wait.
    m_changed.wait(lock, [&] { return !m_waiting && !m_busy; });
}

std::string PictureEncoder::EncodePng(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void PictureEncoder::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || m_waiting; });
        if (m_stopping)
            return;
        const QImage image = std::move(*m_waiting);
        m_waiting.reset();
        m_busy = true;
        // The lock is released while encoding and calling back, so Submit never waits for an
        // encode.
        lock.unlock();
        std::string png = EncodePng(image);
        m_done(std::move(png));
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace zel

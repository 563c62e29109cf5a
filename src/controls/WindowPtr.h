// The one way a window is owned. Like std::unique_ptr, but letting go of
// the window (reset, another window, the owner's end) hides it at once and
// deletes it with deleteLater: a window whose own event handler or modal
// loop is still on the stack is never deleted under its feet. A window its
// Qt parent has deleted first is simply gone.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>

namespace zel {

namespace detail {

// Hides the window and deletes it once control is back in the event loop;
// a deletion still pending when the application ends (a command that runs
// no event loop, or after its last one returned) is done before the
// application goes. Without an application nothing can be done: the window
// is left alone.
void ReleaseWindow(QObject& window);

} // namespace detail

// The window's type may be incomplete where the pointer is only held and read.
template <class Window>
class WindowPtr {
public:
    WindowPtr() = default;
    explicit WindowPtr(std::unique_ptr<Window> window) : m_window(window.get()), m_object(window.release()) {}
    ~WindowPtr() { reset(); }
    WindowPtr(WindowPtr&& other) noexcept
        : m_window(std::exchange(other.m_window, nullptr)), m_object(std::move(other.m_object))
    {
        other.m_object.clear();
    }
    WindowPtr& operator=(WindowPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_window = std::exchange(other.m_window, nullptr);
            m_object = std::move(other.m_object);
            other.m_object.clear();
        }
        return *this;
    }
    WindowPtr(const WindowPtr&) = delete;
    WindowPtr& operator=(const WindowPtr&) = delete;

    Window* get() const { return m_object.isNull() ? nullptr : m_window; }
    Window* operator->() const { return get(); }
    Window& operator*() const { return *get(); }
    explicit operator bool() const { return !m_object.isNull(); }

    // Lets go of the window: hidden now, deleted later.
    void reset()
    {
        QObject* const window = m_object.data();
        m_window = nullptr;
        m_object.clear();
        if (window)
            detail::ReleaseWindow(*window);
    }

private:
    Window* m_window = nullptr;
    QPointer<QObject> m_object;  // null once the window is gone, whoever deleted it
};

// A new window, owned by the pointer.
template <class Window, class... Args>
WindowPtr<Window> MakeWindow(Args&&... args)
{
    return WindowPtr<Window>(std::make_unique<Window>(std::forward<Args>(args)...));
}

} // namespace zel

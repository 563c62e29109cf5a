/*
 * Maps the core's message-box requests onto QMessageBox. Icon and button sets are translated into
 * Qt's, the box runs modally, and the pressed button comes back as one of the core's answer codes.
 * The service installs itself in its constructor and restores the previous one in its destructor,
 * so instances must end in reverse order of creation.
 */
#include "controls/WidgetMessageBox.h"

#include "platform/LogMessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace zel {

namespace {

QMessageBox::Icon ToQtIcon(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Critical: return QMessageBox::Critical;
    case MessageBoxIcon::Question: return QMessageBox::Question;
    case MessageBoxIcon::Exclamation: return QMessageBox::Warning;
    case MessageBoxIcon::Information: return QMessageBox::Information;
    case MessageBoxIcon::None: break;
    }
    // A value outside the enumeration falls through to no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::Ok: return QMessageBox::Ok;
    case MessageBoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageBoxButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

int ToAnswer(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return kAnswerCancel;
    case QMessageBox::Retry: return kAnswerRetry;
    case QMessageBox::Yes: return kAnswerYes;
    case QMessageBox::No: return kAnswerNo;
    // Any other result, Ok included, counts as Ok.
    default: return kAnswerOk;
    }
}

} // namespace

WidgetMessageBox::WidgetMessageBox() : m_previous(SetMessageBoxService(this)) {}

WidgetMessageBox::~WidgetMessageBox()
{
    SetMessageBoxService(m_previous);
}

int WidgetMessageBox::Show(const MessageBoxRequest& request)
{
    QMessageBox box(ToQtIcon(request.icon), QString::fromStdString(request.title),
                    QString::fromStdString(request.text), ToQtButtons(request.buttons));
    // Plain text, so markup-like characters in the core's text show as typed.
    box.setTextFormat(Qt::PlainText);
    return ToAnswer(box.exec());
}

void InstallWidgetMessageBox()
{
    // The only way to read the current service is to swap in null and put the old one straight
    // back.
    MessageBoxService* installed = SetMessageBoxService(nullptr);
    SetMessageBoxService(installed);
    if (installed)
        return;
    if (IsScreenless()) {
        static LogMessageBox log;  // installs itself
        return;
    }
    static WidgetMessageBox service;  // installs itself
}

bool IsScreenless()
{
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal"));
}

} // namespace zel

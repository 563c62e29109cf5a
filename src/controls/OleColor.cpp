#include "controls/OleColor.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <utility>

namespace zel {

namespace {

// The system colour indices a slide show or a window design may name.
constexpr std::array kSystemRoles{
    std::pair{0x01, QPalette::Window},           // desktop
    std::pair{0x04, QPalette::Window},           // menu
    std::pair{0x05, QPalette::Base},             // window background
    std::pair{0x06, QPalette::Shadow},           // window frame
    std::pair{0x07, QPalette::WindowText},       // menu text
    std::pair{0x08, QPalette::Text},             // window text
    std::pair{0x0D, QPalette::Highlight},        // highlight
    std::pair{0x0E, QPalette::HighlightedText},  // highlighted text
    std::pair{0x0F, QPalette::Button},           // button face
    std::pair{0x10, QPalette::Dark},             // button shadow
    std::pair{0x11, QPalette::PlaceholderText},  // grey text
    std::pair{0x12, QPalette::ButtonText},       // button text
    std::pair{0x14, QPalette::Light},            // 3-D highlight
    std::pair{0x15, QPalette::Shadow},           // 3-D dark shadow
    std::pair{0x16, QPalette::Midlight},         // 3-D light
    std::pair{0x17, QPalette::ToolTipText},      // tooltip text
    std::pair{0x18, QPalette::ToolTipBase},      // tooltip background
};

QColor SystemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    for (const auto& [systemIndex, role] : kSystemRoles)
        if (systemIndex == index)
            return palette.color(QPalette::Active, role);
    // An index without a counterpart shows as a button face, the commonest surface.
    return palette.color(QPalette::Active, QPalette::Button);
}

} // namespace

QColor ToQColor(int32_t color)
{
    if (color < 0)
        return SystemColor(color & 0xFF);
    const auto value = static_cast<uint32_t>(color);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QColor ButtonFaceColor()
{
    return SystemColor(0x0F);
}

} // namespace zel

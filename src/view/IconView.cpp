/*
 * Draws one slide icon into a PictureBox window. Initialize binds the slide view, icon and window,
 * applies the icon's font and colours, and measures the name. It then computes the stored size and
 * places the window. Paint lays out the frame, name band and one row per value at the stored size
 * and scales when the window differs. m_paintedVersion remembers the icon version last drawn, so
 * TestRepaint refreshes only after a change. Terminate releases the window and clears the
 * pointers.
 */
#include "view/IconView.h"

#include "document/Icon.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "controls/OleColor.h"
#include "controls/PictureBox.h"
#include "view/SlideView.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zel {

namespace {

// SizeView and Paint both use this strip, so a change here changes the line height and the bar's
// position together.
constexpr int kBarStrip = 4;  // pixels under a value line for its tolerance bar: 3 of bar, 1 of gap

const QColor kFrameLight(224, 224, 224);
const QColor kBevelShadow(128, 128, 128);
constexpr int kMinimumLineHeight = 16;
constexpr int kPictureSize = 16;

// A one-pixel horizontal or vertical line that leaves out its end point, as
// the layout counts them.
void Line(QPainter& painter, const QColor& color, int x0, int y0, int x1, int y1)
{
    // Each step is -1, 0 or 1, the direction of travel along that axis.
    const int stepX = (x1 > x0) - (x1 < x0);
    const int stepY = (y1 > y0) - (y1 < y0);
    if (stepX == 0 && stepY == 0)
        return;
    // The end point is dropped: Line(p, c, 0, 0, 5, 0) fills x 0..4 of row 0.
    const QPoint last(x1 - stepX, y1 - stepY);
    painter.fillRect(QRect(QPoint(std::min(x0, last.x()), std::min(y0, last.y())),
                           QPoint(std::max(x0, last.x()), std::max(y0, last.y()))),
                     color);
}

enum class Bevel { Raised, Sunken };

void DrawBevel(QPainter& painter, int left, int top, int right, int bottom, Bevel bevel)
{
    if (bevel == Bevel::Raised) {
        Line(painter, Qt::white, left, bottom, left, top);
        Line(painter, Qt::white, left, top, right, top);
        Line(painter, kBevelShadow, right, top, right, bottom);
        // The end x is left - 1 because the end point is left out, so the line still covers x =
        // left.
        Line(painter, kBevelShadow, right, bottom, left - 1, bottom);
    } else {
        Line(painter, Qt::white, left, bottom, right, bottom);
        Line(painter, Qt::white, right, bottom, right, top - 1);  // the corner (right, top) included
        Line(painter, kBevelShadow, right - 1, top, left, top);
        Line(painter, kBevelShadow, left, top, left, bottom);
    }
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void IconView::Initialize(SlideView& slideView, const zel::Icon& icon, PictureBox* window)
{
    if (!window)
        throw Error(err::kObjectNotSet, "IconView.Initialize",
                    "No window is free for the icon \"" + icon.Name() + "\".");
    m_slideView = &slideView;
    m_icon = &icon;
    m_window = window;
    // The order matters: the style sets the window font that MeasureText reads, SizeView needs
    // m_nameExtent, and Reposition needs m_storedSize.
    ApplyIconStyle();
    m_paintedVersion = -1;
    m_nameExtent = MeasureText(icon.Name());
    SizeView();
    Reposition();
    window->show();
}

void IconView::Terminate()
{
    if (m_window) {
        // The window with index 0 is only hidden; other windows are unloaded.
        if (m_window->Index() != 0)
            m_window->Unload();
        else
            m_window->hide();
    }
    // With the pointers cleared, Index returns -1 and TestRepaint and ForceRepaint do nothing.
    m_window = nullptr;
    m_icon = nullptr;
    m_slideView = nullptr;
}

int16_t IconView::Index() const
{
    return m_window ? m_window->Index() : int16_t{-1};
}

const std::string& IconView::Name() const
{
    return m_icon->Name();
}

void IconView::ApplyIconStyle()
{
    m_window->SetFontBold(m_icon->FontBold());
    m_window->SetFontSize(m_icon->FontSize());
    m_window->SetFontName(ToQString(m_icon->FontName()));
    // The host's title font is italic; an icon window must not inherit that.
    m_window->SetFontItalic(false);
    m_window->SetForeColor(m_icon->FontColor());
    m_window->SetBackColor(m_icon->NameColor());
}

QRect IconView::MeasureText(const std::string& text) const
{
    // Lines break at line feeds only; no word wrap.
    const QFontMetrics metrics(m_window->TextFont(), m_window);
    // Removing CR makes a CRLF count as one break.
    const QStringList lines = ToQString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The height is one line plus lineSpacing for each further line: 3 lines, height 13 and
    // spacing 15 give 43.
    const int height = metrics.height() + static_cast<int>(lines.size() - 1) * metrics.lineSpacing();
    return QRect(0, 0, width, height);
}

void IconView::SizeView()
{
    const TwipsPerPixel tpp = m_window->Tpp();
    const int32_t valueCount = m_icon->Values().Count();
    const QRect& name = m_nameExtent;
    // The width is computed in twips and turned back into pixels at the end: a name 50 pixels wide
    // at tpp.x 15 gives round(60 * 15) = 900 twips, i.e. 60 pixels.
    int32_t width = RoundHalfEven((name.width() + 10) * tpp.x);
    int32_t height = 0;
    if (valueCount <= 0) {
        // With no values only the name band is sized, at least kMinimumLineHeight tall.
        m_lineHeight = std::max(name.height(), kMinimumLineHeight);
        height = RoundHalfEven((m_lineHeight + 6) * tpp.y);
    } else {
        // The value field is as wide as DisplayDigits zeros in the window font.
        const QRect digits = MeasureText(std::string(static_cast<size_t>(m_icon->DisplayDigits()), '0'));
        // A tolerance bar gets its own strip under the number, clear of the digits.
        m_lineHeight = std::max(digits.height(), kMinimumLineHeight) + (m_slideView->Display().bars ? kBarStrip : 0);
        // A status mark takes a square of the line's height beside the number.
        const int markWidth = m_slideView->Display().marks ? m_lineHeight : 0;
        width = std::max(width, RoundHalfEven((digits.width() + 42 + markWidth) * tpp.x));
        // One line for the name band plus one per value: m_lineHeight 16 with 3 values gives 16 *
        // 4 + 8 = 72 pixels before conversion.
        height = RoundHalfEven((m_lineHeight * (valueCount + 1) + 8) * tpp.y);
    }
    m_storedSize = QSize(RoundHalfEven(width / tpp.x), RoundHalfEven(height / tpp.y));
}

geometry::IconBox IconView::StoredBox() const
{
    // The icon's stored position is converted from virtual host to host units, then to pixels with
    // the window's twips per pixel.
    const HostPoint position = m_slideView->ConvertVirtualHostToHost(m_icon->Left(), m_icon->Top());
    const TwipsPerPixel tpp = m_window->Tpp();
    return {RoundHalfEven(position.x / tpp.x), RoundHalfEven(position.y / tpp.y), m_storedSize.width(),
            m_storedSize.height()};
}

void IconView::Reposition()
{
    // The final box comes from the stored box, the slide view's icon factor and the host's pixel
    // size, computed in geometry::ScaledIconBox.
    const geometry::IconBox box = geometry::ScaledIconBox(StoredBox(), m_slideView->IconFactor(),
                                                          m_slideView->HostPixelWidth(),
                                                          m_slideView->HostPixelHeight());
    m_window->setGeometry(box.left, box.top, box.width, box.height);
}

void IconView::PaintTagLine(QPainter& host) const
{
    if (m_icon->DrawLeader())
        m_slideView->DrawTagLine(host, *this, m_icon->LeaderX(), m_icon->LeaderY(), m_icon->LeaderBendPoint(),
                                 m_icon->IsLeaderVertical(), m_icon->LeaderColor());
}

void IconView::FillRectangle(QPainter& painter, int32_t color, int32_t left, int32_t top, int32_t right,
                             int32_t bottom)
{
    // An empty or inverted rectangle draws nothing; a negative colour means the button face
    // colour.
    if (right <= left || bottom <= top)
        return;
    painter.fillRect(QRect(left, top, right - left, bottom - top), color < 0 ? ButtonFaceColor() : ToQColor(color));
}

void IconView::Paint(QPainter& painter)
{
    // Laid out at the stored size; a larger window scales the whole drawing,
    // so that frames, cells, pictures and text grow together.
    const int w = m_storedSize.width();
    const int h = m_storedSize.height();
    const int lh = m_lineHeight;
    // The scale is skipped for an empty stored size, which would otherwise divide by zero.
    if (m_window->size() != m_storedSize && !m_storedSize.isEmpty()) {
        painter.scale(static_cast<double>(m_window->width()) / w, static_cast<double>(m_window->height()) / h);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(m_window->TextFont());

    // The outer frame is light on the top and left and black on the right and bottom; the bottom
    // line ends at -1 so that it reaches x 0.
    Line(painter, kFrameLight, 0, h - 1, 0, 0);
    Line(painter, kFrameLight, 0, 0, w - 1, 0);
    Line(painter, Qt::black, w - 1, 0, w - 1, h - 1);
    Line(painter, Qt::black, w - 1, h - 1, -1, h - 1);
    DrawBevel(painter, 1, 1, w - 2, h - 2, Bevel::Raised);
    DrawBevel(painter, 2, 2, w - 3, lh + 3, Bevel::Sunken);  // the name band
    // The fill starts at y 2 and spans lh rows, inside the sunken band that runs to lh + 3.
    FillRectangle(painter, m_icon->NameColor(), 4, 2, w - 4, lh + 2);

    painter.setPen(ToQColor(m_icon->FontColor()));
    painter.drawText(m_nameExtent.translated(4, 2), Qt::AlignLeft | Qt::AlignTop, ToQString(m_icon->Name()));

    if (m_icon->Values().Count() > 0) {
        DrawBevel(painter, 2, lh + 4, w - 3, h - 3, Bevel::Sunken);  // the value area
        // Rows start just inside the value area's bevel at lh + 4, and each row is lh tall.
        int y = lh + 5;
        for (const Value& value : m_icon->Values()) {
            FillRectangle(painter, m_slideView->StatusColor(value.Tolerance()), 3, y, w - 4, y + lh);
            // Centred on the line; an odd line height puts the half pixel to the even side.
            const int pictureTop = RoundHalfEven(y + lh / 2.0 - kPictureSize / 2);
            painter.drawImage(5, pictureTop, m_slideView->GetImage(value.GeometricSymbol()));
            painter.drawImage(21, pictureTop,
                              m_slideView->GetTypeImage(value.Column(), value.IsLimitTolerance(), value.IsAverage()));

            const QString text = ToQString(value.DisplayText());
            // A text wider than the field starts at the left and is cut at the right.
            const Qt::Alignment horizontal =
                text.size() > m_icon->DisplayDigits() ? Qt::AlignLeft : Qt::AlignRight;
            const StatusDisplay& display = m_slideView->Display();
            // With marks on, a square lh wide is kept free at the right for the mark.
            const int textRight = display.marks ? w - 6 - lh : w - 6;
            painter.setPen(Qt::black);
            painter.drawText(QRect(QPoint(38, y), QPoint(textRight, y + lh - 1)), horizontal | Qt::AlignTop, text);
            if (display.marks)
                DrawStatusMark(painter, QRect(w - 4 - lh, y, lh, lh), value.Tolerance());
            if (display.bars) {
                // When ToleranceUse gives no value, no bar is drawn for that row.
                if (const auto use = ToleranceUse(value))
                    DrawToleranceBar(painter, QRect(QPoint(38, y + lh - kBarStrip), QPoint(textRight, y + lh - 2)), *use,
                                     ToQColor(m_slideView->ColorError()));
            }
            y += lh;
        }
    }
    // The version is stored only after a full paint, so TestRepaint skips icons that have not
    // changed since.
    m_paintedVersion = m_icon->Version();
}

void IconView::MouseDown(int16_t, int16_t, int32_t, int32_t)
{
    m_slideView->SignalIcon(*this);
}

void IconView::TestRepaint()
{
    // A terminated view has no window and is never refreshed.
    if (m_window && m_paintedVersion != m_icon->Version())
        m_window->Refresh();
}

void IconView::ForceRepaint()
{
    if (m_window)
        m_window->Refresh();
}

} // namespace zel

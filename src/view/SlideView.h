// Draws one slide of the loaded show on a host window: the picture (a
// metafile stretched into its rectangle, or a bitmap at its natural size),
// the slide name, and a leader line from each icon to its point of the
// picture. Each icon lives in a child window drawn by its own IconView; the
// slide view creates those views, connects itself to the host's and every
// icon window's paint, resize and mouse events and passes them on, and
// offers the views the conversions, status colours and pictures they need. Positions and
// sizes are in host units (twips). A station may have the icons drawn larger
// (IconScale); the view then decides one factor for all icons of the slide.
#pragma once

#include "view/IconScale.h"
#include "view/IconViewCollection.h"
#include "view/ImageList.h"
#include "view/SlideGeometry.h"
#include "view/StatusColors.h"
#include "view/StatusDisplay.h"

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QImage;
class QPainter;

namespace zel {

class Bitmap;
class Metafile;
class Slide;
class SlideViewOwner;

class SlideView {
public:
    // The default status colours, as the monitor settings give them.
    static constexpr int32_t kDefaultColorEmpty = StatusColors().empty;
    static constexpr int32_t kDefaultColorOK = StatusColors().ok;
    static constexpr int32_t kDefaultColorWarning = StatusColors().warning;
    static constexpr int32_t kDefaultColorError = StatusColors().error;

    SlideView();
    ~SlideView();
    SlideView(const SlideView&) = delete;
    SlideView& operator=(const SlideView&) = delete;

    // The image lists are copied (their pictures are shared, not duplicated).
    // From here on the view paints the host and follows its events, and
    // those of every icon window it shows, by itself.
    void Initialize(SlideViewOwner& owner, PictureBox& host, const ImageList& symbols, const ImageList& types);
    // Drops the owner and the picture, terminates and removes every icon
    // view, and stops following the host's events.
    void Terminate();

    // Shows another slide, or none. The slide is not owned and must outlive
    // its display. Throws zel::Error when the owner has no window for an icon;
    // the icons before it stay shown.
    void SetSlide(const Slide* slide);
    const Slide* CurrentSlide() const { return m_slide; }

    // Host events, as the view's connections deliver them. HostPaint loads
    // the pending picture, then draws picture, name and leaders; a failing
    // step is skipped, never reported.
    void HostPaint(QPainter& painter);
    void HostResize();
    // The view is locked: presses and moves on the host do nothing.
    void HostMouseDown(int16_t, int16_t, int32_t, int32_t) {}
    void HostMouseMove(int16_t, int16_t, int32_t, int32_t) {}

    // Icon window events, by the window's control index; nothing without a slide.
    void ViewPaint(int16_t index, QPainter& painter);
    void ViewMouseDown(int16_t index, int16_t button, int16_t shift, int32_t x, int32_t y);
    void ViewMouseMove(int16_t index, int16_t button, int16_t shift, int32_t x, int32_t y);
    void ViewMouseUp(int16_t index, int16_t button, int16_t shift, int32_t x, int32_t y);

    // After a report: repaints only the icons whose Version changed.
    void TestRepaint();
    // After a colour change: the host and every icon.
    void ForceRepaint();
    void HostRefresh();

    int32_t ColorEmpty() const { return m_colors.empty; }
    void SetColorEmpty(int32_t color) { m_colors.empty = color; }
    int32_t ColorOK() const { return m_colors.ok; }
    void SetColorOK(int32_t color) { m_colors.ok = color; }
    int32_t ColorWarning() const { return m_colors.warning; }
    void SetColorWarning(int32_t color) { m_colors.warning = color; }
    int32_t ColorError() const { return m_colors.error; }
    void SetColorError(int32_t color) { m_colors.error = color; }
    const StatusColors& Colors() const { return m_colors; }
    // All four at once; repaint with ForceRepaint.
    void SetColors(const StatusColors& colors) { m_colors = colors; }
    // The colour of a tolerance status: 1 OK, 2 warning, 3 error, anything else empty.
    int32_t StatusColor(int16_t status) const { return m_colors.ForStatus(status); }

    // Status marks and tolerance bars in the value lines; set before the
    // slide is shown, as they change the icons' widths.
    const StatusDisplay& Display() const { return m_display; }
    void SetDisplay(const StatusDisplay& display) { m_display = display; }

    // The monitor locks the view at once and never unlocks it: icons stay
    // where their positions put them and presses are only reported.
    bool Locked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }

    int32_t HostWidth() const;
    int32_t HostHeight() const;
    int32_t HostPixelWidth() const;
    int32_t HostPixelHeight() const;
    TwipsPerPixel Tpp() const;

    // How large icons are drawn; Off (the default) draws them as stored.
    // Changing it lays the shown slide's icons out again.
    const zel::IconScale& IconScale() const { return m_iconScale; }
    void SetIconScale(const zel::IconScale& scale);
    // The factor the shown slide's icons are drawn at: 1 when Off, else the
    // fixed factor or with Auto the slide's zoom, lowered where icons would
    // overlap more than their stored layout does.
    double IconFactor() const { return m_iconFactor; }
    // The shown slide's zoom (geometry::SlideZoom) by its picture; 1 before
    // the picture is read, without a picture, or without a slide.
    double SlideZoom() const;

    // Draws one leader on the host: from the centre of the view's window to
    // the point x, y of the picture (thousandths), bent at `bend` percent.
    void DrawTagLine(QPainter& host, const IconView& view, int32_t x, int32_t y, int16_t bend, bool vertical,
                     int32_t color) const;
    HostPoint ConvertVirtualHostToHost(int32_t x, int32_t y) const;
    HostPoint ConvertPictureToHost(int32_t x, int32_t y) const;

    // Symbol picture n, falling back to picture 1.
    const QImage& GetImage(int16_t symbol) const;
    // The type label of a report column, or the averaged-value mark for an
    // averaged deviation; falls back to symbol picture 13.
    const QImage& GetTypeImage(int16_t column, bool limitTolerance, bool averaged) const;

    // Passes a pressed icon to the owner; whatever the owner does wrong is ignored.
    void SignalIcon(IconView& view);
    IconViewCollection& Views() { return m_views; }
    const IconViewCollection& Views() const { return m_views; }

    void SizePicture();
    // Creates and loads the picture component the slide's picture file asks
    // for. A file that cannot be read leaves no picture. The components do
    // not need the painter to read a file.
    void LoadPicture(QPainter& painter);
    void LoadPicture();
    void ClearPicture();
    const PictureRect& PictureRectangle() const { return m_picture; }
    bool PicturePending() const { return m_picturePending; }
    bool HasMetafile() const { return m_metafile != nullptr; }
    bool HasBitmap() const { return m_bitmap != nullptr; }

private:
    // Each event goes to its member; a failure that gets out is shown, as
    // for every window event.
    void ConnectHost(PictureBox& host);
    void ConnectIconWindow(PictureBox& window);
    static void Disconnect(std::vector<QMetaObject::Connection>& connections);
    HostSize Host() const;
    void RemoveViews();
    // Decides the icon factor and moves and sizes every icon window by it.
    void LayOutIcons();
    void DrawPicture(QPainter& painter);
    void DrawSlideName(QPainter& painter);

    SlideViewOwner* m_owner = nullptr;
    QPointer<PictureBox> m_host;  // may be deleted before the view
    std::vector<QMetaObject::Connection> m_hostConnections;
    std::vector<QMetaObject::Connection> m_iconConnections;
    ImageList m_symbols;
    ImageList m_types;
    IconViewCollection m_views;
    bool m_locked = false;
    PictureRect m_picture;
    bool m_picturePending = false;
    std::shared_ptr<Metafile> m_metafile;
    std::shared_ptr<Bitmap> m_bitmap;
    const Slide* m_slide = nullptr;
    StatusColors m_colors;
    zel::IconScale m_iconScale;
    double m_iconFactor = 1;
    StatusDisplay m_display;
};

} // namespace zel

/*
 * Draws one slide on a host picture box and keeps one icon view per slide icon. SetSlide rebuilds
 * the views, connects each icon window's paint and mouse signals, lays the icons out and refreshes
 * the host. The host's paint loads a pending picture, then draws the picture, the slide name and
 * each leader. A resize recomputes the picture rectangle and the icon layout. Icon-window events
 * are routed by control index through the collection. Each connected handler runs inside
 * ShowingFailure, and leaders are placed in thousandths of m_picture.
 */
#include "view/SlideView.h"

#include "document/Slide.h"
#include "graphics/Bitmap.h"
#include "graphics/GraphicsComponents.h"
#include "graphics/Metafile.h"
#include "platform/ComponentRegistry.h"
#include "platform/Guards.h"
#include "controls/OleColor.h"
#include "controls/PictureBox.h"
#include "controls/Twips.h"
#include "view/SlideViewOwner.h"

#include <QPainter>

namespace zel {

SlideView::SlideView() = default;

SlideView::~SlideView()
{
    // Terminate is also called explicitly by owners. A second call finds no views or connections
    // left and only clears what is already empty.
    Terminate();
}

void SlideView::Initialize(SlideViewOwner& owner, PictureBox& host, const ImageList& symbols, const ImageList& types)
{
    m_owner = &owner;
    m_host = &host;
    m_symbols = symbols;
    m_types = types;
    m_colors = StatusColors();
    m_locked = false;
    m_iconScale = {};
    m_iconFactor = 1;
    m_views.Initialize(*this);
    // With no slide yet, SizePicture sets the whole host as the picture, so conversions work
    // before SetSlide.
    SizePicture();
    // ConnectHost drops any earlier host connections first, so a repeated Initialize does not
    // connect the host twice.
    ConnectHost(host);
}

void SlideView::Terminate()
{
    m_owner = nullptr;
    m_metafile.reset();
    m_bitmap.reset();
    // RemoveViews disconnects icon-window signals before unloading views, so no event reaches a
    // view being torn down.
    RemoveViews();
    m_views.Terminate();
    Disconnect(m_hostConnections);
}

void SlideView::ConnectHost(PictureBox& host)
{
    Disconnect(m_hostConnections);
    // The host is the context object of each connection, so Qt drops the connections when the host
    // is destroyed. Mouse coordinates arrive as doubles and are rounded half-even.
    m_hostConnections = {
        QObject::connect(&host, &PictureBox::Paint, &host,
                         [this](QPainter& painter) { ShowingFailure("SlideViewPaint", [&] { HostPaint(painter); }); }),
        QObject::connect(&host, &PictureBox::Resized, &host,
                         [this] { ShowingFailure("SlideViewResize", [this] { HostResize(); }); }),
        QObject::connect(&host, &PictureBox::MouseDown, &host,
                         [this](int16_t button, int16_t shift, double x, double y) {
                             ShowingFailure("SlideViewMouseDown", [&] {
                                 HostMouseDown(button, shift, RoundHalfEven(x), RoundHalfEven(y));
                             });
                         }),
        QObject::connect(&host, &PictureBox::MouseMove, &host,
                         [this](int16_t button, int16_t shift, double x, double y) {
                             ShowingFailure("SlideViewMouseMove", [&] {
                                 HostMouseMove(button, shift, RoundHalfEven(x), RoundHalfEven(y));
                             });
                         }),
    };
}

void SlideView::ConnectIconWindow(PictureBox& window)
{
    // By the window's control index, as the view finds its icon views.
    PictureBox* const box = &window;
    m_iconConnections.push_back(QObject::connect(box, &PictureBox::Paint, box, [this, box](QPainter& painter) {
        // Index is read at event time, so the lookup follows the window's current control index.
        ShowingFailure("IconViewPaint", [&] { ViewPaint(box->Index(), painter); });
    }));
    using IconMouse = void (SlideView::*)(int16_t, int16_t, int16_t, int32_t, int32_t);
    // Builds one handler per member pointer, so down, move and up share the same routing and
    // failure handling.
    const auto mouse = [this, box](IconMouse member) {
        return [this, box, member](int16_t button, int16_t shift, double x, double y) {
            ShowingFailure("IconViewMouse", [&] {
                (this->*member)(box->Index(), button, shift, RoundHalfEven(x), RoundHalfEven(y));
            });
        };
    };
    m_iconConnections.push_back(QObject::connect(box, &PictureBox::MouseDown, box, mouse(&SlideView::ViewMouseDown)));
    m_iconConnections.push_back(QObject::connect(box, &PictureBox::MouseMove, box, mouse(&SlideView::ViewMouseMove)));
    m_iconConnections.push_back(QObject::connect(box, &PictureBox::MouseUp, box, mouse(&SlideView::ViewMouseUp)));
}

void SlideView::Disconnect(std::vector<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
    connections.clear();
}

void SlideView::RemoveViews()
{
    Disconnect(m_iconConnections);
    // Item 1 is always terminated, which unloads its window, and only then removed. Positions
    // therefore never shift under the loop.
    while (m_views.Count() > 0) {
        m_views.Item(1).Terminate();
        m_views.Remove(1);
    }
}

void SlideView::SetSlide(const Slide* slide)
{
    RemoveViews();
    // Forget the old slide before the refresh, so that its name is not painted again.
    m_slide = nullptr;
    // ClearPicture also refreshes the host. With m_slide null, that paint draws nothing.
    ClearPicture();
    // A null slide leaves the host empty, with no views and no picture.
    if (!slide)
        return;
    m_slide = slide;
    m_iconFactor = 1;
    for (const Icon& icon : slide->Icons())
        ConnectIconWindow(*m_views.Add(icon, m_owner ? m_owner->CreateIcon() : nullptr).View());
    // The picture is normally read at the first host paint, not here.
    m_picturePending = true;
    // Icons that follow the slide's zoom need the picture's size before they are placed.
    if (m_iconScale.mode == zel::IconScale::Mode::Auto)
        IgnoringFailure([&] { LoadPicture(); });
    LayOutIcons();
    // SetBackColor comes after layout, and Refresh last, so the first paint sees the final icon
    // positions.
    m_host->SetBackColor(slide->BackColor());
    m_host->Refresh();
}

void SlideView::SetIconScale(const zel::IconScale& scale)
{
    m_iconScale = scale;
    if (!m_slide)
        return;
    // The picture is read only while still pending, so a loaded picture is not read again.
    if (m_picturePending && m_iconScale.mode == zel::IconScale::Mode::Auto)
        IgnoringFailure([&] { LoadPicture(); });
    LayOutIcons();
    // Leaders are drawn on the host, so the host is refreshed along with every icon window.
    ForceRepaint();
}

double SlideView::SlideZoom() const
{
    if (!m_slide)
        return 1;
    // A metafile's own size is given in pixels at 96 dpi, a bitmap's in pixels of the screen.
    constexpr double kTwipsPerMetafilePixel = 1440.0 / 96;
    // Example: a metafile 640 pixels wide counts as 640 x 15 = 9600 twips.
    const TwipsPerPixel tpp = Tpp();
    if (m_metafile)
        return geometry::SlideZoom(m_slide->GetPicturePosition(), Host(),
                                   m_metafile->Width() * kTwipsPerMetafilePixel,
                                   m_metafile->Height() * kTwipsPerMetafilePixel);
    if (m_bitmap)
        return geometry::SlideZoom(m_slide->GetPicturePosition(), Host(), m_bitmap->Width() * tpp.x,
                                   m_bitmap->Height() * tpp.y);
    return 1;
}

void SlideView::LayOutIcons()
{
    // A fixed factor is kept from hiding values too: on a smaller window
    // than it was chosen for, grown icons would cover their neighbours' lines.
    std::vector<geometry::IconBox> stored;
    stored.reserve(static_cast<size_t>(m_views.Count()));
    // Boxes at factor 1, in pixels, as LargestScaleKeepingOverlap compares them.
    for (const auto& view : m_views)
        stored.push_back(view->StoredBox());
    // Example: a wanted factor of 2 where two icons would start to overlap at about 1.6 gives a
    // factor near 1.6. Reposition then applies that factor to each view.
    m_iconFactor = geometry::LargestScaleKeepingOverlap(stored, m_iconScale.Wanted(SlideZoom()), HostPixelWidth(),
                                                        HostPixelHeight());
    for (const auto& view : m_views)
        view->Reposition();
}

HostSize SlideView::Host() const
{
    // Twips, as doubles; the pixel sizes below come from the widget itself.
    return {m_host->Width(), m_host->Height()};
}

TwipsPerPixel SlideView::Tpp() const
{
    return m_host->Tpp();
}

int32_t SlideView::HostWidth() const
{
    return RoundHalfEven(m_host->Width());
}

int32_t SlideView::HostHeight() const
{
    return RoundHalfEven(m_host->Height());
}

int32_t SlideView::HostPixelWidth() const
{
    return m_host->width();
}

int32_t SlideView::HostPixelHeight() const
{
    return m_host->height();
}

void SlideView::SizePicture()
{
    const HostSize host = Host();
    // Without a slide, the picture is the whole host. A loaded metafile is stretched; a bitmap
    // keeps its pixel size. Otherwise the slide's percentages apply, which also covers a picture
    // that is still pending.
    if (!m_slide)
        m_picture = geometry::WholeHost(host);
    else if (m_metafile)
        m_picture = geometry::MetafileRect(m_slide->GetPicturePosition(), host);
    else if (m_bitmap)
        m_picture = geometry::BitmapRect(m_slide->GetPicturePosition(), host, m_bitmap->Width(), m_bitmap->Height(),
                                         Tpp());
    else
        m_picture = geometry::PercentRect(m_slide->GetPicturePosition(), host);
}

void SlideView::LoadPicture(QPainter& /*painter*/)
{
    // The painter is not used; both overloads load the same way.
    LoadPicture();
}

void SlideView::LoadPicture()
{
    // Cleared first, so a failing file is not retried on every paint.
    m_picturePending = false;
    const std::string& file = m_slide->PictureFile();
    try {
        switch (PictureKindOf(file)) {
        case PictureKind::Metafile:
            m_metafile = ComponentRegistry::Instance().CreateAs<Metafile>(kMetafileProgId);
            m_metafile->LoadFile(file);
            break;
        case PictureKind::Bitmap:
            m_bitmap = ComponentRegistry::Instance().CreateAs<Bitmap>(kBitmapProgId);
            m_bitmap->LoadFile(file);
            break;
        case PictureKind::None:
            break;
        }
    } catch (...) {
        // A picture that cannot be read is no picture: leaders follow the slide's percentages.
        m_metafile.reset();
        m_bitmap.reset();
    }
    // Rerun so m_picture matches whichever picture did or did not load.
    SizePicture();
}

void SlideView::ClearPicture()
{
    m_metafile.reset();
    m_bitmap.reset();
    m_picturePending = false;
    // The host repaints without the old picture.
    HostRefresh();
}

void SlideView::HostPaint(QPainter& painter)
{
    if (!m_slide)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Each step is guarded on its own, so a failing picture does not stop the name or the leaders.
    if (m_picturePending)
        IgnoringFailure([&] { LoadPicture(painter); });
    IgnoringFailure([&] { DrawPicture(painter); });
    IgnoringFailure([&] { DrawSlideName(painter); });
    // DrawTagLine reads this width for its pen width and cap style.
    m_host->SetDrawWidth(2);
    for (const auto& view : m_views)
        IgnoringFailure([&] { view->PaintTagLine(painter); });
}

void SlideView::DrawPicture(QPainter& painter)
{
    const TwipsPerPixel tpp = Tpp();
    // Twips to pixels per axis: a left of 3000 twips at 15 twips per pixel is pixel 200.
    const int left = RoundHalfEven(m_picture.left / tpp.x);
    const int top = RoundHalfEven(m_picture.top / tpp.y);
    // Whatever pen or transform the drawers set is undone before the name is drawn.
    painter.save();
    if (m_metafile)
        m_metafile->Draw(painter, left, top, RoundHalfEven(m_picture.width / tpp.x),
                         RoundHalfEven(m_picture.height / tpp.y));
    else if (m_bitmap)
        m_bitmap->Draw(painter, left, top);
    painter.restore();
}

void SlideView::DrawSlideName(QPainter& painter)
{
    // The text area starts 2 pixels in from the top-left corner and runs to the last pixel row and
    // column.
    const QRect area(QPoint(2, 2), QPoint(m_host->width() - 1, m_host->height() - 1));
    painter.setFont(m_host->TextFont());
    painter.setPen(ToQColor(m_host->ForeColor()));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(m_slide->Name()));
}

void SlideView::HostResize()
{
    // Before any slide, a resize changes nothing, not even the whole-host rectangle.
    if (!m_slide)
        return;
    SizePicture();
    LayOutIcons();
}

void SlideView::ViewPaint(int16_t index, QPainter& painter)
{
    if (!m_slide)
        return;
    // A paint event must not fail; an icon that cannot be drawn stays as it was.
    if (IconView* view = m_views.Find(index))
        IgnoringFailure([&] { view->Paint(painter); });
}

void SlideView::ViewMouseDown(int16_t index, int16_t button, int16_t shift, int32_t x, int32_t y)
{
    if (!m_slide)
        return;
    if (IconView* view = m_views.Find(index))
        view->MouseDown(button, shift, x, y);
}

void SlideView::ViewMouseMove(int16_t index, int16_t button, int16_t shift, int32_t x, int32_t y)
{
    if (!m_slide)
        return;
    if (IconView* view = m_views.Find(index))
        view->MouseMove(button, shift, x, y);
}

void SlideView::ViewMouseUp(int16_t index, int16_t button, int16_t shift, int32_t x, int32_t y)
{
    if (!m_slide)
        return;
    if (IconView* view = m_views.Find(index))
        view->MouseUp(button, shift, x, y);
}

void SlideView::TestRepaint()
{
    for (const auto& view : m_views)
        view->TestRepaint();
}

void SlideView::ForceRepaint()
{
    HostRefresh();
    for (const auto& view : m_views)
        view->ForceRepaint();
}

void SlideView::HostRefresh()
{
    if (m_host)
        m_host->Refresh();
}

void SlideView::DrawTagLine(QPainter& host, const IconView& view, int32_t x, int32_t y, int16_t bend,
                            bool vertical, int32_t color) const
{
    const PictureBox& window = *view.View();
    // Window centre in host units, the same units as the target.
    const HostPoint centre{RoundHalfEven(window.Left() + window.Width() / 2),
                           RoundHalfEven(window.Top() + window.Height() / 2)};
    // x and y are thousandths of the picture rectangle, so leaders follow the picture when it
    // moves or resizes.
    const geometry::TagLinePath path = geometry::TagLine(centre, ConvertPictureToHost(x, y), bend, vertical);

    const TwipsPerPixel tpp = Tpp();
    const auto toPixels = [tpp](HostPoint point) {
        return QPoint(RoundHalfEven(point.x / tpp.x), RoundHalfEven(point.y / tpp.y));
    };
    QPen pen(ToQColor(color), m_host->DrawWidth());
    // A thin line leaves out its end point; a wider one has round ends, as a wide pen on the host draws.
    pen.setCapStyle(m_host->DrawWidth() > 1 ? Qt::RoundCap : Qt::FlatCap);
    // The round join fills the corner where the two legs of a bent leader meet.
    pen.setJoinStyle(Qt::RoundJoin);
    host.setPen(pen);
    if (path.bent) {
        const QPoint points[] = {toPixels(path.from), toPixels(path.bend), toPixels(path.to)};
        host.drawPolyline(points, 3);
    } else {
        host.drawLine(toPixels(path.from), toPixels(path.to));
    }
}

HostPoint SlideView::ConvertVirtualHostToHost(int32_t x, int32_t y) const
{
    return geometry::VirtualHostToHost(x, y, Host());
}

HostPoint SlideView::ConvertPictureToHost(int32_t x, int32_t y) const
{
    return geometry::PictureToHost(x, y, m_picture);
}

const QImage& SlideView::GetImage(int16_t symbol) const
{
    static const QImage kNone;
    // A symbol number outside the list falls back to picture 1, and an empty list falls back to an
    // empty image.
    if (const QImage* picture = m_symbols.Picture(symbol))
        return *picture;
    const QImage* first = m_symbols.Picture(1);
    return first ? *first : kNone;
}

const QImage& SlideView::GetTypeImage(int16_t column, bool limitTolerance, bool averaged) const
{
    static const QImage kNone;
    // Example: column 2 gives type 3, or 9 with limit tolerance. When averaged, columns 4 and 10
    // both give 14 whatever the tolerance.
    int32_t n = limitTolerance ? column + 7 : column + 1;
    if (averaged && (column == 4 || column == 10))
        n = 14;
    if (const QImage* picture = m_types.Picture(n))
        return *picture;
    // A missing type picture falls back to symbol 13, then to an empty image.
    const QImage* fallback = m_symbols.Picture(13);
    return fallback ? *fallback : kNone;
}

void SlideView::SignalIcon(IconView& view)
{
    // With no owner nothing happens, and failures in the owner's handler are ignored.
    if (m_owner)
        IgnoringFailure([&] { m_owner->SignalIcon(view); });
}

} // namespace zel

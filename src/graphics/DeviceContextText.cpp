// Text output of the device context: GDI's font height, escapement,
// alignment, background and character-advance rules on top of Qt's text
// drawing. Glyphs are laid out at a fixed reference size and scaled, so that
// fractional device sizes keep their proportions.
#include "graphics/DeviceContext.h"

#include <QFontMetricsF>

#include <cmath>

namespace zel::detail {

namespace {

constexpr double kReferencePixels = 100;
constexpr double kDefaultEmPixels = 16;  // a font of height 0: the system's default size

QString familyFor(const Font& font)
{
    const QString face = QString::fromStdString(font.face);
    // Symbol text reaches us already mapped to Unicode; any font with Greek
    // and mathematical signs shows it.
    if (face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    return face;
}

QFont referenceFont(const Font& font)
{
    QFont qfont;
    const QString family = familyFor(font);
    switch (font.pitchAndFamily & 0xF0) {
    case 0x10: qfont.setStyleHint(QFont::Serif); break;
    case 0x30: qfont.setStyleHint(QFont::TypeWriter); break;
    case 0x40: qfont.setStyleHint(QFont::Decorative); break;
    case 0x50: qfont.setStyleHint(QFont::Cursive); break;
    default: qfont.setStyleHint(QFont::SansSerif); break;
    }
    qfont.setFamily(family.isEmpty() ? QStringLiteral("Arial") : family);
    qfont.setPixelSize(int(kReferencePixels));
    const int weight = font.weight <= 0 ? 400 : std::clamp(int(font.weight), 100, 900);
    qfont.setWeight(QFont::Weight(weight));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

} // namespace

void DeviceContext::TextOut(QPointF reference, const QString& text, const TextOptions& options)
{
    const DcState& state = m_state;
    const QTransform t = LogicalToPaint();
    const bool updateCp = (state.textAlign & gdi::kTaUpdateCp) != 0;
    if (updateCp)
        reference = state.currentPosition;

    if ((options.flags & gdi::kEtoOpaque) && options.rectangle && !m_pathOpen) {
        QPainterPath box;
        box.addPolygon(t.map(QPolygonF(options.rectangle->normalized())));
        fillDevice(box, state.bkColor, QPainter::CompositionMode_SourceOver);
    }
    // Glyph indices name glyphs of the writer's font file; in any other font
    // they would show wrong letters, which is worse than none.
    if (text.isEmpty() || (options.flags & gdi::kEtoGlyphIndex))
        return;

    const QFont font = referenceFont(state.font);
    const QFontMetricsF metrics(font);
    const double xScale = std::hypot(t.m11(), t.m12());
    const double yScale = std::hypot(t.m21(), t.m22());
    double emPixels = kDefaultEmPixels;
    if (state.font.height < 0)
        emPixels = -double(state.font.height) * yScale;
    else if (state.font.height > 0)
        emPixels = state.font.height * yScale * kReferencePixels / std::max(1.0, metrics.height());
    const double scale = emPixels / kReferencePixels;
    if (!(scale > 1e-4) || !std::isfinite(scale))
        return;
    double stretch = 1;
    if (state.font.width != 0 && metrics.averageCharWidth() > 0)
        stretch = std::abs(double(state.font.width)) * xScale / (metrics.averageCharWidth() * scale);
    stretch = std::clamp(stretch, 0.05, 20.0);
    const double localPerLogicalX = xScale / (scale * stretch);

    // Pen positions of the characters along the baseline, in glyph units.
    std::vector<double> positions;
    positions.reserve(size_t(text.size()) + 1);
    double x = 0;
    const bool withAdvances = !options.advances.empty();
    for (qsizetype i = 0; i < text.size(); ++i) {
        positions.push_back(x);
        if (withAdvances && size_t(i) < options.advances.size())
            x += options.advances[size_t(i)] * localPerLogicalX;
        else
            x += metrics.horizontalAdvance(text.at(i)) + state.charExtra * localPerLogicalX;
    }
    const double width = x;

    double originX = 0;
    switch (state.textAlign & gdi::kTaHorizontalMask) {
    case gdi::kTaRight: originX = -width; break;
    case gdi::kTaCenter: originX = -width / 2; break;
    default: break;
    }
    double baseline = metrics.ascent();
    switch (state.textAlign & gdi::kTaVerticalMask) {
    case gdi::kTaBaseline: baseline = 0; break;
    case gdi::kTaBottom: baseline = -metrics.descent(); break;
    default: break;
    }

    // Escapement turns the baseline counter-clockwise on the screen; a world
    // transform that rotates turns it with the drawing.
    double angle = -double(state.font.escapement) / 10;
    if (std::abs(t.m12()) > 1e-9 * std::abs(t.m11()))
        angle += std::atan2(t.m12(), t.m11()) * 180 / M_PI;
    const QTransform glyphToPaint = QTransform::fromScale(scale * stretch, scale) * QTransform().rotate(angle) *
                                    QTransform::fromTranslate(t.map(reference).x(), t.map(reference).y());

    const QRectF inkBox(originX, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent());
    if (m_pathOpen) {
        QPainterPath glyphs;
        for (qsizetype i = 0; i < text.size(); ++i)
            glyphs.addText(QPointF(originX + positions[size_t(i)], baseline), font, QString(text.at(i)));
        m_path.addPath(glyphToPaint.map(glyphs));
    } else if (m_measure) {
        // The glyphs' own outlines: advances reach past the last glyph.
        if (m_measureTextInk) {
            QRectF ink = state.bkMode == gdi::kOpaque ? inkBox : QRectF();
            for (qsizetype i = 0; i < text.size(); ++i)
                ink |= metrics.boundingRect(text.at(i)).translated(originX + positions[size_t(i)], baseline);
            measured(glyphToPaint.mapRect(ink));
        } else {
            measured(QRectF(t.map(reference), QSizeF(1e-9, 1e-9)));
        }
    } else {
        m_painter.save();
        m_painter.setTransform(QTransform());
        if ((options.flags & gdi::kEtoClipped) && options.rectangle) {
            QPainterPath clip;
            clip.addPolygon(t.map(QPolygonF(options.rectangle->normalized())));
            m_painter.setClipPath(clip, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        }
        m_painter.setTransform(glyphToPaint);
        if (state.bkMode == gdi::kOpaque) {
            m_painter.fillRect(inkBox, state.bkColor);
        }
        m_painter.setFont(font);
        m_painter.setPen(state.textColor);
        if (!withAdvances && state.charExtra == 0) {
            m_painter.drawText(QPointF(originX, baseline), text);
        } else {
            double y = baseline;
            for (qsizetype i = 0; i < text.size(); ++i) {
                m_painter.drawText(QPointF(originX + positions[size_t(i)], y), QString(text.at(i)));
                if ((options.flags & gdi::kEtoPdy) && size_t(i) < options.verticalAdvances.size())
                    y -= options.verticalAdvances[size_t(i)] * yScale / scale;
            }
        }
        m_painter.restore();
    }

    if (updateCp) {
        const double logicalWidth = width / localPerLogicalX;
        m_state.currentPosition.rx() += logicalWidth;
    }
}

} // namespace zel::detail

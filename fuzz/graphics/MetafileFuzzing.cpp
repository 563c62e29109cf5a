/*
 * Prepares one fuzz input for a metafile player and plays it. Input without a header of its kind
 * gets a built header of fixed values in front. It is then loaded, and drawn onto a 64 x 64 white
 * image unless loading raised a zel::Error. EnsureGuiApplication must run first, because text
 * drawing needs a GUI application.
 */
#include "MetafileFuzzing.h"

#include "graphics/Metafile.h"

#include "platform/Error.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>

// Fontconfig keeps its caches until the process ends; that is no leak of
// ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace zelfuzz {

namespace {

void put16(std::string& out, uint16_t v)
{
    // Little-endian, low byte first: 0x1234 appends 0x34, then 0x12.
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void put32(std::string& out, uint32_t v)
{
    // Low half first, so 0x00010002 becomes the bytes 02 00 01 00.
    put16(out, uint16_t(v & 0xFFFF));
    put16(out, uint16_t(v >> 16));
}

// Placeable and standard header of a 100 x 100 unit picture.
std::string wmfHeader()
{
    std::string h;
    put32(h, 0x9AC6CDD7);
    put16(h, 0);
    for (uint16_t v : {0, 0, 100, 100, 96})
        put16(h, v);
    put32(h, 0);
    put16(h, 0);  // checksum: not checked
    for (uint16_t v : {1, 9, 0x300})
        put16(h, v);
    put32(h, 0);
    put16(h, 32);
    put32(h, 0);
    put16(h, 0);
    return h;
}

// Header of a 100 x 100 pixel picture on a 4 pixel per millimetre device.
std::string emfHeader()
{
    std::string h;
    for (uint32_t v : {1u, 88u, 0u, 0u, 99u, 99u, 0u, 0u, 2500u, 2500u, 0x464D4520u, 0x10000u, 0u, 0u})
        put32(h, v);
    put16(h, 32);
    put16(h, 0);
    for (uint32_t v : {0u, 0u, 0u, 4000u, 4000u, 1000u, 1000u})
        put32(h, v);
    return h;
}

bool startsWithHeader(const std::string& bytes, MetafileKind kind)
{
    // Shorter input counts as headerless and always gets a header in front.
    if (bytes.size() < 4)
        return false;
    const auto b = [&](size_t i) { return uint8_t(bytes[i]); };
    if (kind == MetafileKind::Emf)
        return b(0) == 1 && b(1) == 0 && b(2) == 0 && b(3) == 0;
    return (b(0) == 0xD7 && b(1) == 0xCD) || ((b(0) == 1 || b(0) == 2) && b(1) == 0 && b(2) == 9);
}

} // namespace

void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // Set before the application is built, so it starts without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Statics keep argc and argv alive as long as the application that refers to them; later calls
    // return at the instance check.
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(argc, argv);
}

void PlayMetafileInput(const uint8_t* data, size_t size, MetafileKind kind)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!startsWithHeader(bytes, kind))
        bytes = (kind == MetafileKind::Wmf ? wmfHeader() : emfHeader()) + bytes;
    zel::Metafile metafile;
    try {
        metafile.LoadBytes(std::move(bytes), "fuzz input");
    } catch (const zel::Error&) {
        // A refused input ends the step; only loaded metafiles are drawn.
        return;
    }
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    metafile.Draw(painter, 0, 0, 64, 64);
}

} // namespace zelfuzz

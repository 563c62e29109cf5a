/*
 * Captures a window into a bitmap file, loads that file back as the picture, and draws it on a Qt
 * printer set up from seven station-key values. LoadPrinterSettings fills m_settings, and
 * ApplyPrinterSettings reads it again at every print. A print runs PrintDisplay, then PrintCapture
 * (capture, save, reload, apply settings), then PrintPicture (checks, then paint). Printer setup
 * writes Qt properties and, for bin and quality, also entries in the engine's CUPS option list.
 * The current printer is created once and kept, so its destination and properties carry over
 * between prints, as does m_zoom.
 */
#include "monitor/DisplayPrinter.h"

#include "controls/PictureBox.h"
#include "controls/ScreenCapture.h"
#include "graphics/Bitmap.h"
#include "platform/ComponentRegistry.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/RegEntry.h"
#include "platform/Variant.h"
#include "platform/modUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

#include <array>
#include <optional>
#include <utility>

namespace zel {

namespace {

// The source named in every Error this file raises or wraps.
constexpr const char* kSource = "DisplayPrinter.PrintDisplay";

// Qt's CUPS engine passes this property's name/value list on to the job as
// CUPS options; Qt's own print dialog sets it the same way. Other engines
// (PDF files) ignore it.
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Pairs each station-key value name with the PrinterSettings member it fills, so
// LoadPrinterSettings reads all seven in one loop.
constexpr std::array<std::pair<const char*, std::string PrinterSettings::*>, 7> kSettingValues{{
    {"PrinterDevice", &PrinterSettings::PrinterDevice},
    {"PrinterDriver", &PrinterSettings::PrinterDriver},
    {"PrinterOrientation", &PrinterSettings::PrinterOrientation},
    {"PrinterPaperSize", &PrinterSettings::PrinterPaperSize},
    {"PrinterPaperBin", &PrinterSettings::PrinterPaperBin},
    {"PrinterQuality", &PrinterSettings::PrinterQuality},
    {"PrinterZoom", &PrinterSettings::PrinterZoom},
}};

// A paper bin by its classic number, as Qt and as a PPD's InputSlot name it.
struct PaperBin {
    int16_t number;
    QPrinter::PaperSource source;
    const char* inputSlot;
};

// Numbers not listed here, 12 and 13 among them, match no entry, so SetPaperBin leaves the bin as
// it was.
constexpr std::array<PaperBin, 13> kPaperBins{{
    {1, QPrinter::Upper, "Upper"},
    {2, QPrinter::Lower, "Lower"},
    {3, QPrinter::Middle, "Middle"},
    {4, QPrinter::Manual, "Manual"},
    {5, QPrinter::Envelope, "Envelope"},
    {6, QPrinter::EnvelopeManual, "EnvelopeManual"},
    {7, QPrinter::Auto, "Auto"},
    {8, QPrinter::Tractor, "Tractor"},
    {9, QPrinter::SmallFormat, "AnySmallFormat"},
    {10, QPrinter::LargeFormat, "AnyLargeFormat"},
    {11, QPrinter::LargeCapacity, "LargeCapacity"},
    {14, QPrinter::Cassette, "Cassette"},
    {15, QPrinter::FormSource, "FormSource"},
}};

// The classic quality codes below zero, as IPP print-quality (3 draft, 4 normal, 5 high).
std::optional<int> PrintQuality(int16_t code)
{
    // SetQuality calls this only for zero and below; zero and anything under -4 give nothing.
    switch (code) {
    case -1:  // draft
    case -2:  // low
        return 3;
    case -3:  // medium
        return 4;
    case -4:  // high
        return 5;
    default:
        return std::nullopt;
    }
}

// The setting as the printer's integer properties take it (halves to even);
// nothing when it is empty, not a number or out of range.
template <class Integer>
std::optional<Integer> SettingNumber(const std::string& text)
{
    // Variant's conversions raise Error for empty, non-numeric or out-of-range text; the catch
    // turns that into an empty optional, so each setter simply skips its property. With int16_t,
    // "40000" gives nothing, while int32_t accepts it.
    try {
        const Variant value(text);
        if constexpr (sizeof(Integer) == sizeof(int16_t))
            return value.ToInt16();
        else
            return value.ToInt32();
    } catch (const Error&) {
        return std::nullopt;
    }
}

void SetCupsOption(QPrinter& printer, const QString& name, const QString& value)
{
    // Without an engine the option is dropped.
    QPrintEngine* engine = printer.printEngine();
    if (!engine)
        return;
    // The list alternates name and value. An existing name has its value replaced, so repeated
    // calls add no duplicates; otherwise the pair is appended. For example, ["InputSlot","Upper"]
    // set to Lower becomes ["InputSlot","Lower"].
    QStringList options = engine->property(kCupsOptionsProperty).toStringList();
    // The bound i + 1 < size skips a trailing name that has no value.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == name) {
            options[i + 1] = value;
            engine->setProperty(kCupsOptionsProperty, options);
            return;
        }
    }
    options << name << value;
    engine->setProperty(kCupsOptionsProperty, options);
}

// Names of the printers Qt reports, used only for the no-printer text.
std::vector<std::string> InstalledPrinters()
{
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(name.toStdString());
    return names;
}

// Whether an installed printer has exactly that name; it becomes the printer's destination.
bool ChoosePrinter(QPrinter& printer, const std::string& device)
{
    // The comparison is exact, so a name that differs only in case does not match.
    const QString name = QString::fromStdString(device);
    for (const QPrinterInfo& installed : QPrinterInfo::availablePrinters()) {
        if (installed.printerName() == name) {
            printer.setPrinterName(name);
            return true;
        }
    }
    return false;
}

void SetOrientation(QPrinter& printer, const std::string& setting)
{
    const auto orientation = SettingNumber<int16_t>(setting);
    // An empty optional equals neither 1 nor 2, so an empty or invalid setting leaves the
    // orientation as it was, like any other number.
    if (orientation == 1)
        printer.setPageOrientation(QPageLayout::Portrait);
    else if (orientation == 2)
        printer.setPageOrientation(QPageLayout::Landscape);
}

void SetPaperSize(QPrinter& printer, const std::string& setting)
{
    const auto number = SettingNumber<int16_t>(setting);
    if (!number)
        return;
    // QPageSize::id(int) takes a Windows paper number; an unknown number gives Custom, which is
    // skipped so the page size stays.
    const QPageSize::PageSizeId id = QPageSize::id(*number);
    if (id != QPageSize::Custom)
        printer.setPageSize(QPageSize(id));
}

void SetPaperBin(QPrinter& printer, const std::string& setting)
{
    const auto number = SettingNumber<int16_t>(setting);
    // An empty optional never equals a bin number. A match sets Qt's paper source and also the
    // CUPS InputSlot option, using the name from the table.
    for (const PaperBin& bin : kPaperBins) {
        if (bin.number == number) {
            printer.setPaperSource(bin.source);
            SetCupsOption(printer, QStringLiteral("InputSlot"), QString::fromLatin1(bin.inputSlot));
            return;
        }
    }
}

void SetQuality(QPrinter& printer, const std::string& setting)
{
    const auto quality = SettingNumber<int16_t>(setting);
    if (!quality)
        return;
    // Positive values are a resolution in dpi: 600 sets resolution 600 and the CUPS option
    // Resolution=600dpi. Zero and negative values go through PrintQuality: -3 sends print-quality
    // 4, while 0 or -5 sends nothing.
    if (*quality > 0) {
        printer.setResolution(*quality);
        SetCupsOption(printer, QStringLiteral("Resolution"), QString::number(*quality) + QStringLiteral("dpi"));
    } else if (const auto ipp = PrintQuality(*quality)) {
        SetCupsOption(printer, QStringLiteral("print-quality"), QString::number(*ipp));
    }
}

// The hourglass over a window for as long as the object lives.
class WaitCursor {
public:
    explicit WaitCursor(QWidget& window) : m_window(&window) { window.setCursor(Qt::WaitCursor); }
    ~WaitCursor()
    {
        // QPointer turns null if the window is destroyed first, so the destructor never touches a
        // deleted widget.
        if (m_window)
            m_window->unsetCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace

DisplayPrinter::DisplayPrinter(std::string captureFolder) : m_captureFolder(std::move(captureFolder)) {}

DisplayPrinter::~DisplayPrinter() = default;

void DisplayPrinter::LoadPrinterSettings()
{
    // The values are gathered in a local object first, so a failure partway through leaves
    // m_settings all empty rather than half read.
    try {
        RegEntry station;
        station.OpenKey(kStationKey);
        PrinterSettings settings;
        for (const auto& [name, value] : kSettingValues)
            settings.*value = station.GetString(name);
        m_settings = std::move(settings);
    } catch (...) {
        m_settings = {};
    }
}

void DisplayPrinter::ApplyPrinterSettings(QPrinter& printer)
{
    // The values describe the chosen printer (bins and qualities are its
    // own): another printer keeps what it has.
    if (ChoosePrinter(printer, m_settings.PrinterDevice))
        SetPrinterProperties(printer);
}

void DisplayPrinter::SetPrinterProperties(QPrinter& printer)
{
    SetOrientation(printer, m_settings.PrinterOrientation);
    SetPaperSize(printer, m_settings.PrinterPaperSize);
    SetPaperBin(printer, m_settings.PrinterPaperBin);
    SetQuality(printer, m_settings.PrinterQuality);
    // A zoom of 0 or below, or an invalid one, keeps the previous m_zoom, which starts at 100.
    if (const auto zoom = SettingNumber<int32_t>(m_settings.PrinterZoom); zoom && *zoom > 0)
        m_zoom = *zoom;
}

void DisplayPrinter::PrintDisplay(QWidget& picMain, PictureBox& picPrint, QWidget& cursorWindow)
{
    // CurrentPrinter creates the printer on first use, so every print through this overload shares
    // that one printer.
    PrintDisplay(picMain, picPrint, cursorWindow, CurrentPrinter());
}

void DisplayPrinter::PrintDisplay(QWidget& picMain, PictureBox& picPrint, QWidget& cursorWindow, QPrinter& printer)
{
    // The failure is stored and the WaitCursor lives in its own block, so the cursor is restored
    // before any error box appears.
    std::optional<Error> failure;
    {
        const WaitCursor wait(cursorWindow);
        try {
            PrintCapture(picMain, picPrint, printer);
        } catch (const Error& error) {
            failure = error;
        } catch (const std::exception& error) {
            // A standard exception becomes an internal error carrying its message, so it is shown
            // the same way as an Error.
            failure = Error(err::kInternalError, kSource, error.what());
        }
    }
    // The box comes after the cursor is back, so the operator is not left waiting on it.
    if (failure)
        ShowErrorMessage(*failure);
}

void DisplayPrinter::PrintCapture(QWidget& picMain, PictureBox& picPrint, QPrinter& printer)
{
    // A fresh capture object comes from the component registry at each print. A failed capture or
    // save returns without an exception, which is why those cases show no box.
    const auto capture = ComponentRegistry::Instance().CreateAs<ScreenCapture>(kScreenCaptureProgId);
    if (!capture->CaptureWindow(&picMain))
        return;
    const std::string file = CaptureFile();
    if (!capture->SaveToFile(file))
        return;
    // What is printed is the file as written, read back by the picture loader.
    Bitmap picture;
    // A load that raises Error reaches PrintDisplay and shows the error box.
    picture.LoadFile(file);
    // The picture is stored on picPrint's property, and PrintPicture reads it back from there.
    picPrint.setProperty(kPictureProperty, picture.Image());
    // Settings are applied at every print, so PrinterDevice values loaded after the first print
    // still take effect.
    ApplyPrinterSettings(printer);
    PrintPicture(printer, picPrint, picMain);
}

void DisplayPrinter::PrintPicture(QPrinter& printer, const PictureBox& picPrint, const QWidget& picMain) const
{
    const QImage picture = picPrint.property(kPictureProperty).value<QImage>();
    // The window's width is checked here because it divides the height below.
    if (picture.isNull() || picMain.width() <= 0)
        throw Error(err::kInvalidPicture, kSource, "There is no picture to print");
    // An invalid printer, or a PDF printer with no file name, counts as no printer; the text names
    // the setting and lists the installed printers.
    if (!printer.isValid() || (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()))
        throw Error(err::kPrinterError, kSource, NoPrinterText(m_settings.PrinterDevice, InstalledPrinters()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(err::kPrinterError, kSource, "The printer " + printer.printerName().toStdString() + " cannot print");
    // The printable width (times the zoom), the height in the window's proportions.
    const double width = printer.width() * (m_zoom / 100.0);
    const double height = width * picMain.height() / picMain.width();
    painter.drawImage(QRectF(0, 0, width, height), picture);
    // Either end() failing or an Error state afterwards counts as a failed page.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw Error(err::kPrinterError, kSource,
                    "The printer " + printer.printerName().toStdString() + " failed to print the page");
}

std::string DisplayPrinter::NoPrinterText(const std::string& device, const std::vector<std::string>& printers)
{
    // Example: device "lp2" with printers {"a","b"} ends with: names "lp2", which is not a printer
    // here. Set PrinterDevice to one of the printers: a, b.
    std::string text = "There is no printer to print on: no default printer, and the setting ZelStation PrinterDevice ";
    text += device.empty() ? "is empty." : "names \"" + device + "\", which is not a printer here.";
    // With no installed printers, the CUPS sentence replaces the list.
    if (printers.empty())
        return text + " No printer is set up in CUPS.";
    text += " Set PrinterDevice to one of the printers: ";
    for (size_t i = 0; i < printers.size(); ++i)
        text += (i == 0 ? "" : ", ") + printers[i];
    return text;
}

QPrinter& DisplayPrinter::CurrentPrinter()
{
    // HighResolution uses the printer's own resolution, so printer.width() in PrintPicture is in
    // printer pixels.
    if (!m_currentPrinter)
        m_currentPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_currentPrinter;
}

std::string DisplayPrinter::CaptureFile() const
{
    // An empty m_captureFolder is resolved at each call, so a folder that becomes writable later
    // is used from then on.
    const std::string folder =
        m_captureFolder.empty() ? CaptureFolder(QCoreApplication::applicationDirPath().toStdString()) : m_captureFolder;
    return CombinePath(folder, kCaptureFileName);
}

std::string DisplayPrinter::CaptureFolder(const std::string& applicationFolder)
{
    // Write permission is tested with access() rather than by creating a file.
    if (!applicationFolder.empty() && ::access(applicationFolder.c_str(), W_OK) == 0)
        return applicationFolder;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no data location, the application folder is returned even if it cannot be written; the
    // save then fails and nothing is printed.
    if (data.isEmpty())
        return applicationFolder;
    const QString folder = QDir(data).filePath(QStringLiteral("zelmonitor"));
    // A folder that cannot be made shows when the capture cannot be saved there.
    QDir().mkpath(folder);
    return folder.toStdString();
}

} // namespace zel

// Printing the monitor's display: the station's printer settings, the
// printer they choose and set up, and the print itself: the window captured
// into "screen.bmp", read back as the picture to print, and drawn across the
// page width with its aspect kept. The printer is CUPS through Qt Print
// Support; tests hand in a QPrinter writing a PDF file instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace zel {

class PictureBox;

// The printer values of the station key, as stored (text, empty when missing).
struct PrinterSettings {
    std::string PrinterDevice;
    std::string PrinterDriver;
    std::string PrinterOrientation;
    std::string PrinterPaperSize;
    std::string PrinterPaperBin;
    std::string PrinterQuality;
    std::string PrinterZoom;

    bool operator==(const PrinterSettings&) const = default;
};

class DisplayPrinter {
public:
    static constexpr const char* kCaptureFileName = "screen.bmp";
    // The dynamic property of picPrint that holds the picture being printed (a QImage).
    static constexpr const char* kPictureProperty = "Picture";

    // `captureFolder` is where "screen.bmp" goes; empty: CaptureFolder() of
    // the application's folder, decided at each print.
    explicit DisplayPrinter(std::string captureFolder = {});
    ~DisplayPrinter();
    DisplayPrinter(const DisplayPrinter&) = delete;
    DisplayPrinter& operator=(const DisplayPrinter&) = delete;

    // Reads the seven values of the station key; when anything fails (no
    // key, no store) all seven become empty. Never raises.
    void LoadPrinterSettings();
    const PrinterSettings& Settings() const { return m_settings; }

    // When an installed printer is named exactly PrinterDevice, it becomes
    // the printer's destination and SetPrinterProperties follows; otherwise
    // the printer and its properties stay as they are. The chosen printer
    // stays chosen: it does not follow the system's default printer later.
    void ApplyPrinterSettings(QPrinter& printer);
    // Sets the printer's properties from the settings, each step ignoring
    // its own failure: orientation (1 portrait, 2 landscape), paper size (the
    // classic paper numbers: 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5, ...),
    // paper bin (the classic bin numbers, also sent to CUPS as the driver's
    // InputSlot), quality (a resolution in dpi, or -1 draft to -4 high as
    // the CUPS print quality) and zoom (percent of the page width the
    // picture takes). A setting that is empty, not a number or outside what
    // the property takes leaves that property as it was.
    void SetPrinterProperties(QPrinter& printer);
    // The zoom in percent that the last applied settings left (100 at first).
    int32_t Zoom() const { return m_zoom; }

    // Prints picMain on the current printer (the system's default printer
    // until PrinterDevice chooses another; kept between prints). Shows the
    // waiting cursor on `cursorWindow` meanwhile and restores it on every
    // path. When the window cannot be captured or "screen.bmp" cannot be
    // written, nothing is printed and nothing is shown; any other failure
    // shows the error box. Never raises.
    void PrintDisplay(QWidget& picMain, PictureBox& picPrint, QWidget& cursorWindow);
    // The same on the given printer.
    void PrintDisplay(QWidget& picMain, PictureBox& picPrint, QWidget& cursorWindow, QPrinter& printer);

    // Where the next print writes "screen.bmp".
    std::string CaptureFile() const;
    // `applicationFolder` when this process may write there; otherwise the
    // user's data folder ($XDG_DATA_HOME, else ~/.local/share) + "zelmonitor".
    static std::string CaptureFolder(const std::string& applicationFolder);

    // The error text when there is nothing to print on: the PrinterDevice
    // setting that was used and the printers there are to choose from.
    static std::string NoPrinterText(const std::string& device, const std::vector<std::string>& printers);

private:
    void PrintCapture(QWidget& picMain, PictureBox& picPrint, QPrinter& printer);
    void PrintPicture(QPrinter& printer, const PictureBox& picPrint, const QWidget& picMain) const;
    QPrinter& CurrentPrinter();

    std::string m_captureFolder;
    PrinterSettings m_settings;
    int32_t m_zoom = 100;
    std::unique_ptr<QPrinter> m_currentPrinter;
};

} // namespace zel

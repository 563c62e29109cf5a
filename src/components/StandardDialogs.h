// The platform's standard colour and open-file dialogs as the settings
// windows ask for them. The windows are handed a service rather than opening
// dialogs themselves, so that a scenario run answers them from queued lines
// and a test answers them in code; QtStandardDialogs shows Qt's own
// (non-native) dialogs to a person.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel {

struct OpenFileRequest {
    std::string title;
    // Pairs of a description and its patterns, all separated by "|"
    // ("Slide shows (*.sld)|*.sld|All files (*.*)|*.*"); several patterns
    // of one entry are separated by ";".
    std::string filter;
    int16_t filterIndex = 1;       // the entry chosen at first, from 1
    std::string initialDirectory;  // a host path
    std::string fileName;          // the dialog's file name from its last use
    bool mustExist = true;
};

class StandardDialogs {
public:
    virtual ~StandardDialogs() = default;
    // The colour chosen (red in the low byte); nullopt when cancelled.
    virtual std::optional<int32_t> ChooseColor(int32_t initial) = 0;
    // The file chosen, as a host path; nullopt when cancelled.
    virtual std::optional<std::string> OpenFile(const OpenFileRequest& request) = 0;
};

class QtStandardDialogs final : public StandardDialogs {
public:
    // Modal over the active window.
    std::optional<int32_t> ChooseColor(int32_t initial) override;
    std::optional<std::string> OpenFile(const OpenFileRequest& request) override;
};

namespace detail {

// The filter list as Qt's name filters: "description (patterns)" with the
// patterns separated by blanks and "*.*" (any name, dotted or not) as "*".
std::vector<std::string> QtNameFilters(const std::string& filter);

// A native path as the host writes it: below the folder of a mapped drive
// ("Platform\Drives") it becomes "X:\..."; anything else stays as it is.
std::string HostPathOf(const std::string& nativePath);

} // namespace detail

} // namespace zel

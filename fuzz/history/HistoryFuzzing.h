// One fuzzing step for the history reader, shared by the fuzz target and the
// smoke run in the test suite: the input becomes History.log of a private
// folder, which is then opened as a history folder is. A file that does not
// load must say why (a zel::Error kept by the folder); a file that loads must
// load again, with every record, once it is saved, or the next start would
// lose the history.
#pragma once

#include <string>
#include <string_view>

namespace zelfuzz {

class HistoryFuzzFolder {
public:
    // Creates the private folder; throws std::runtime_error when it cannot.
    HistoryFuzzFolder();
    // Removes the folder with everything in it.
    ~HistoryFuzzFolder();
    HistoryFuzzFolder(const HistoryFuzzFolder&) = delete;
    HistoryFuzzFolder& operator=(const HistoryFuzzFolder&) = delete;

    const std::string& Directory() const { return m_directory; }

    // Writes the input as History.log and reads the folder. What the
    // reading warns of is dropped; a broken promise above aborts the
    // process, so that the fuzzer reports it.
    void Read(std::string_view historyLog) const;

private:
    void writeHistoryLog(std::string_view bytes) const;

    std::string m_directory;
};

} // namespace zelfuzz

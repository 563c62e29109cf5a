// The snapshots of one history folder, kept loaded between two averages, so
// that averaging after each run loads only what is new. An entry is used
// only while its file on disk is the one it was loaded from (same path,
// size, modification time and inode); a changed, replaced or deleted file is
// loaded afresh or raises its error. What each show contributes to an
// average is worked out once, with one key table for the folder. The trend
// window reads the same runs as the average, so the two share one cache.
#pragma once

#include "document/SampleContributions.h"
#include "document/SlideShow.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace zel {

class Diagnostics;

class SnapshotCache {
public:
    // The show in the snapshot file. Raises what SlideShow::LoadFromFile
    // raises when the file has to be read and cannot be, and reports to
    // diagnostics what it reports.
    const SlideShow& Load(const std::string& file, Diagnostics& diagnostics);
    // What the show in the snapshot file contributes to an average; raises
    // as Load. Valid until the entry is loaded afresh, forgotten or cleared.
    const SampleContributions& Contributions(const std::string& file, Diagnostics& diagnostics);
    // Several users share one cache (the average and the trend window): each
    // names the records it used last, and what no user names is forgotten.
    void Keep(const void* user, const std::set<std::string>& files);
    // The user needs none of its snapshots any more.
    void Release(const void* user);
    // Forgets everything; for another folder.
    void Clear();
    size_t Size() const { return m_entries.size(); }

private:
    struct Identity {
        int64_t size = -1;
        int64_t modified = 0;  // nanoseconds
        uint64_t inode = 0;
        uint64_t device = 0;
        bool operator==(const Identity&) const = default;
    };
    static Identity IdentityOf(const std::string& file);

    struct Entry {
        Identity identity;
        std::unique_ptr<SlideShow> show;
        std::unique_ptr<SampleContributions> contributions;  // of show, worked out on first use
    };
    void Prune();  // forgets what no user keeps
    Entry& LoadEntry(const std::string& file, Diagnostics& diagnostics);

    SampleKeyTable m_keys;  // declared first: the entries' contributions point to it
    std::map<std::string, Entry> m_entries;
    std::map<const void*, std::set<std::string>> m_kept;  // by user
};

} // namespace zel

/*
 * Maps each snapshot path to its loaded show, the file identity seen when it was loaded, and
 * contributions worked out on first use. Load and Contributions both go through LoadEntry, which
 * reuses an entry only while that identity still matches. Keep and Release record which paths each
 * user needs, and each change prunes the entries no user names.
 */
#include "monitor/SnapshotCache.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <algorithm>

namespace zel {

// A failed stat gives size -1, which LoadEntry never reuses, so a missing file is read again each
// time; the modification time becomes nanoseconds, e.g. 2 s and 5 ns give 2000000005.
SnapshotCache::Identity SnapshotCache::IdentityOf(const std::string& file)
{
    struct stat info {};
    if (::stat(fs::NativePath(file).c_str(), &info) != 0)
        return {};
    return {static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            static_cast<uint64_t>(info.st_ino), static_cast<uint64_t>(info.st_dev)};
}

SnapshotCache::Entry& SnapshotCache::LoadEntry(const std::string& file, Diagnostics& diagnostics)
{
    const Identity identity = IdentityOf(file);
    const auto found = m_entries.find(file);
    if (found != m_entries.end() && identity.size >= 0 && found->second.identity == identity)
        return found->second;
    // The stale entry is erased before reading, so if LoadFromFile raises, nothing of the old show
    // is left under that path.
    if (found != m_entries.end())
        m_entries.erase(found);
    auto show = std::make_unique<SlideShow>();
    show->Initialize();
    show->LoadFromFile(file, diagnostics);
    // The file may change while it is read; what was read is kept under the
    // identity seen before, so a change is noticed at the next use.
    return m_entries[file] = Entry{identity, std::move(show), nullptr};
}

const SlideShow& SnapshotCache::Load(const std::string& file, Diagnostics& diagnostics)
{
    return *LoadEntry(file, diagnostics).show;
}

const SampleContributions& SnapshotCache::Contributions(const std::string& file, Diagnostics& diagnostics)
{
    Entry& entry = LoadEntry(file, diagnostics);
    // Worked out once per loaded entry; a reload replaces the whole entry and these contributions
    // with it.
    if (!entry.contributions)
        entry.contributions = std::make_unique<SampleContributions>(*entry.show, m_keys);
    return *entry.contributions;
}

void SnapshotCache::Keep(const void* user, const std::set<std::string>& files)
{
    m_kept[user] = files;
    Prune();
}

void SnapshotCache::Release(const void* user)
{
    if (m_kept.erase(user))
        Prune();
}

void SnapshotCache::Prune()
{
    // An entry stays while any user's set names its path; entries loaded but named by no Keep are
    // dropped at the next prune.
    const auto used = [this](const std::string& file) {
        return std::any_of(m_kept.begin(), m_kept.end(), [&](const auto& kept) { return kept.second.count(file) > 0; });
    };
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = used(it->first) ? std::next(it) : m_entries.erase(it);
}

void SnapshotCache::Clear()
{
    m_entries.clear();
    m_kept.clear();
    m_keys = SampleKeyTable();  // no contribution refers to it any more
}

} // namespace zel

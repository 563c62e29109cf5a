/*
 * Looks under the monitor key's parent for the first subkey whose ProgID value matches, and posts
 * the show message to it through the host. A new ProgID clears the cached key. A failed search
 * leaves the key empty, so the next call searches again.
 */
#include "monitor/SiblingMonitors.h"

#include "hostapi/HostContext.h"
#include "platform/RegEntry.h"

#include <vector>

namespace zel {

bool SiblingMonitors::Find(const std::string& sMonitorKey, const std::string& sProgId, HostContext* postTo)
{
    if (sProgId != m_progId) {
        m_key.clear();
        m_progId = sProgId;
    }
    // A cached key is used without reading the settings again.
    if (m_key.empty() && !Search(sMonitorKey, sProgId))
        return false;
    if (postTo)
        postTo->MonitorMessagePost(m_key, HostCode(MonitorMessage::Show), "");
    return true;
}

bool SiblingMonitors::Search(const std::string& sMonitorKey, const std::string& sProgId)
{
    // For "A\B\Mon" the parent is "A\B", and each "A\B\<subkey>" is read in Query order; the first
    // match wins, and it may be the monitor's own key.
    const size_t slash = sMonitorKey.rfind('\\');
    if (slash == std::string::npos)
        return false;
    const std::string parent = sMonitorKey.substr(0, slash);
    RegEntry registry;
    registry.OpenKey(parent);
    std::vector<std::string> subkeys;
    registry.Query(subkeys);
    for (const std::string& name : subkeys) {
        const std::string key = parent + "\\" + name;
        registry.OpenKey(key);
        if (registry.GetString("ProgID") == sProgId) {
            m_key = key;
            return true;
        }
    }
    return false;
}

} // namespace zel

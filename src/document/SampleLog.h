// The history records that contributed to an average value. An average's
// values mostly take every record of the sample, so those share one list
// instead of each holding a copy; a log that then takes a record of its
// own copies the list first.
#pragma once

#include "document/LogName.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zel::detail {

class SampleLog {
public:
    using Records = std::vector<LogName>;

    size_t Count() const { return m_records ? m_records->size() : 0; }
    bool Contains(LogName record) const
    {
        return m_records && std::find(m_records->begin(), m_records->end(), record) != m_records->end();
    }
    void Append(LogName record) { Own().push_back(record); }
    // The log becomes `records`, shared with whoever else holds them; none
    // of them changes the list in place while another holds it.
    void Share(std::shared_ptr<Records> records) { m_records = std::move(records); }
    void Clear() { m_records.reset(); }

private:
    Records& Own()
    {
        if (!m_records || m_records.use_count() > 1)
            m_records = std::make_shared<Records>(m_records ? *m_records : Records());
        return *m_records;
    }

    std::shared_ptr<Records> m_records;
};

}  // namespace zel::detail

// The message-box service of a test: records every request and answers with
// a fixed code, installed for its lifetime (the one installed before comes
// back when it goes), so a test reads the boxes a window layer raised.
#pragma once

#include "platform/MessageBox.h"

#include <vector>

namespace zeltest {

class RecordingMessageBox : public zel::MessageBoxService {
public:
    explicit RecordingMessageBox(int answer = zel::kAnswerOk)
        : m_answer(answer), m_previous(zel::SetMessageBoxService(this))
    {
    }
    ~RecordingMessageBox() override { zel::SetMessageBoxService(m_previous); }
    RecordingMessageBox(const RecordingMessageBox&) = delete;
    RecordingMessageBox& operator=(const RecordingMessageBox&) = delete;

    int Show(const zel::MessageBoxRequest& request) override
    {
        m_requests.push_back(request);
        return m_answer;
    }
    const std::vector<zel::MessageBoxRequest>& Requests() const { return m_requests; }

private:
    int m_answer;
    zel::MessageBoxService* m_previous;
    std::vector<zel::MessageBoxRequest> m_requests;
};

} // namespace zeltest

// The message-box service of a scenario run: every box the core raises is
// printed as {"messagebox":{"title":...,"text":...}} and answered at once as
// an operator who accepts would answer it, so a run never waits for a person.
#pragma once

#include "hostjson/JsonLineWriter.h"
#include "platform/MessageBox.h"

namespace zel::hostjson {

class JsonMessageBox : public MessageBoxService {
public:
    // Installed for its lifetime; out must outlive it.
    explicit JsonMessageBox(JsonLineWriter& out);
    ~JsonMessageBox() override;
    JsonMessageBox(const JsonMessageBox&) = delete;
    JsonMessageBox& operator=(const JsonMessageBox&) = delete;

    // Answers as AcceptingAnswer does.
    int Show(const MessageBoxRequest& request) override;

private:
    JsonLineWriter& m_out;
    MessageBoxService* m_previous;
};

} // namespace zel::hostjson

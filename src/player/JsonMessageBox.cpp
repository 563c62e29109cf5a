/*
 * Replaces the message box service while an instance lives: it installs itself on construction and
 * restores the previous service on destruction. Nested instances must therefore end in reverse
 * order.
 */
#include "player/JsonMessageBox.h"

namespace zel::player {

JsonMessageBox::JsonMessageBox(JsonLineWriter& out) : m_out(out), m_previous(SetMessageBoxService(this)) {}

JsonMessageBox::~JsonMessageBox()
{
    SetMessageBoxService(m_previous);
}

int JsonMessageBox::Show(const MessageBoxRequest& request)
{
    m_out.Write({{"messagebox", {{"title", request.title}, {"text", request.text}}}});
    // Answers as an operator accepting each box: OK, Yes, or Cancel for retry boxes.
    switch (request.buttons) {
    case MessageBoxButtons::Ok:
    case MessageBoxButtons::OkCancel: return kAnswerOk;
    case MessageBoxButtons::YesNo:
    case MessageBoxButtons::YesNoCancel: return kAnswerYes;
    case MessageBoxButtons::RetryCancel: return kAnswerCancel;
    }
    return kAnswerOk;
}

} // namespace zel::player

/*
 * Prints each message box as one line and answers it with AcceptingAnswer. It is installed as the
 * service for its lifetime in place of the previous one, which the destructor restores.
 */
#include "hostjson/JsonMessageBox.h"

namespace zel::hostjson {

JsonMessageBox::JsonMessageBox(JsonLineWriter& out) : m_out(out), m_previous(SetMessageBoxService(this)) {}

JsonMessageBox::~JsonMessageBox()
{
    SetMessageBoxService(m_previous);
}

int JsonMessageBox::Show(const MessageBoxRequest& request)
{
    m_out.Write({{"messagebox", {{"title", request.title}, {"text", request.text}}}});
    return AcceptingAnswer(request.buttons);
}

} // namespace zel::hostjson

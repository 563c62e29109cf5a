// The standard dialogs of a scenario run: each colour or open-file dialog a
// window opens takes the next answer of its kind that the scenario queued
// ({"answer":"colour","value":255}, {"answer":"file","path":P}, or either
// with "cancel":true) and is printed as
// {"dialog":{"kind":"colour","initial":65280,"answer":255}}. With no answer
// queued the dialog is cancelled, as an operator closing it would, and the
// line says "queued":false. A file that does not exist is refused by a
// dialog that wants an existing one: cancelled, with the reason.
#pragma once

#include "components/StandardDialogs.h"
#include "hostjson/JsonLineWriter.h"
#include "scenario/ScenarioEvent.h"

#include <deque>

namespace zel::hostjson {

class JsonStandardDialogs : public StandardDialogs {
public:
    // out must outlive the dialogs.
    explicit JsonStandardDialogs(JsonLineWriter& out) : m_out(out) {}

    void Queue(const scenario::DialogAnswer& answer);

    std::optional<int32_t> ChooseColor(int32_t initial) override;
    std::optional<std::string> OpenFile(const OpenFileRequest& request) override;

private:
    // The next answer of that kind, removed from the queue; none when there is none.
    std::optional<scenario::DialogAnswer> Take(scenario::DialogKind kind);

    JsonLineWriter& m_out;
    std::deque<scenario::DialogAnswer> m_answers;
};

} // namespace zel::hostjson

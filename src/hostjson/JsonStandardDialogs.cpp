/*
 * Holds the scenario's queued dialog answers and serves them to colour and open-file dialogs. Take
 * removes the first answer of the wanted kind and leaves the others in place. Each dialog prints
 * one {"dialog":...} line with what it answered. A missing or cancelling answer gives no result. A
 * non-existent file in a must-exist dialog also gives none.
 */
#include "hostjson/JsonStandardDialogs.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace zel::hostjson {

void JsonStandardDialogs::Queue(const scenario::DialogAnswer& answer)
{
    m_answers.push_back(answer);
}

std::optional<scenario::DialogAnswer> JsonStandardDialogs::Take(scenario::DialogKind kind)
{
    // Matches by kind, not by queue position. With [file, colour] queued, ChooseColor gets the
    // colour answer and the file answer stays queued.
    const auto found = std::find_if(m_answers.begin(), m_answers.end(),
                                    [kind](const scenario::DialogAnswer& answer) { return answer.kind == kind; });
    if (found == m_answers.end())
        return std::nullopt;
    // Copied before the erase, which invalidates found.
    scenario::DialogAnswer answer = *found;
    m_answers.erase(found);
    return answer;
}

std::optional<int32_t> JsonStandardDialogs::ChooseColor(int32_t initial)
{
    const std::optional<scenario::DialogAnswer> answer = Take(scenario::DialogKind::Colour);
    std::optional<int32_t> chosen;
    if (answer && !answer->cancel)
        chosen = answer->colour;
    // initial is echoed so the line shows what the dialog opened with; answer is null after a
    // cancel or when nothing was queued.
    Json dialog = {{"kind", "colour"}, {"initial", initial}, {"answer", chosen ? Json(*chosen) : Json(nullptr)}};
    // Set only when nothing was queued. A queued cancel gives "answer":null without this field.
    if (!answer)
        dialog["queued"] = false;
    m_out.Write({{"dialog", std::move(dialog)}});
    return chosen;
}

std::optional<std::string> JsonStandardDialogs::OpenFile(const OpenFileRequest& request)
{
    const std::optional<scenario::DialogAnswer> answer = Take(scenario::DialogKind::File);
    std::optional<std::string> chosen;
    if (answer && !answer->cancel)
        chosen = answer->path;
    // A dialog that wants an existing file does not take a name that is none.
    const bool refused = chosen && request.mustExist && !fs::FileExists(*chosen);
    // Refused needs a chosen path and mustExist, so a cancel is never refused.
    if (refused)
        chosen.reset();
    Json dialog = {{"kind", "file"},
                   {"title", request.title},
                   {"filter", request.filter},
                   {"folder", request.initialDirectory},
                   {"fileName", request.fileName},
                   {"answer", chosen ? Json(*chosen) : Json(nullptr)}};
    if (!answer)
        dialog["queued"] = false;
    // answer is present here because refused implies a chosen path; the reason quotes the queued
    // path.
    if (refused)
        dialog["refused"] = "the file does not exist: " + answer->path;
    m_out.Write({{"dialog", std::move(dialog)}});
    return chosen;
}

} // namespace zel::hostjson

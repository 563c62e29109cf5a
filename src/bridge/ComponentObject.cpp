/*
 * Keeps a component's members in a map keyed by their upper-cased name, so Call finds them in any
 * letter case. It counts the calls running so that Release defers termination until the last of
 * them has returned.
 */
#include "bridge/ComponentObject.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/Guards.h"
#include "platform/TextUtil.h"

namespace zel::bridge {

void ComponentObject::AddMember(const std::string& member, std::vector<std::string> parameters, Invoke invoke)
{
    // A second AddMember whose name differs only in letter case replaces the earlier entry.
    m_members[AsciiUpper(member)] = Member{member, std::move(parameters), std::move(invoke)};
}

Json ComponentObject::Call(std::string_view member, const nlohmann::json& args)
{
    const auto found = m_members.find(AsciiUpper(member));
    if (found == m_members.end())
        throw Error(err::kMemberNotSupported, m_name,
                    "Object doesn't support this property or method: " + std::string(member));
    // The arguments are checked before the count rises, so a call with the wrong number of
    // arguments leaves m_running untouched.
    const MemberArguments arguments(m_name + "." + found->second.name, found->second.parameters, args);
    ++m_running;
    struct Returned {
        ComponentObject& object;
        // Runs on a normal return and on a throw alike, so a released object is terminated after
        // its last call even when that call failed.
        ~Returned()
        {
            --object.m_running;
            object.TerminateIfReleased();
        }
    } returned{*this};
    return found->second.invoke(arguments);
}

void ComponentObject::Release()
{
    m_released = true;
    TerminateIfReleased();
}

void ComponentObject::TerminateIfReleased()
{
    if (!m_released || m_running > 0)
        return;
    IgnoringFailure([this] {
        if (NeedsTerminate())
            Terminate();
    });
}

} // namespace zel::bridge

/*
 * Keeps one process-wide map from ProgID to factory. Names are stored upper-cased, so every lookup
 * ignores ASCII case. Create runs the factory it finds and raises error 429 for an unknown name,
 * an empty factory or a null result.
 */
#include "ComponentRegistry.h"

#include "Error.h"
#include "ErrorNumbers.h"
#include "TextUtil.h"

namespace zel {

ComponentRegistry& ComponentRegistry::Instance()
{
    // A function-local static: built on first use, then shared by every caller.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(std::string progId, Factory factory)
{
    m_factories[AsciiUpper(progId)] = std::move(factory);
}

void ComponentRegistry::Unregister(std::string_view progId)
{
    m_factories.erase(AsciiUpper(progId));
}

bool ComponentRegistry::IsRegistered(std::string_view progId) const
{
    return m_factories.count(AsciiUpper(progId)) > 0;
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view progId) const
{
    const auto it = m_factories.find(AsciiUpper(progId));
    std::shared_ptr<Component> object;
    // An empty std::function is skipped rather than called, so it fails like an unknown name.
    if (it != m_factories.end() && it->second)
        object = it->second();
    if (!object)
        ThrowCannotCreate(progId);
    return object;
}

void ComponentRegistry::ThrowCannotCreate(std::string_view progId)
{
    throw Error(err::kCannotCreateObject, "ComponentRegistry.Create", "Cannot create object " + std::string(progId));
}

} // namespace zel

#include "ComponentRegistry.h"

#include "Error.h"
#include "ErrorNumbers.h"

#include <cctype>

namespace zel {

namespace {

std::string Key(std::string_view progId)
{
    std::string key(progId);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

ComponentRegistry& ComponentRegistry::Instance()
{
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(std::string progId, Factory factory)
{
    m_factories[Key(progId)] = std::move(factory);
}

void ComponentRegistry::Unregister(std::string_view progId)
{
    m_factories.erase(Key(progId));
}

bool ComponentRegistry::IsRegistered(std::string_view progId) const
{
    return m_factories.count(Key(progId)) > 0;
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view progId) const
{
    const auto it = m_factories.find(Key(progId));
    std::shared_ptr<Component> object;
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

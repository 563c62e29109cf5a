// Creation of outside components by their ProgID ("Vexlo.Vexlo",
// "ZELGraphics.Metafile", ...): whoever provides a component registers a
// factory, callers create by name. An unknown name raises error 429.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zel {

// Base of every component created by ProgID.
struct Component {
    virtual ~Component() = default;
};

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    static ComponentRegistry& Instance();

    // Registers (or replaces) the factory of a ProgID; names are case-insensitive.
    void Register(std::string progId, Factory factory);
    void Unregister(std::string_view progId);
    bool IsRegistered(std::string_view progId) const;
    // Raises error 429 when the ProgID is unknown or its factory gives nothing.
    std::shared_ptr<Component> Create(std::string_view progId) const;
    // Create, then the interface T; raises error 429 when the object lacks it.
    template <class T>
    std::shared_ptr<T> CreateAs(std::string_view progId) const
    {
        auto object = std::dynamic_pointer_cast<T>(Create(progId));
        if (!object)
            ThrowCannotCreate(progId);
        return object;
    }

private:
    [[noreturn]] static void ThrowCannotCreate(std::string_view progId);
    std::map<std::string, Factory> m_factories;  // by upper-case ProgID
};

} // namespace zel

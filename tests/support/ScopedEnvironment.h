// Sets environment variables for one test and restores them afterwards,
// reloading the services that read them.
#pragma once

#include "platform/Regional.h"
#include "platform/TextCodec.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace zeltest {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        // Each variable touched is restored to its value before the first Set or Unset, then one
        // Reload covers them all.
        for (const auto& [name, old] : m_saved) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        Reload();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Returns *this so calls chain, for example Set("LANG", "C").Unset("LC_ALL").
    ScopedEnvironment& Set(const std::string& name, const std::string& value)
    {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
        Reload();
        return *this;
    }
    ScopedEnvironment& Unset(const std::string& name)
    {
        Save(name);
        unsetenv(name.c_str());
        Reload();
        return *this;
    }

private:
    void Save(const std::string& name)
    {
        // Only the first change of a name records it, so Set("LANG", "A") then Set("LANG", "B")
        // still restores the value from before A.
        if (m_saved.count(name))
            return;
        const char* old = std::getenv(name.c_str());
        m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // The regional settings and the code page are reloaded after every change so they follow the
    // new environment at once.
    static void Reload()
    {
        zel::Regional::Reload();
        zel::codec::ReloadCodePage();
    }

    std::map<std::string, std::optional<std::string>> m_saved;
};

} // namespace zeltest

// The resource strings as the texts of captions, labels and pages.
#pragma once

#include "platform/modStringRes.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace zel {

inline QString ResText(int32_t id)
{
    return QString::fromStdString(GetResString(id));
}

// The resource string with %0%, %1%... filled.
inline QString ResText(int32_t id, std::initializer_list<std::string> args)
{
    return QString::fromStdString(FormatResString(id, args));
}

} // namespace zel

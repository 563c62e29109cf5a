// The file name of a history record, interned: every average value's log
// holds the same few names, so logs keep pointers and compare them.
#pragma once

#include <string>

namespace zel::detail {

using LogName = const std::string*;
// Thread-safe; the name lives as long as the process.
LogName InternLogName(const std::string& name);
// Nullptr when the name was never interned (so no log holds it).
LogName FindLogName(const std::string& name);

}  // namespace zel::detail

// zelmon ini get|set: part program settings files (INI) as the monitor
// reads and writes them.
#include "CommandUsage.h"

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modUtilities.h"

#include <iostream>

namespace zelmon {
namespace {

int Get(const Args& args)
{
    if (args.size() != 3)
        return -1;
    std::cout << zel::ReadIniString(args[0], args[1], args[2]) << "\n";
    return 0;
}

int Set(const Args& args)
{
    if (args.size() != 4)
        return -1;
    if (zel::WriteIniString(args[0], args[1], args[2], args[3]) == 0)
        throw zel::Error(zel::err::kPermissionDenied, "zelmon ini set",
                         "Cannot write " + args[2] + " into " + args[0] +
                             " (the file cannot be written or is UTF-16, or a name or the value holds a line break)");
    return 0;
}

const Registration kGet(MakeCommand("ini get", "FILE SECTION KEY",
                                    "print a value of an INI file (an empty line when it is missing)", Get));
const Registration kSet(MakeCommand("ini set", "FILE SECTION KEY VALUE",
                                    "write a value into an INI file, creating file, section and key as needed",
                                    Set));

} // namespace
} // namespace zelmon

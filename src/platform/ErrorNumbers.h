// Every error number the system raises, in one place. The numbers are part of
// the interface to hosts and stored files: never renumber.
#pragma once

#include <cstdint>

namespace zel::err {

constexpr int32_t kInvalidProcedureCall = 5;  // an argument outside what the operation accepts
constexpr int32_t kOverflow = 6;
constexpr int32_t kSubscriptOutOfRange = 9;  // collection position out of range
constexpr int32_t kTypeMismatch = 13;
constexpr int32_t kInternalError = 51;  // a failure that is none of the system's own errors
constexpr int32_t kFileNotFound = 53;
constexpr int32_t kFileAlreadyExists = 58;
constexpr int32_t kInputPastEndOfFile = 62;  // a binary file ends inside a record
constexpr int32_t kPermissionDenied = 70;
constexpr int32_t kPathFileAccessError = 75;  // a file-system failure that is none of the others
constexpr int32_t kPathNotFound = 76;
constexpr int32_t kObjectNotSet = 91;  // a window or object the operation needs is not there
constexpr int32_t kInvalidUseOfNull = 94;
constexpr int32_t kObjectRequired = 424;  // a host names an object that does not exist (any more)
constexpr int32_t kCannotCreateObject = 429;
constexpr int32_t kMemberNotSupported = 438;  // an object lacks the property or method named
constexpr int32_t kInvalidPicture = 481;  // a picture file the graphics components cannot read
constexpr int32_t kPrinterError = 482;    // no printer to print on, or one that cannot print

constexpr int32_t kBlockStructure = 1001;   // structure of block text files
constexpr int32_t kBlockSyntax = 5000;      // block reader, key creation, history folders
constexpr int32_t kKeyNotOpened = 5001;     // registry key cannot be opened
constexpr int32_t kValueNotWritten = 5002;  // registry value cannot be written
constexpr int32_t kScenarioSyntax = 5003;   // a scenario or bridge event line that cannot be read

} // namespace zel::err

// The two ways a step's failure is handled where the caller goes on
// regardless: ignored (teardown, show and hide, notifications to the host),
// or shown in the standard error box and then left behind (window events,
// host events). Either way no exception leaves the step.
#pragma once

#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modUtilities.h"

#include <exception>

namespace zel {

template <class Step>
void IgnoringFailure(Step&& step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

// Returns whether the step went through; a failure is shown with the error's
// source, or with `source` for a failure that is not one of the system's errors.
template <class Step>
bool ShowingFailure(const char* source, Step&& step) noexcept
{
    try {
        step();
        return true;
    } catch (const Error& error) {
        ShowErrorMessage(error);
    } catch (const std::exception& error) {
        ShowErrorMessage(Error(err::kInternalError, source, error.what()));
    } catch (...) {
        ShowErrorMessage(Error(err::kInternalError, source, "Unknown failure"));
    }
    return false;
}

} // namespace zel

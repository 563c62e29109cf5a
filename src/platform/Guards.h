// The ways a step's failure is handled where the caller goes on regardless:
// ignored (teardown, show and hide, notifications to the host), shown in the
// standard error box and then left behind (window events, host events), or,
// below the window layers, reported to the caller's diagnostics. Either way
// no exception leaves the step.
#pragma once

#include "platform/Diagnostics.h"
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/modUtilities.h"

#include <exception>
#include <optional>

namespace zel {

template <class Step>
void IgnoringFailure(Step&& step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

namespace detail {

// Runs the step; its failure as one of the system's errors (with `source`
// for a failure that is not one of them), none when it went through.
template <class Step>
std::optional<Error> FailureOf(const char* source, Step&& step) noexcept
{
    try {
        step();
        return std::nullopt;
    } catch (const Error& error) {
        return error;
    } catch (const std::exception& error) {
        return Error(err::kInternalError, source, error.what());
    } catch (...) {
        return Error(err::kInternalError, source, "Unknown failure");
    }
}

} // namespace detail

// Returns whether the step went through; a failure is shown with the error's
// source, or with `source` for a failure that is not one of the system's errors.
template <class Step>
bool ShowingFailure(const char* source, Step&& step) noexcept
{
    const std::optional<Error> failure = detail::FailureOf(source, step);
    if (failure)
        ShowErrorMessage(*failure);
    return !failure;
}

// The same, the failure reported to `diagnostics` (FailureDiagnostic) instead.
template <class Step>
bool ReportingFailure(Diagnostics& diagnostics, const char* source, Step&& step) noexcept
{
    const std::optional<Error> failure = detail::FailureOf(source, step);
    if (failure)
        ReportFailure(diagnostics, *failure);
    return !failure;
}

} // namespace zel

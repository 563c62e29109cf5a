/*
 * Checks an Error's number and its one-line report, "Error <number> at <source>: <description>".
 */
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"

#include <gtest/gtest.h>

TEST(Error, ReportsNumberSourceAndDescription)
{
    const zel::Error error(zel::err::kKeyNotOpened, "RegEntry.OpenInternal", "Cannot open key X");
    EXPECT_EQ(error.Number(), 5001);
    EXPECT_EQ(error.Report(), "Error 5001 at RegEntry.OpenInternal: Cannot open key X");
}

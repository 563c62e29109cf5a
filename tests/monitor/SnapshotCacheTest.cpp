// The snapshot cache the average and the trend window share: a snapshot stays
// loaded while some user still names it, and a replaced file is read afresh.
#include "document/SlideShow.h"
#include "monitor/SnapshotCache.h"
#include "platform/Diagnostics.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string WriteSnapshot(const zeltest::TempDir& dir, const std::string& name, const std::string& showName)
{
    zel::SlideShow show;
    show.Initialize();
    show.SetName(showName);
    show.Slides().Add();
    const std::string file = (dir / name).string();
    zeltest::WriteBytes(file, show.ToBinary());
    return file;
}

TEST(SnapshotCache, KeepsWhatAnyUserNamesAndReadsAReplacedFileAfresh)
{
    const zeltest::TempDir dir;
    const std::string a = WriteSnapshot(dir, "Hst1.Log", "A");
    const std::string b = WriteSnapshot(dir, "Hst2.Log", "B");
    const std::string c = WriteSnapshot(dir, "Hst3.Log", "C");
    zel::CollectedDiagnostics diagnostics;
    zel::SnapshotCache cache;
    const int average = 0, trend = 0;
    cache.Load(a, diagnostics);
    cache.Load(b, diagnostics);
    cache.Keep(&average, {a, b});
    cache.Load(c, diagnostics);
    cache.Keep(&trend, {b, c});
    EXPECT_EQ(cache.Size(), 3u);

    const zel::SlideShow* kept = &cache.Load(b, diagnostics);
    cache.Release(&trend);
    EXPECT_EQ(cache.Size(), 2u);  // c was the trend's alone
    EXPECT_EQ(&cache.Load(b, diagnostics), kept) << "a snapshot still named is not read again";

    cache.Keep(&average, {a});
    EXPECT_EQ(cache.Size(), 1u);

    WriteSnapshot(dir, "Hst1.Log", "A replaced at greater length");
    EXPECT_EQ(cache.Load(a, diagnostics).Name(), "A replaced at greater length");
    EXPECT_TRUE(diagnostics.Items().empty());
}

} // namespace

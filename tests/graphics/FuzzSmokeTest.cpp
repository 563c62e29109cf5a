// A short, deterministic run of the fuzz targets' step over every prefix of
// sample files and over randomly corrupted copies: loading gives a clear
// error or the file draws what it can; nothing may crash or read out of
// bounds (the sanitizer build checks the latter). `./dev fuzz` runs the
// real fuzzers for longer.
#include "MetafileBuilder.h"
#include "support/TestSupport.h"

#include "fuzz/graphics/MetafileFuzzing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace zeltest;
using zelfuzz::MetafileKind;

namespace {

struct Sample {
    std::string bytes;
    MetafileKind kind;
};

std::vector<Sample> samples()
{
    std::vector<Sample> all;
    WmfBuilder wmf(QRect(0, 0, 100, 100));
    wmf.Record(0x02FA, ParamWriter().U16(0).I16(3).I16(0).U32(0).Bytes()).Record(0x012D, {0});
    wmf.Record(0x0324, {3, 10, 10, 90, 10, 50, 90}).Record(0x0521, ParamWriter().I16(2).Raw("ok").I16(5).I16(5).Bytes());
    all.push_back({wmf.Bytes(), MetafileKind::Wmf});
    EmfBuilder emf(QRect(0, 0, 100, 100));
    emf.Record(43, {0, 0, 50, 50}).Record(59, {}).Record(27, {0, 0}).Record(54, {20, 20}).Record(60, {}).Record(62, {0, 0, 1, 1});
    all.push_back({emf.Bytes(), MetafileKind::Emf});
    if (!SharedTestData().empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(SharedTestData() / "metafiles")) {
            const auto ext = entry.path().extension();
            if (ext == ".wmf" || ext == ".emf")
                all.push_back({ReadBytes(entry.path()), ext == ".wmf" ? MetafileKind::Wmf : MetafileKind::Emf});
        }
    }
    return all;
}

void play(const std::string& bytes, MetafileKind kind)
{
    zelfuzz::PlayMetafileInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kind);
}

} // namespace

TEST(FuzzSmoke, TruncatedAndCorruptedMetafilesNeverCrash)
{
    std::mt19937 random(20261213);
    for (const auto& sample : samples()) {
        const size_t step = std::max<size_t>(1, sample.bytes.size() / 60);
        for (size_t length = 0; length < sample.bytes.size(); length += step)
            play(sample.bytes.substr(0, length), sample.kind);
        for (int round = 0; round < 20; ++round) {
            std::string corrupted = sample.bytes;
            for (int i = 0; i < 8; ++i)
                corrupted[random() % corrupted.size()] = char(random());
            play(corrupted, sample.kind);
        }
    }
}

// Records of every type with well-formed sizes but random parameters: each
// record's reader meets short, negative and huge values.
TEST(FuzzSmoke, RandomParametersInEveryRecordTypeNeverCrash)
{
    std::mt19937 random(7);
    auto bytes = [&](size_t count) {
        std::string out(count, '\0');
        for (char& c : out)
            c = char(random() % 4 == 0 ? 0xFF : random());
        return out;
    };
    for (int round = 0; round < 150; ++round) {
        WmfBuilder wmf(QRect(0, 0, 100, 100));
        EmfBuilder emf(QRect(0, 0, 100, 100));
        for (int i = 0; i < 40; ++i) {
            // WMF functions carry their parameter count in the high byte;
            // any low byte is tried.
            wmf.Record(uint16_t((random() % 16) << 8 | random() % 256), bytes(random() % 64));
            emf.Record(1 + random() % 122, bytes(random() % 128));
        }
        play(wmf.Bytes(), MetafileKind::Wmf);
        play(emf.Bytes(), MetafileKind::Emf);
    }
}

// Found by fuzzing: the most negative 32-bit sizes and angles overflowed
// when negated. The sanitizer build catches a relapse.
TEST(FuzzSmoke, ExtremeFontAndPenValuesAreSafe)
{
    constexpr int32_t kMin = INT32_MIN;
    ParamWriter font;
    font.U32(1).I32(kMin).I32(kMin).I32(kMin).I32(kMin).I32(kMin).U32(0).U32(0);
    font.Raw(std::string(64, '\0'));
    ParamWriter text;
    text.I32(0).I32(0).I32(10).I32(10).U32(1).F32(1).F32(1).I32(5).I32(5).U32(1).U32(76).U32(0)
        .I32(0).I32(0).I32(0).I32(0).U32(0).U16('x');
    EmfBuilder emf(QRect(0, 0, 100, 100));
    emf.Record(82, font.Bytes()).Record(37, {1});
    emf.Record(38, {2, 0, kMin, 0, 0}).Record(37, {2});
    emf.Record(84, text.Bytes()).Record(54, {50, 50});
    play(emf.Bytes(), MetafileKind::Emf);
}

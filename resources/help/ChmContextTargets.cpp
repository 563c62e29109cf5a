// Build step of the operator's manual. chmcmd stores the targets of a help
// file's context map (#IVB pointing into #STRINGS) as absolute paths of the
// build machine, so a viewer asked for a help context finds no page. This
// tool rewrites each target as the page's path inside the help file and
// stores the corrected #STRINGS uncompressed at the end of the file; every
// other part stays as chmcmd wrote it (other strings keep their offsets).
//
//   zel_chm_context_targets IN.chm IVB STRINGS PREFIX OUT.chm
//     IVB, STRINGS  the two internal files as `chmls extract` wrote them
//     PREFIX        the folder chmcmd compiled from, ending in "/"
//
// Exits with 1 and a message on standard error when a file is not laid out
// as expected; nothing is written then.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::string;

Bytes ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const char* path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out.flush())
        throw std::runtime_error(std::string("cannot write ") + path);
}

uint64_t ReadLittle(const Bytes& data, size_t at, int size)
{
    if (at + static_cast<size_t>(size) > data.size())
        throw std::runtime_error("the file ends early");
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(data[at + static_cast<size_t>(i)]);
    return value;
}

void WriteLittle(Bytes& data, size_t at, int size, uint64_t value)
{
    for (int i = 0; i < size; ++i, value >>= 8)
        data[at + static_cast<size_t>(i)] = static_cast<char>(value & 0xFF);
}

// The directory's numbers: seven bits a byte, most significant first, the
// high bit set on every byte but the last.
uint64_t ReadEncInt(const Bytes& data, size_t& at)
{
    uint64_t value = 0;
    for (;;) {
        if (at >= data.size())
            throw std::runtime_error("a directory entry ends early");
        const auto byte = static_cast<uint8_t>(data[at++]);
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return value;
    }
}

void AppendEncInt(Bytes& out, uint64_t value)
{
    Bytes groups(1, static_cast<char>(value & 0x7F));
    while (value >>= 7)
        groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    out += groups;
}

// Every context target in STRINGS below PREFIX, made relative to it in place:
// the new path is written over the old one and the rest filled with zeros,
// so every offset into the file stays valid. Relative targets stay.
void RelativeTargets(const Bytes& ivb, Bytes& strings, const std::string& prefix)
{
    // #IVB: its length less four, then (context, offset into #STRINGS) pairs.
    for (size_t at = 4; at + 8 <= ivb.size(); at += 8) {
        const size_t offset = ReadLittle(ivb, at + 4, 4);
        if (offset >= strings.size())
            throw std::runtime_error("a context points past #STRINGS");
        const size_t end = strings.find('\0', offset);
        const std::string target = strings.substr(offset, end - offset);
        if (target.rfind(prefix, 0) != 0) {
            if (target.empty() || target.front() == '/')
                throw std::runtime_error("the context target " + target + " is not below " + prefix);
            continue;  // a compiler that writes the page's own path
        }
        const std::string page = target.substr(prefix.size());
        std::memset(strings.data() + offset, 0, target.size());
        std::memcpy(strings.data() + offset, page.data(), page.size());
    }
}

struct DirectoryEntry {
    std::string name;
    uint64_t section;
    uint64_t offset;
    uint64_t length;
};

constexpr size_t kListingHeader = 0x14;  // "PMGL", free space, 0, previous, next
constexpr size_t kQuickRefDensity = 5;   // a quick reference to every fifth entry

// Points the directory entry `name` at `length` bytes at `offset` of the
// uncompressed section. Rewrites the listing chunk that holds it.
void PointAtUncompressed(Bytes& chm, const std::string& name, uint64_t offset, uint64_t length)
{
    if (chm.compare(0, 4, "ITSF") != 0 || ReadLittle(chm, 4, 4) != 3)
        throw std::runtime_error("not a version 3 help file");
    const size_t directory = ReadLittle(chm, 0x48, 8);
    if (chm.compare(directory, 4, "ITSP") != 0)
        throw std::runtime_error("no directory header");
    const size_t chunkSize = ReadLittle(chm, directory + 0x10, 4);
    const size_t chunkCount = ReadLittle(chm, directory + 0x2C, 4);
    const size_t firstChunk = directory + ReadLittle(chm, directory + 0x08, 4);

    for (size_t c = 0; c < chunkCount; ++c) {
        const size_t chunk = firstChunk + c * chunkSize;
        if (chm.compare(chunk, 4, "PMGL") != 0)
            continue;
        const size_t end = chunk + chunkSize - ReadLittle(chm, chunk + 4, 4);
        std::vector<DirectoryEntry> entries;
        bool found = false;
        for (size_t at = chunk + kListingHeader; at < end;) {
            DirectoryEntry entry;
            const size_t nameLength = ReadEncInt(chm, at);
            entry.name = chm.substr(at, nameLength);
            at += nameLength;
            entry.section = ReadEncInt(chm, at);
            entry.offset = ReadEncInt(chm, at);
            entry.length = ReadEncInt(chm, at);
            if (entry.name == name) {
                entry = {name, 0, offset, length};
                found = true;
            }
            entries.push_back(entry);
        }
        if (!found)
            continue;

        Bytes listing;
        std::vector<uint16_t> quickRefs;
        for (size_t i = 0; i < entries.size(); ++i) {
            if ((i + 1) % kQuickRefDensity == 0)
                quickRefs.push_back(static_cast<uint16_t>(listing.size()));
            AppendEncInt(listing, entries[i].name.size());
            listing += entries[i].name;
            AppendEncInt(listing, entries[i].section);
            AppendEncInt(listing, entries[i].offset);
            AppendEncInt(listing, entries[i].length);
        }
        const size_t tail = 2 + 2 * quickRefs.size();
        if (kListingHeader + listing.size() + tail > chunkSize)
            throw std::runtime_error("the directory chunk has no room for the new entry");
        std::memset(chm.data() + chunk + kListingHeader, 0, chunkSize - kListingHeader);
        std::memcpy(chm.data() + chunk + kListingHeader, listing.data(), listing.size());
        WriteLittle(chm, chunk + 4, 4, chunkSize - kListingHeader - listing.size());
        WriteLittle(chm, chunk + chunkSize - 2, 2, entries.size());
        for (size_t q = 0; q < quickRefs.size(); ++q)
            WriteLittle(chm, chunk + chunkSize - 4 - 2 * q, 2, quickRefs[q]);
        return;
    }
    throw std::runtime_error("the help file has no " + name);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: " << argv[0] << " IN.chm IVB STRINGS PREFIX OUT.chm\n";
        return 2;
    }
    try {
        Bytes chm = ReadFile(argv[1]);
        const Bytes ivb = ReadFile(argv[2]);
        Bytes strings = ReadFile(argv[3]);
        RelativeTargets(ivb, strings, argv[4]);

        // The uncompressed section runs to the end of the file: the new
        // #STRINGS goes there, and the file's recorded size grows with it.
        const size_t contentStart = ReadLittle(chm, 0x58, 8);
        const size_t headerSection0 = ReadLittle(chm, 0x38, 8);
        PointAtUncompressed(chm, "/#STRINGS", chm.size() - contentStart, strings.size());
        chm += strings;
        WriteLittle(chm, headerSection0 + 8, 8, chm.size());
        WriteFile(argv[5], chm);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
}

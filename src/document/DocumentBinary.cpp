// The binary slide-show file: every level's record, in the field order the
// file fixes. Version 1 value records carry the four tolerance bounds.
#include "document/BinaryStream.h"
#include "document/FileErrorReport.h"
#include "document/SlideShow.h"
#include "platform/Error.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <charconv>

namespace zel {
namespace {

constexpr std::string_view kVersionHeader = "### | 1 | 22-feb-02";
constexpr int16_t kCurrentVersion = 1;
constexpr size_t kSmallestRecord = 16;  // bytes; a value record, the smallest, takes more

// Field 1 of "### | 1 | 22-feb-02"; 0 when it is missing or not a number.
int16_t HeaderVersion(std::string_view header)
{
    // For the header this code writes, the text after the first bar, up to the next bar, is " 1 ",
    // which trims to "1" and parses to 1. A header with no bar gives 0. So does a field that is
    // empty, is not a number, or is a number followed by other characters such as "1x", because
    // the parse must end exactly at the field's end.
    const auto first = header.find('|');
    if (first == std::string_view::npos)
        return 0;
    const std::string_view rest = header.substr(first + 1);
    const std::string_view field = TrimSpaces(rest.substr(0, rest.find('|')));
    int16_t version = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), version);
    return error == std::errc() && end == field.data() + field.size() ? version : 0;
}

// The Long count, then that many member records.
template <class Collection>
void AddMembersFromBinary(Collection& collection, BinaryStream& stream, int16_t nFormatControl)
{
    // A count of zero or less reserves nothing, and the loop does not run, so no member bytes are
    // read. As an example of the cap, a count of 1,000,000 with 160 bytes left reserves only 10
    // slots; the loop itself still follows the count.
    const int32_t count = stream.GetLong();
    // Room for all at once, but no more than the bytes left could hold (every
    // record takes more than kSmallestRecord bytes): the count comes from the file.
    if (count > 0)
        collection.Reserve(std::min<size_t>(static_cast<size_t>(count), stream.Remaining() / kSmallestRecord));
    // Members are loaded in file order through the callback AppendLoaded gives each one. The same
    // format version is passed down to their nested records.
    for (int32_t i = 0; i < count; ++i)
        collection.AppendLoaded([&](auto& member) { member.LoadFromBinary(stream, nFormatControl); });
}

// Writes the Long count first and then each member in iteration order, which is the layout
// AddMembersFromBinary reads back.
template <class Collection>
void SaveMembersToBinary(const Collection& collection, BinaryStream& stream)
{
    stream.WriteLong(collection.Count());
    for (const auto& member : collection)
        member.SaveToBinary(stream);
}

} // namespace

// Reads fields in the order SaveToBinary writes them; the records carry no tags, so one field out
// of step shifts every later read. A first string that begins with "###" is a version header
// followed by the name. Any other first string is itself the name, and the file counts as version
// 0.
void SlideShow::LoadFromBinary(BinaryStream& stream)
{
    std::string header = stream.GetString();
    int16_t version = 0;
    if (header.starts_with("###")) {
        version = HeaderVersion(header);
        m_versionHeader = header;
        m_name = stream.GetString();
    }
    if (version == 0) {
        // A "###" header naming version 0 still ends up as the name, as older readers did.
        m_name = std::move(header);
        m_versionHeader.clear();
    }
    // The version as read is kept, not the one this code writes. It is also what the slides
    // receive, so the value records of a version 0 file are read without tolerance bounds.
    m_formatVersion = version;
    m_description = stream.GetString();
    m_customer = stream.GetString();
    m_helpFile = stream.GetString();
    m_helpTopic = stream.GetInteger();
    m_slides.AddFromBinary(stream, version);
}

void SlideShow::SaveToBinary(BinaryStream& stream) const
{
    // The header always names version 1. A reload therefore passes 1 down, and
    // Value::LoadFromBinary reads the four tolerance doubles that Value::SaveToBinary always
    // writes; any other header here would put every record after the first value out of step.
    stream.WriteString(kVersionHeader);
    stream.WriteString(m_name);
    stream.WriteString(m_description);
    stream.WriteString(m_customer);
    stream.WriteString(m_helpFile);
    stream.WriteInteger(m_helpTopic);
    m_slides.SaveToBinary(stream);
}

// Builds in memory the same bytes a file save writes, and leaves m_binary untouched.
std::string SlideShow::ToBinary() const
{
    BinaryStream stream;
    stream.OpenMemory();
    SaveToBinary(stream);
    return stream.Bytes();
}

// The stream is opened, written and closed inside the callback handed to SaveReportingErrors.
// m_binary is set only when that call reports success, so a failed save leaves the recorded format
// as it was.
bool SlideShow::SaveToBinary(const std::string& sFile, Diagnostics& diagnostics)
{
    const bool saved = detail::SaveReportingErrors(diagnostics, sFile, "SlideShow.SaveToBinary", [&] {
        BinaryStream stream;
        stream.OpenFile(sFile, true, diagnostics);
        SaveToBinary(stream);
        stream.FileClose();
    });
    if (saved)
        m_binary = true;
    return saved;
}

void SlideCollection::AddFromBinary(BinaryStream& stream, int16_t nFormatControl)
{
    AddMembersFromBinary(*this, stream, nFormatControl);
}

void SlideCollection::SaveToBinary(BinaryStream& stream) const
{
    SaveMembersToBinary(*this, stream);
}

// Nine fixed fields come first, then the icon collection, in the order Slide::SaveToBinary writes
// them. The icons come last because their count and records follow the slide's own fields.
void Slide::LoadFromBinary(BinaryStream& stream, int16_t nFormatControl)
{
    m_name = stream.GetString();
    m_enabled = stream.GetBoolean();
    m_pictureFile = stream.GetString();
    m_backColor = stream.GetLong();
    m_picture.left = stream.GetInteger();
    m_picture.top = stream.GetInteger();
    m_picture.width = stream.GetInteger();
    m_picture.height = stream.GetInteger();
    m_helpTopic = stream.GetInteger();
    m_icons.AddFromBinary(stream, nFormatControl);
}

void Slide::SaveToBinary(BinaryStream& stream) const
{
    stream.WriteString(m_name);
    stream.WriteBoolean(m_enabled);
    stream.WriteString(m_pictureFile);
    stream.WriteLong(m_backColor);
    stream.WriteInteger(m_picture.left);
    stream.WriteInteger(m_picture.top);
    stream.WriteInteger(m_picture.width);
    stream.WriteInteger(m_picture.height);
    stream.WriteInteger(m_helpTopic);
    m_icons.SaveToBinary(stream);
}

void IconCollection::AddFromBinary(BinaryStream& stream, int16_t nFormatControl)
{
    AddMembersFromBinary(*this, stream, nFormatControl);
}

void IconCollection::SaveToBinary(BinaryStream& stream) const
{
    SaveMembersToBinary(*this, stream);
}

// Reads the fixed fields in the order Icon::SaveToBinary writes them, then either a sequence
// number or a name, then the values.
void Icon::LoadFromBinary(BinaryStream& stream, int16_t nFormatControl)
{
    m_left = stream.GetLong();
    m_top = stream.GetLong();
    m_leaderColor = stream.GetLong();
    m_leaderX = stream.GetLong();
    m_leaderY = stream.GetLong();
    m_drawLeader = stream.GetBoolean();
    m_leaderBendPoint = stream.GetInteger();
    m_isLeaderVertical = stream.GetBoolean();
    m_displayDigits = stream.GetInteger();
    stream.GetString(m_fontName);
    m_fontSize = stream.GetInteger();
    m_fontBold = stream.GetBoolean();
    m_fontColor = stream.GetLong();
    m_nameColor = stream.GetLong();
    // A Boolean tag chooses which identity follows: true means a Long sequence number, false a
    // string name, matching the tag the save writes first. Both are applied through setters rather
    // than assigned to fields.
    if (stream.GetBoolean())
        SetSequenceNumber(stream.GetLong());
    else
        SetFeatureName(stream.GetString());
    m_values.AddFromBinary(stream, nFormatControl);
}

void Icon::SaveToBinary(BinaryStream& stream) const
{
    stream.WriteLong(m_left);
    stream.WriteLong(m_top);
    stream.WriteLong(m_leaderColor);
    stream.WriteLong(m_leaderX);
    stream.WriteLong(m_leaderY);
    stream.WriteBoolean(m_drawLeader);
    stream.WriteInteger(m_leaderBendPoint);
    stream.WriteBoolean(m_isLeaderVertical);
    stream.WriteInteger(m_displayDigits);
    stream.WriteString(m_fontName);
    stream.WriteInteger(m_fontSize);
    stream.WriteBoolean(m_fontBold);
    stream.WriteLong(m_fontColor);
    stream.WriteLong(m_nameColor);
    stream.WriteBoolean(m_isSequenceNumber);
    if (m_isSequenceNumber)
        stream.WriteLong(m_sequenceNumber);
    else
        stream.WriteString(m_name);  // the name as the operator gave it; FeatureName is its upper case
    m_values.SaveToBinary(stream);
}

void ValueCollection::AddFromBinary(BinaryStream& stream, int16_t nFormatControl)
{
    AddMembersFromBinary(*this, stream, nFormatControl);
}

void ValueCollection::SaveToBinary(BinaryStream& stream) const
{
    SaveMembersToBinary(*this, stream);
}

// Nine fields are common to every version; the four tolerance bounds follow only in a version 1
// file. In a version 0 file the bounds and m_gotTols keep whatever they held before this call.
void Value::LoadFromBinary(BinaryStream& stream, int16_t nFormatCtrl)
{
    stream.GetString(m_valueType);
    m_geometricSymbol = stream.GetInteger();
    m_row = stream.GetInteger();
    m_column = stream.GetInteger();
    m_decimalPlaces = stream.GetInteger();
    m_percentage = stream.GetDouble();
    m_tolerance = stream.GetInteger();
    m_isLimitTolerance = stream.GetBoolean();
    m_currentValue = stream.GetVariant();
    if (nFormatCtrl == kCurrentVersion) {
        m_plusTol = stream.GetDouble();
        m_minusTol = stream.GetDouble();
        m_softPlusTol = stream.GetDouble();
        m_softMinusTol = stream.GetDouble();
        m_gotTols = true;
    }
}

void Value::SaveToBinary(BinaryStream& stream) const
{
    stream.WriteString(m_valueType);
    stream.WriteInteger(m_geometricSymbol);
    stream.WriteInteger(m_row);
    stream.WriteInteger(m_column);
    stream.WriteInteger(m_decimalPlaces);
    stream.WriteDouble(m_percentage);
    stream.WriteInteger(m_tolerance);
    stream.WriteBoolean(m_isLimitTolerance);
    stream.WriteVariant(m_currentValue);
    // The four bounds are written unconditionally, which matches the version 1 header that
    // SlideShow::SaveToBinary always puts first.
    stream.WriteDouble(m_plusTol);
    stream.WriteDouble(m_minusTol);
    stream.WriteDouble(m_softPlusTol);
    stream.WriteDouble(m_softMinusTol);
}

} // namespace zel

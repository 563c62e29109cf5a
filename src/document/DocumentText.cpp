// The slide-show text file: the key handlers and writers of every level.
#include "document/BinaryStream.h"
#include "document/FileErrorReport.h"
#include "document/BlockParser.h"
#include "document/BlockReader.h"
#include "document/BlockWriter.h"
#include "document/SlideShow.h"
#include "document/TextConversions.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/modStringRes.h"

namespace zel {
namespace {

// Resource strings naming each level in titles and error sources.
constexpr int32_t kIconTitle = 30080;
constexpr int32_t kSlideTitle = 30082;
constexpr int32_t kShowTitle = 30085;
constexpr int32_t kValueTitle = 30089;

// Creates a member, lets it read its block and appends it.
template <class Collection>
void AddMemberFromFile(Collection& collection, BlockParser& parser, Diagnostics& diagnostics)
{
    // The member type is what Item(1) returns with the reference removed; decltype does not
    // evaluate the call, so this works on an empty collection. The member is loaded before it is
    // appended, so if LoadFromFile throws, the unique_ptr frees it and the collection is left
    // unchanged.
    auto member = std::make_unique<std::remove_reference_t<decltype(collection.Item(1))>>();
    member->LoadFromFile(parser, diagnostics);
    collection.Append(std::move(member));
}

} // namespace

// The whole file is read into memory, up to fs::kLargestSlideShow, before its format is decided.
// The bare throw rethrows the same Error after it has been reported.
void SlideShow::LoadFromFile(const std::string& sFile, Diagnostics& diagnostics)
{
    std::string bytes;
    try {
        bytes = fs::ReadFile(sFile, fs::kLargestSlideShow);
    } catch (const Error& error) {
        // The binary attempt reports a file it cannot open; the text attempt then raises it.
        detail::ReportFileError(diagnostics, error, sFile);
        throw;
    }
    LoadFromBytes(std::move(bytes), sFile, diagnostics);
}

// The format is chosen from the bytes, not the file name: bytes that BinaryStream::HasMagic
// accepts go to the binary reader, and anything else is parsed as text. m_binary is cleared first
// and set only after a binary load and close finish, so a throw during the binary load leaves it
// false.
void SlideShow::LoadFromBytes(std::string bytes, const std::string& sFile, Diagnostics& diagnostics)
{
    m_binary = false;
    if (BinaryStream::HasMagic(bytes)) {
        BinaryStream stream;
        stream.OpenBytes(std::move(bytes), sFile);
        LoadFromBinary(stream);
        stream.FileClose();
        m_binary = true;
        return;
    }
    BlockParser parser;
    parser.OpenBytes(std::move(bytes), sFile);
    LoadText(parser, diagnostics);
}

// The text must start with a SLIDESHOW block and end right after it. ReadBlock is given two
// callbacks: one hands each key and value to ReadKey, and one adds a slide that reads its own
// block from the same parser.
void SlideShow::LoadText(BlockParser& parser, Diagnostics& diagnostics)
{
    const std::string source = GetResString(kShowTitle);
    if (parser.GetToken() != BlockParser::TokenStartBlock)
        ThrowStructureError(parser, source, res::kNoFirstBlock);
    if (parser.BlockType() != "SLIDESHOW")
        ThrowUnexpectedBlock(parser, source, "SLIDESHOW");
    ReadBlock(
        parser, {source, "SLIDE"},
        [this, &diagnostics](const std::string& key, const std::string& value) { ReadKey(key, value, diagnostics); },
        [this, &parser, &diagnostics] { m_slides.AddFromFile(parser, diagnostics); });
    if (parser.GetToken() != BlockParser::TokenEndFile)
        ThrowStructureError(parser, source, res::kTextAfterLastBlock);
}

// Each key sets one field, so a key given twice keeps its last value. An unrecognised key goes to
// ReportUnknownKey, with the level name and title resource, instead of being stored.
void SlideShow::ReadKey(const std::string& sKey, const std::string& value, Diagnostics& diagnostics)
{
    const std::string_view key = sKey;  // compares by length first
    if (key == "NAME")
        m_name = value;
    else if (key == "DESCRIPTION")
        m_description = value;
    else if (key == "CUSTOMER")
        m_customer = value;
    else if (key == "HELPFILE")
        m_helpFile = value;
    else if (key == "HELPTOPIC")
        m_helpTopic = TextToInt16(value);
    else
        ReportUnknownKey(diagnostics, "SlideShow", sKey, kShowTitle);
}

// Writes the show's five keys in a fixed order, then one nested block per slide, and each slide
// writes its icons and values. The version header and the tolerance bounds have no text keys, so
// neither is part of this output.
std::string SlideShow::ToText() const
{
    BlockWriter writer;
    writer.BeginBlock("SlideShow");
    writer.Key("NAME", m_name);
    writer.Key("DESCRIPTION", m_description);
    writer.Key("CUSTOMER", m_customer);
    writer.Key("HELPFILE", m_helpFile);
    writer.Key("HELPTOPIC", int32_t{m_helpTopic});
    for (const Slide& slide : m_slides)
        slide.SaveToFile(writer);
    writer.EndBlock();
    return writer.TakeBytes();
}

// ToText runs inside the callback, so an error while building the text reaches SaveReportingErrors
// just as a write error does. m_binary is cleared only on success, recording that the show was
// last saved as text.
bool SlideShow::SaveToFile(const std::string& sFile, Diagnostics& diagnostics)
{
    const bool saved = detail::SaveReportingErrors(diagnostics, sFile, "SlideShow.SaveToFile",
                                                   [&] { fs::WriteFileAtomically(sFile, ToText()); });
    if (saved)
        m_binary = false;
    return saved;
}

void SlideCollection::AddFromFile(BlockParser& parser, Diagnostics& diagnostics)
{
    AddMemberFromFile(*this, parser, diagnostics);
}

void Slide::LoadFromFile(BlockParser& parser, Diagnostics& diagnostics)
{
    // Child blocks of the slide go to the second callback, which appends one icon per block to
    // m_icons in file order.
    ReadBlock(
        parser, {{}, "ICON", kSlideTitle},
        [this, &diagnostics](const std::string& key, const std::string& value) { ReadKey(key, value, diagnostics); },
        [this, &parser, &diagnostics] { m_icons.AddFromFile(parser, diagnostics); });
}

// Numeric keys are parsed with TextToInt16, except BACKCOLOR, which uses TextToInt32.
void Slide::ReadKey(const std::string& sKey, const std::string& value, Diagnostics& diagnostics)
{
    const std::string_view key = sKey;  // compares by length first
    if (key == "NAME")
        m_name = value;
    else if (key == "ENABLED")
        m_enabled = TextToBoolean(value);
    else if (key == "GRAPHIC")
        m_pictureFile = value;
    else if (key == "BACKCOLOR")
        m_backColor = TextToInt32(value);
    else if (key == "LEFT")
        m_picture.left = TextToInt16(value);
    else if (key == "TOP")
        m_picture.top = TextToInt16(value);
    else if (key == "WIDTH")
        m_picture.width = TextToInt16(value);
    else if (key == "HEIGHT")
        m_picture.height = TextToInt16(value);
    else if (key == "HELPTOPIC")
        m_helpTopic = TextToInt16(value);
    else if (key != "KEY")  // older files carry KEY; it means nothing now
        ReportUnknownKey(diagnostics, "Slide", sKey, kSlideTitle);
}

void Slide::SaveToFile(BlockWriter& writer) const
{
    writer.BeginBlock("Slide");
    writer.Key("NAME", m_name);
    writer.Key("ENABLED", m_enabled);
    writer.Key("GRAPHIC", m_pictureFile);
    writer.Key("BACKCOLOR", m_backColor);
    // The 16-bit fields are widened with int32_t{...} for the writer; the braces refuse any
    // narrowing, and int16_t to int32_t never narrows.
    writer.Key("LEFT", int32_t{m_picture.left});
    writer.Key("TOP", int32_t{m_picture.top});
    writer.Key("WIDTH", int32_t{m_picture.width});
    writer.Key("HEIGHT", int32_t{m_picture.height});
    writer.Key("HELPTOPIC", int32_t{m_helpTopic});
    for (const Icon& icon : m_icons)
        icon.SaveToFile(writer);
    writer.EndBlock();
}

void IconCollection::AddFromFile(BlockParser& parser, Diagnostics& diagnostics)
{
    AddMemberFromFile(*this, parser, diagnostics);
}

void Icon::LoadFromFile(BlockParser& parser, Diagnostics& diagnostics)
{
    ReadBlock(
        parser, {{}, "VALUE", kIconTitle},
        [this, &diagnostics](const std::string& key, const std::string& value) { ReadKey(key, value, diagnostics); },
        [this, &parser, &diagnostics] { m_values.AddFromFile(parser, diagnostics); });
    // The version is bumped once, after the icon's keys and all its values have been read. If the
    // block throws, the increment is skipped.
    ++m_version;
}

// SEQNUMBER, FEATURENAME, LEADERX, LEADERY, DISPLAYDIGITS and FONTSIZE go through the icon's
// setters, so whatever those setters do to a value happens on load too. Every other key is
// assigned to its field as parsed.
void Icon::ReadKey(const std::string& sKey, const std::string& value, Diagnostics& diagnostics)
{
    const std::string_view key = sKey;  // compares by length first
    if (key == "SEQNUMBER")
        SetSequenceNumber(TextToInt32(value));
    else if (key == "FEATURENAME")
        SetFeatureName(value);
    else if (key == "LEFT")
        m_left = TextToInt32(value);  // stored as written, unlike the setter
    else if (key == "TOP")
        m_top = TextToInt32(value);
    else if (key == "DRAWLEADER")
        m_drawLeader = TextToBoolean(value);
    else if (key == "LEADERCOLOR")
        m_leaderColor = TextToInt32(value);
    else if (key == "LEADERX")
        SetLeaderX(TextToInt32(value));
    else if (key == "LEADERY")
        SetLeaderY(TextToInt32(value));
    else if (key == "BENDPOINT")
        m_leaderBendPoint = TextToInt16(value);
    else if (key == "ISVERTICAL")
        m_isLeaderVertical = TextToBoolean(value);
    else if (key == "DISPLAYDIGITS")
        SetDisplayDigits(TextToInt16(value));
    else if (key == "FONTNAME")
        m_fontName = value;
    else if (key == "FONTSIZE")
        SetFontSize(TextToInt16(value));
    else if (key == "FONTBOLD")
        m_fontBold = TextToBoolean(value);
    else if (key == "FONTCOLOR")
        m_fontColor = TextToInt32(value);
    else if (key == "NAMECOLOR")
        m_nameColor = TextToInt32(value);
    else
        ReportUnknownKey(diagnostics, "Icon", sKey, kIconTitle);
}

void Icon::SaveToFile(BlockWriter& writer) const
{
    writer.BeginBlock("Icon");
    // Only one identity key is written, chosen by m_isSequenceNumber. The name written is
    // m_featureName, whereas the binary file stores m_name.
    if (m_isSequenceNumber)
        writer.Key("SEQNUMBER", m_sequenceNumber);
    else
        writer.Key("FEATURENAME", m_featureName);
    writer.Key("LEFT", m_left);
    writer.Key("TOP", m_top);
    writer.Key("DRAWLEADER", m_drawLeader);
    writer.Key("LEADERCOLOR", m_leaderColor);
    writer.Key("LEADERX", m_leaderX);
    writer.Key("LEADERY", m_leaderY);
    writer.Key("BENDPOINT", int32_t{m_leaderBendPoint});
    writer.Key("ISVERTICAL", m_isLeaderVertical);
    writer.Key("DISPLAYDIGITS", int32_t{m_displayDigits});
    writer.Key("FONTNAME", m_fontName);
    writer.Key("FONTSIZE", int32_t{m_fontSize});
    writer.Key("FONTBOLD", m_fontBold);
    writer.Key("FONTCOLOR", m_fontColor);
    writer.Key("NAMECOLOR", m_nameColor);
    for (const Value& value : m_values)
        value.SaveToFile(writer);
    writer.EndBlock();
}

void ValueCollection::AddFromFile(BlockParser& parser, Diagnostics& diagnostics)
{
    AddMemberFromFile(*this, parser, diagnostics);
}

// Value blocks have no children: with an empty child type and a callback that does nothing, only
// keys are read.
void Value::LoadFromFile(BlockParser& parser, Diagnostics& diagnostics)
{
    ReadBlock(
        parser, {{}, "", kValueTitle},
        [this, &diagnostics](const std::string& key, const std::string& value) { ReadKey(key, value, diagnostics); },
        [] {});
}

// No key here sets the four tolerance bounds or m_gotTols, so a value loaded from text keeps
// whatever they held before.
void Value::ReadKey(const std::string& sKey, const std::string& value, Diagnostics& diagnostics)
{
    const std::string_view key = sKey;  // compares by length first
    if (key == "TYPE")
        m_valueType = value;
    else if (key == "SYMBOL")
        m_geometricSymbol = TextToInt16(value);
    else if (key == "ROW")
        m_row = TextToInt16(value);
    else if (key == "COLUMN")
        m_column = TextToInt16(value);
    else if (key == "PERCENTAGE")
        m_percentage = TextToDouble(value);
    else if (key == "VALUE")
        m_currentValue = TextToTypedValue(value);
    else if (key == "FORMAT")
        m_decimalPlaces = TextToInt16(value);
    else if (key == "TOLERANCE")
        m_tolerance = TextToInt16(value);
    else if (key == "ISLIMIT")
        m_isLimitTolerance = TextToBoolean(value);
    else
        ReportUnknownKey(diagnostics, "Icon Value", sKey, kValueTitle);
}

// PERCENTAGE and VALUE are written with DoubleToText and TypedValueToText, the counterparts of the
// TextToDouble and TextToTypedValue calls in ReadKey.
void Value::SaveToFile(BlockWriter& writer) const
{
    writer.BeginBlock("Value");
    writer.Key("TYPE", m_valueType);
    writer.Key("SYMBOL", int32_t{m_geometricSymbol});
    writer.Key("ROW", int32_t{m_row});
    writer.Key("COLUMN", int32_t{m_column});
    writer.Key("PERCENTAGE", DoubleToText(m_percentage));
    writer.Key("VALUE", TypedValueToText(m_currentValue));
    writer.Key("FORMAT", int32_t{m_decimalPlaces});
    writer.Key("TOLERANCE", int32_t{m_tolerance});
    writer.Key("ISLIMIT", m_isLimitTolerance);
    writer.EndBlock();
}

} // namespace zel

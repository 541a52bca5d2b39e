/*
 * Reads the sections whose records differ between IDF 2.0 and 3.0 and adds the results to the
 * board. The two concrete readers set the version number and supply the keyword tables, and the
 * shared section methods pick the record layout through IsVersion3. Outlines, keepouts, regions
 * and components take a header record where the version has one and leave the rest to ReadPoints,
 * while holes and placements loop over their own records. Outlines, keepouts and regions reach the
 * board even when reading them fails, so FALSE can leave a partial entity there. m_board must be
 * set before these methods run.
 */
#include "kalvix/prediction/idf/idf_version_readers.h"

#include <cmath>
#include <strings.h>

IMPLEMENT_DYNAMIC(CIDFVersionReader, CIDFReader)
IMPLEMENT_DYNAMIC(CIDF20Reader, CIDFVersionReader)
IMPLEMENT_DYNAMIC(CIDF30Reader, CIDFVersionReader)

namespace
{
struct KeywordCode
{
    const char* keyword;
    int code;
};

// Compares without regard to case and returns 0 for a null or unlisted text, so 0 must not be used
// as a code in a table. For example "bottom" gives 2 from either layer table, while "INNER" gives
// 4 from the 3.0 table and 0 from the 2.0 table.
template <std::size_t N> int LookUpKeyword(const KeywordCode (&table)[N], const char* text)
{
    if (!text)
        return 0;
    for (const KeywordCode& entry : table)
        if (strcasecmp(text, entry.keyword) == 0)
            return entry.code;
    return 0;
}

constexpr KeywordCode kLayers20[] = {{"TOP", 1}, {"BOTTOM", 2}, {"BOTH", 3}, {"ALL", 5}};
constexpr KeywordCode kLayers30[] = {{"TOP", 1}, {"BOTTOM", 2}, {"BOTH", 3}, {"INNER", 4}, {"ALL", 5}};
constexpr KeywordCode kUnits20[] = {{"MM", 1}, {"TNM", 2}, {"THOU", 3}};
constexpr KeywordCode kUnits30[] = {{"MM", 1}, {"THOU", 3}};
// Several words share code 1, so a FIXED part can no longer be told from a PLACED one once it is
// parsed.
constexpr KeywordCode kStatus20[] = {{"PLACED", 1}, {"UNPLACED", 2}, {"FIXED", 1}};
constexpr KeywordCode kStatus30[] = {{"PLACED", 1}, {"UNPLACED", 2}, {"MCAD", 1}, {"ECAD", 1}, {"FIXED", 1}};

// Component heights outside 0..1000 mm are taken as unknown.
constexpr double kMaxComponentHeight = 1000.0;
}  // namespace

CIDF20Reader::CIDF20Reader(const CString& boardPath, const CString& libraryPath, const CIdfTextSource* source)
    : CIDFVersionReader(boardPath, libraryPath, source)
{
    // Set in the body because the member belongs to the base class; IsVersion3 reads it to choose
    // the record layouts.
    m_version = 2.0;
}

int CIDF20Reader::ParseLayers(const char* text) const
{
    return LookUpKeyword(kLayers20, text);
}

int CIDF20Reader::ParseUnits(const char* text) const
{
    return LookUpKeyword(kUnits20, text);
}

int CIDF20Reader::ParsePlacementStatus(const char* text) const
{
    return LookUpKeyword(kStatus20, text);
}

CIDF30Reader::CIDF30Reader(const CString& boardPath, const CString& libraryPath, const CIdfTextSource* source)
    : CIDFVersionReader(boardPath, libraryPath, source)
{
    m_version = 3.0;
}

int CIDF30Reader::ParseLayers(const char* text) const
{
    return LookUpKeyword(kLayers30, text);
}

int CIDF30Reader::ParseUnits(const char* text) const
{
    return LookUpKeyword(kUnits30, text);
}

int CIDF30Reader::ParsePlacementStatus(const char* text) const
{
    return LookUpKeyword(kStatus30, text);
}

// Any version other than 3.0, within a tiny tolerance, takes the 2.0 layouts.
bool CIDFVersionReader::IsVersion3() const
{
    return std::fabs(m_version - 3.0) <= 1e-9;
}

// Reads the header record that gives an entity its side and height, the height being in the board
// header's units. Version 3 has a text and one number; a version 2 keepout has a second number,
// which is read and dropped. A comment in place of the record counts as success and leaves side
// and height as the entity had them.
BOOL CIDFVersionReader::ReadSideHeight(CEntity& entity, bool keepout)
{
    CStringParser parser;
    const int read = ReadRecord(parser);
    if (read == kEndOfData)
        return FALSE;
    if (read == kComment)
        return TRUE;
    CString side;
    double height = 0.0;
    double unused = 0.0;
    const bool version3 = IsVersion3();
    if (!version3 && !keepout)
        return TRUE;  // no header record: never reached
    // The single-field record is used up here, so ReadPoints starts with the record after it.
    if (version3 && !keepout && parser.GetCount() == 1)
        return TRUE;  // passed over, the points follow
    const BOOL parsed = version3 ? ParseTN(parser, side, height) : ParseTNN(parser, side, height, unused);
    double mm = 0.0;
    if (!parsed || !ConvertLength(height, nullptr, mm))
        return FALSE;
    // An unlisted side word does not fail the record; it is stored as 0.
    entity.SetSide(ParseSide(side));
    entity.SetHeight(CMillimeters(mm, kLengthMillimeters));
    return TRUE;
}

// Version 2 has neither an owner nor a header record here, so its points start at once. A failed
// version 3 header skips the points, and the outline is then added without them.
BOOL CIDFVersionReader::ReadPlaceOutline(const CString& owner)
{
    auto entity = std::make_unique<CPlaceOutline>();
    BOOL result = FALSE;
    if (IsVersion3())
    {
        entity->SetOwner(owner);
        if (ReadSideHeight(*entity, false))
            result = ReadPoints(*entity, ".END_PLACE_OUTLINE", nullptr, kOneCutoutList);
    }
    else
    {
        result = ReadPoints(*entity, ".END_PLACE_OUTLINE", nullptr, kOneCutoutList);
    }
    // Runs after the last point has been added and before the board takes over the entity.
    entity->UpdateShapeClass();
    m_board->AddPlaceOutline(entity.release());
    return result;
}

BOOL CIDFVersionReader::ReadPlaceKeepout(const CString& owner)
{
    auto entity = std::make_unique<CPlaceKeepout>();
    if (IsVersion3())
        entity->SetOwner(owner);
    BOOL result = FALSE;
    if (ReadSideHeight(*entity, true))
        result = ReadPoints(*entity, ".END_PLACE_KEEPOUT", nullptr, kOneCutoutList);
    entity->UpdateShapeClass();
    m_board->AddPlaceKeepout(entity.release());
    return result;
}

BOOL CIDFVersionReader::ReadPlaceRegion(const CString&)
{
    auto entity = std::make_unique<CPlaceRegion>();
    BOOL result = FALSE;
    CStringParser parser;
    const int read = ReadRecord(parser);
    // A comment standing where the header belongs lets the points be read, with name and side left
    // unset. A header that does not parse, or the end of the data, leaves points false and the
    // region empty.
    bool points = read == kComment;
    if (read == kRecord)
    {
        CString name;
        CString side;
        if (ParseTT(parser, name, side))
        {
            entity->SetName(name);
            entity->SetSide(ParseSide(side));
            points = true;
        }
    }
    if (points)
        result = ReadPoints(*entity, ".END_PLACE_REGION", nullptr, kOneCutoutList);
    entity->UpdateShapeClass();
    m_board->AddPlaceRegion(entity.release());
    return result;
}

BOOL CIDFVersionReader::ReadDrilledHoles()
{
    const double extent = GetMinBoardExtent();
    CStringParser parser;
    for (;;)
    {
        const int read = ReadRecord(parser);
        if (read == kComment)
            continue;
        if (read == kEndOfData)
            return FALSE;
        if (IsKeyword(parser, ".END_DRILLED_HOLES"))
            return TRUE;
        double diameter = 0.0;
        double x = 0.0;
        double y = 0.0;
        CString plating;
        CString associated;
        CString holeType;
        CString owner;
        // The text order differs: version 3 gives plating, associated part, hole type and owner,
        // version 2 gives hole type and then associated part. For version 2 the plating stays
        // empty.
        if (IsVersion3())
        {
            if (!ParseNNNTTTT(parser, diameter, x, y, plating, associated, holeType, owner))
                return FALSE;
        }
        else if (!ParseNNNT(parser, diameter, x, y, holeType, associated))
        {
            return FALSE;
        }
        double diameterMm = 0.0;
        double xmm = 0.0;
        double ymm = 0.0;
        // All three lengths are converted before the hole is filtered, so a bad coordinate ends
        // the section even for a hole that would have been left out.
        if (!ConvertLength(diameter, nullptr, diameterMm) || !ConvertLength(x, nullptr, xmm) ||
            !ConvertLength(y, nullptr, ymm))
            return FALSE;
        if (!IsHoleKept(diameterMm, extent))
            continue;
        auto hole = std::make_unique<CDrilledHole>();
        // A hole is a single point whose diameter goes in the argument that carries the rotation
        // for a placement.
        hole->AddPoint(CMillimetersSize(xmm, ymm), diameterMm);
        hole->SetPlating(plating);
        hole->SetAssociatedPart(associated);
        hole->SetHoleType(holeType);
        if (IsVersion3())
            hole->SetOwner(owner);
        hole->UpdateShapeClass();
        m_board->AddDrilledHole(hole.release());
    }
}

// Each component takes two records, first package, part number and reference designator, then
// position, side and status. It is added to the board only after both have parsed, so a failure
// keeps the earlier components and drops the current one.
BOOL CIDFVersionReader::ReadPlacement()
{
    CStringParser parser;
    for (;;)
    {
        int read = ReadRecord(parser);
        if (read == kComment)
            continue;
        if (read == kEndOfData)
            return FALSE;
        if (IsKeyword(parser, ".END_PLACEMENT"))
            return TRUE;
        CString package;
        CString partNumber;
        CString refDes;
        if (!ParseTTT(parser, package, partNumber, refDes))
        {
            ReadRecord(parser);
            return FALSE;
        }
        auto placement = std::make_unique<CComponentPlacement>();
        placement->SetMaterialClass(2);
        placement->SetName(package);
        placement->SetPartNumber(partNumber);
        placement->SetRefDes(refDes);
        placement->BuildLibraryKey(WithPartNumber());

        // Comments may stand between the two records of a component.
        while ((read = ReadRecord(parser)) == kComment)
        {
        }
        if (read == kEndOfData)
            continue;  // the pending placement is dropped
        // The end keyword is an error here, because the component still lacks its position record.
        if (IsKeyword(parser, ".END_PLACEMENT"))
            return FALSE;
        double x = 0.0;
        double y = 0.0;
        double offset = 0.0;
        double rotation = 0.0;
        CString side;
        CString status;
        if (IsVersion3())
        {
            if (!ParseNNNNTT(parser, x, y, offset, rotation, side, status))
                return FALSE;
        }
        else if (!ParseNNNT(parser, x, y, rotation, side, status))
        {
            return FALSE;
        }
        double xmm = 0.0;
        double ymm = 0.0;
        // Only the coordinates are lengths; the rotation is passed on without unit conversion.
        if (!ConvertLength(x, nullptr, xmm) || !ConvertLength(y, nullptr, ymm))
            return FALSE;
        placement->SetSide(ParseSide(side));
        placement->SetPlacementStatus(ParsePlacementStatus(status));
        placement->AddPoint(CMillimetersSize(xmm, ymm), rotation);
        placement->UpdateShapeClass();
        m_board->AddComponentPlacement(placement.release());
    }
}

BOOL CIDFVersionReader::ReadComponent(BOOL electrical)
{
    const char* endKeyword = electrical ? ".END_ELECTRICAL" : ".END_MECHANICAL";
    auto definition = std::make_unique<CComponentDefinition>();
    definition->SetKind(electrical ? 1 : 2);
    if (IsVersion3())
        definition->SetMaterialClass(2);
    BOOL result = FALSE;
    CStringParser parser;
    const int read = ReadRecord(parser);
    CString name;
    CString partNumber;
    CString units;
    double height = 0.0;
    bool points = read == kComment;
    double heightMm = 0.0;
    // The order of the tests matters: ParseTTTN fills in the units that ConvertLength then applies
    // to the height.
    if (read == kRecord && ParseTTTN(parser, name, partNumber, units, height) &&
        ConvertLength(height, units, heightMm))
    {
        definition->SetName(name);
        definition->SetPartNumber(partNumber);
        definition->SetUnits(ParseUnits(units));
        definition->BuildLibraryKey(WithPartNumber());
        // A height out of range does not fail the component: 1000 mm is kept, 1500 mm becomes 0.
        // Only a height that ConvertLength refuses stops the points from being read.
        if (heightMm < 0.0 || heightMm > kMaxComponentHeight)
            heightMm = 0.0;
        definition->SetHeight(CMillimeters(heightMm, kLengthMillimeters));
        points = true;
    }
    if (points)
    {
        // A comment in place of the header leaves the component's units to
        // the board's.
        const char* pointUnits = units.IsEmpty() ? nullptr : units.GetString();
        CComponentDefinition& target = *definition;
        // Receives the records that ReadPoints does not take as points. Property names are
        // compared with regard to case, unlike the keyword tables, and an unlisted name is kept as
        // an other property instead of ending the section.
        auto property = [this, &target](const CStringParser& record) -> BOOL {
            CString first;
            CString property;
            double value = 0.0;
            if (!ParseTTN(record, first, property, value))
                return FALSE;
            const std::string& key = property.str();
            if (key == "CAPACITANCE")
                target.SetCapacitance(value);
            else if (key == "TOLERANCE")
                target.SetTolerance(value);
            else if (key == "RESISTANCE")
                target.SetResistance(value);
            else if (key == "POWER_OPR")
                target.SetOperatingPower(value);
            else if (key == "POWER_MAX")
                target.SetMaximumPower(value);
            else if (key == "THERM_COND")
                target.SetThermalConductance(value);
            else if (key == "THETA_JB")
                target.SetThetaJB(value);
            else if (key == "THETA_JC")
                target.SetThetaJC(value);
            else
                target.SetOtherProperty(record.GetToken(2));
            return TRUE;
        };
        // Version 2 passes no property handler, so a record that is neither a point nor the end
        // keyword ends its section with FALSE.
        if (IsVersion3())
            result = ReadPoints(*definition, endKeyword, pointUnits, kOneCutoutList, property);
        else
            result = ReadPoints(*definition, endKeyword, pointUnits, kOneCutoutList);
    }
    definition->UpdateShapeClass();
    CString key;
    // The board gets the bare pointer first, and ownership is given up only once it has accepted
    // the definition. Without a key, or when the board refuses, the definition is freed on return,
    // and the result still tells only how the reading went.
    if (definition->GetLibraryKey(key) && m_board->AddComponentDefinition(key, definition.get()))
        definition.release();
    return result;
}

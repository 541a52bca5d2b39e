#include "kalvix/logger/logger_types.h"

namespace {

bool LoggerTypeInRange(int type, int first, int last)
{
    return type >= first && type <= last;
}

}  // namespace

bool IsVek21LoggerType(int type)
{
    return type == 10 || LoggerTypeInRange(type, 15, 26);
}

bool IsVek21NewSeriesType(int type)
{
    return LoggerTypeInRange(type, 16, 26) && type != 21;
}

bool IsVek21TypeExcept21(int type)
{
    return IsVek21LoggerType(type) && type != 21;
}

bool IsTVLoggerType(int type)
{
    return type == 23 || type == 26;
}

bool IsMultiTriggerLoggerType(int type)
{
    return type == 15 || type == 16 || IsTVLoggerType(type);
}

bool HasRunDirectory(int type)
{
    return type == 23 || type == 24 || type == 26;
}

bool IsBluetoothLoggerType(int type)
{
    return LoggerTypeInRange(type, 23, 26);
}

bool IsTelemetryLoggerType(int type)
{
    return type == 10 || type == 15 || type == 16 || type == 22 || type == 23 || type == 25 || type == 26;
}

bool HasTransducerInterfaces(int type)
{
    return type == 19 || type == 23 || type == 24 || type == 26;
}

bool IsVT5LoggerType(int type)
{
    return type == 25;
}

bool IsHalfDegreeResolutionType(int type)
{
    return LoggerTypeInRange(type, 0, 12) && type != 10;
}

bool IsLoggerTypeAbove22(int type)
{
    return type > 22;
}

bool IsLoggerType10Or19Or23To26(int type)
{
    return type == 10 || type == 19 || LoggerTypeInRange(type, 23, 26);
}

bool IsLoggerType19Or24(int type)
{
    return type == 19 || type == 24;
}

bool IsLoggerType7Or23To26(int type)
{
    return type == 7 || LoggerTypeInRange(type, 23, 26);
}

bool IsLoggerType7Or16To26Except21(int type)
{
    return type == 7 || (LoggerTypeInRange(type, 16, 26) && type != 21);
}

bool IsLoggerType10Or15Or21Or23To26(int type)
{
    return type == 10 || type == 15 || type == 21 || LoggerTypeInRange(type, 23, 26);
}

bool IsNotOldCmLoggerType(int type)
{
    return !(LoggerTypeInRange(type, 0, 9) || type == 11 || type == 12 || type == 14);
}

bool IsNotLoggerType23Or25Or26(int type)
{
    return !IsLoggerType23Or25Or26(type);
}

bool IsLoggerType23Or25Or26(int type)
{
    return type == 23 || type == 25 || type == 26;
}

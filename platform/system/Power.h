// Power status: mains, battery flag and battery charge, as the battery gauge reads them.
#pragma once

#include "platform/Api.h"

constexpr BYTE AC_LINE_OFFLINE = 0;
constexpr BYTE AC_LINE_ONLINE = 1;
constexpr BYTE AC_LINE_UNKNOWN = 255;

// BatteryFlag: exactly one of these is reported, so that a comparison for equality tells.
// 0 means a battery between low and high that is not charging.
constexpr BYTE BATTERY_FLAG_HIGH = 1;      // more than 66 percent
constexpr BYTE BATTERY_FLAG_LOW = 2;       // less than 33 percent
constexpr BYTE BATTERY_FLAG_CRITICAL = 4;  // 5 percent or less, or the battery says so
constexpr BYTE BATTERY_FLAG_CHARGING = 8;
constexpr BYTE BATTERY_FLAG_NO_BATTERY = 128;
constexpr BYTE BATTERY_FLAG_UNKNOWN = 255;

constexpr BYTE BATTERY_PERCENTAGE_UNKNOWN = 255;
constexpr DWORD BATTERY_LIFE_UNKNOWN = 0xFFFFFFFFu;

struct SYSTEM_POWER_STATUS_EX {
    BYTE ACLineStatus = AC_LINE_UNKNOWN;
    BYTE BatteryFlag = BATTERY_FLAG_UNKNOWN;
    BYTE BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;  // 0 ... 100, or 255
    BYTE Reserved1 = 0;
    DWORD BatteryLifeTime = BATTERY_LIFE_UNKNOWN;  // seconds left
    DWORD BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    BYTE Reserved2 = 0;
    BYTE BackupBatteryFlag = BATTERY_FLAG_UNKNOWN;
    BYTE BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    BYTE Reserved3 = 0;
    DWORD BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    DWORD BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
};

// The current power status (always read afresh; update is accepted for form). Taken from
// CADENZA2_POWER when set ("PERCENT" or "PERCENT,FLAG", each 0 ... 255; without FLAG the
// flag follows from the percentage as for a discharging battery), else from the host's
// power supplies. A machine without a battery reports mains power, BATTERY_FLAG_NO_BATTERY
// and percentage 255, which a gauge shows as full. FALSE only for a null status.
PLATFORM_API BOOL GetSystemPowerStatusEx(SYSTEM_POWER_STATUS_EX* status, BOOL update);

// The status as read from a folder laid out like /sys/class/power_supply (one folder per
// supply with "type", "online", "present", "capacity", "status", "capacity_level" ...).
PLATFORM_API BOOL ReadPowerSupplyStatus(const char* supplyFolder, SYSTEM_POWER_STATUS_EX* status);

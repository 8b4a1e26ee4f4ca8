/*
 * Feeds made-up battery and mains data into the power code and compares the three status fields
 * that come back. One test writes supply folders under /tmp and hands each to
 * ReadPowerSupplyStatus. The other sets the environment variable CADENZA2_POWER and asks
 * GetSystemPowerStatusEx, which then answers from the variable or, when its value is malformed,
 * from the host. The variable belongs to the whole process, so the second test clears it before it
 * reads the host's status and again when it is done.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/system/Power.h"

namespace {

// One supply folder's files and their contents.
using Supply = std::map<std::string, std::string>;

// supplies maps a supply's folder name to the files in it; the last three fields are the status
// expected. A percent of 255 goes with the cases where no battery of the machine's own is found.
struct PowerCase {
    const char* what;
    std::map<std::string, Supply> supplies;
    BYTE acLine, flag, percent;
};

// Writes a folder laid out like /sys/class/power_supply.
std::string MakeSupplyFolder(const std::map<std::string, Supply>& supplies) {
    // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/c2powerXXXXXX";
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here
    // and the helper goes on.
    EXPECT_TRUE(mkdtemp(pattern));
    for (const auto& [name, files] : supplies) {
        // An ofstream does not create folders, so each one must exist before its files are
        // written.
        std::filesystem::create_directory(std::string(pattern) + "/" + name);
        for (const auto& [file, content] : files)
            std::ofstream(std::string(pattern) + "/" + name + "/" + file) << content << "\n";
    }
    return pattern;
}

TEST(Power, StatusFollowsTheHostsSupplies) {
    const Supply mainsOn = {{"type", "Mains"}, {"online", "1"}};
    const Supply mainsOff = {{"type", "Mains"}, {"online", "0"}};
    // Without a capacity file the percentage comes from the energy counters: 30000 of 40000 is 75.
    // The flag follows the percentage (3 critical, 20 low, 50 none, 75 high), but "Charging" at 90
    // gives the charging flag alone, and a capacity_level of "Critical" overrules the 12 percent.
    const PowerCase cases[] = {
        {"no supplies at all", {}, AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, 255},
        {"mains only", {{"AC", mainsOn}}, AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, 255},
        {"half full on battery",
         {{"AC", mainsOff}, {"BAT0", {{"type", "Battery"}, {"capacity", "50"}, {"status", "Discharging"}}}},
         AC_LINE_OFFLINE,
         0,
         50},
        {"charging",
         {{"AC", mainsOn}, {"BAT0", {{"type", "Battery"}, {"capacity", "90"}, {"status", "Charging"}}}},
         AC_LINE_ONLINE,
         BATTERY_FLAG_CHARGING,
         90},
        {"full on mains",
         {{"AC", mainsOn}, {"BAT0", {{"type", "Battery"}, {"capacity", "100"}, {"status", "Full"}}}},
         AC_LINE_ONLINE,
         BATTERY_FLAG_HIGH,
         100},
        {"low",
         {{"BAT0", {{"type", "Battery"}, {"capacity", "20"}, {"status", "Discharging"}}}},
         AC_LINE_OFFLINE,
         BATTERY_FLAG_LOW,
         20},
        {"nearly empty",
         {{"BAT0", {{"type", "Battery"}, {"capacity", "3"}, {"status", "Discharging"}}}},
         AC_LINE_OFFLINE,
         BATTERY_FLAG_CRITICAL,
         3},
        {"critical by the battery's word",
         {{"BAT0",
           {{"type", "Battery"},
            {"capacity", "12"},
            {"capacity_level", "Critical"},
            {"status", "Discharging"}}}},
         AC_LINE_OFFLINE,
         BATTERY_FLAG_CRITICAL,
         12},
        {"energy counters only",
         {{"BAT1",
           {{"type", "Battery"},
            {"energy_now", "30000"},
            {"energy_full", "40000"},
            {"status", "Discharging"}}}},
         AC_LINE_OFFLINE,
         BATTERY_FLAG_HIGH,
         75},
        {"a mouse's battery is not ours",
         {{"hid-mouse", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "10"}}}},
         AC_LINE_ONLINE,
         BATTERY_FLAG_NO_BATTERY,
         255},
        {"an empty bay",
         {{"BAT0", {{"type", "Battery"}, {"present", "0"}}}},
         AC_LINE_ONLINE,
         BATTERY_FLAG_NO_BATTERY,
         255},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string folder = MakeSupplyFolder(c.supplies);
        SYSTEM_POWER_STATUS_EX status;
        ASSERT_TRUE(ReadPowerSupplyStatus(folder.c_str(), &status));
        EXPECT_EQ(status.ACLineStatus, c.acLine);
        EXPECT_EQ(status.BatteryFlag, c.flag);
        EXPECT_EQ(status.BatteryLifePercent, c.percent);
        std::filesystem::remove_all(folder);
    }
    SYSTEM_POWER_STATUS_EX status;
    // A folder that does not exist is no failure: the call succeeds and reports no battery.
    EXPECT_TRUE(ReadPowerSupplyStatus("/tmp/no-such-folder-c2", &status));
    EXPECT_EQ(status.BatteryFlag, BATTERY_FLAG_NO_BATTERY);
}

TEST(Power, AFixedStatusComesFromTheEnvironment) {
    // The fields stand in another order than in PowerCase: the mains state comes last here.
    struct Case {
        const char* value;
        BYTE flag, percent, acLine;
    };
    // A lone number is the percentage and the flag is derived from it; a second number after the
    // comma is the flag itself. Mains is expected online just for the charging and no-battery
    // flags.
    const Case cases[] = {
        {"50", 0, 50, AC_LINE_OFFLINE},
        {"90,8", BATTERY_FLAG_CHARGING, 90, AC_LINE_ONLINE},
        {"10,4", BATTERY_FLAG_CRITICAL, 10, AC_LINE_OFFLINE},
        {"4", BATTERY_FLAG_CRITICAL, 4, AC_LINE_OFFLINE},
        {"80", BATTERY_FLAG_HIGH, 80, AC_LINE_OFFLINE},
        {"255,128", BATTERY_FLAG_NO_BATTERY, 255, AC_LINE_ONLINE},
        {"30,0", 0, 30, AC_LINE_OFFLINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("CADENZA2_POWER", c.value, 1);
        SYSTEM_POWER_STATUS_EX status;
        ASSERT_TRUE(GetSystemPowerStatusEx(&status, TRUE));
        EXPECT_EQ(status.BatteryFlag, c.flag);
        EXPECT_EQ(status.BatteryLifePercent, c.percent);
        EXPECT_EQ(status.ACLineStatus, c.acLine);
    }
    // A value of another form is ignored in favour of the host's status.
    SYSTEM_POWER_STATUS_EX host, fallback;
    // Without this the last case's "30,0" would still answer in place of the host.
    unsetenv("CADENZA2_POWER");
    ASSERT_TRUE(GetSystemPowerStatusEx(&host, TRUE));
    // In turn: no number, more than a byte holds, a comma without a flag, a third field, a
    // negative number.
    for (const char* bad : {"full", "300", "50,", "50,8,1", "-5"}) {
        setenv("CADENZA2_POWER", bad, 1);
        ASSERT_TRUE(GetSystemPowerStatusEx(&fallback, TRUE));
        EXPECT_EQ(fallback.BatteryFlag, host.BatteryFlag) << bad;
        EXPECT_EQ(fallback.BatteryLifePercent, host.BatteryLifePercent) << bad;
    }
    unsetenv("CADENZA2_POWER");
    EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, TRUE));
}

}  // namespace

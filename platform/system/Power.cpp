/*
 * Fills a SYSTEM_POWER_STATUS_EX from an environment override or from a sysfs-style folder of
 * power supplies. GetSystemPowerStatusEx tries the CADENZA2_POWER text first and falls back to
 * ReadPowerSupplyStatus when it is unset, empty or malformed. That function passes each supply
 * folder to AddSupply, which adds it to one SupplySummary; the status is worked out only after the
 * whole folder has been read, so the order of the entries does not matter. An unreadable attribute
 * file becomes an empty string or -1, which lets the callers move on to another source or report
 * "unknown".
 */
#include "platform/system/Power.h"

#include <dirent.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/system/Errors.h"

namespace {

constexpr const char* kHostSupplies = "/sys/class/power_supply";

// The first line of a file, without its line end; empty when it cannot be read.
std::string ReadLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (file) std::getline(file, line);
    // getline drops the newline but keeps a carriage return or trailing spaces, which would break
    // the exact comparisons with words such as "Battery".
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

// A whole non-negative decimal number, or -1.
long long ReadNumber(const std::string& path) {
    std::string text = ReadLine(path);
    if (text.empty()) return -1;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be digits: "80" gives 80, while "80 %" stops at the space and gives -1,
    // the same answer as a missing file.
    return (*end == '\0' && value >= 0) ? value : -1;
}

// Works on 0 ... 100 and takes anything above as unknown. That test comes first, or the 255 of an
// unknown percentage would count as high. So 5 is critical, 6 to 32 low, 33 to 66 gives 0, and 67
// to 100 high.
BYTE FlagForPercent(int percent) {
    if (percent > 100) return BATTERY_FLAG_UNKNOWN;
    if (percent <= 5) return BATTERY_FLAG_CRITICAL;
    if (percent < 33) return BATTERY_FLAG_LOW;
    if (percent > 66) return BATTERY_FLAG_HIGH;
    return 0;
}

// Starts from a default status, so nothing the caller left in the struct survives and the life
// times stay unknown.
void ReportNoBattery(SYSTEM_POWER_STATUS_EX* status) {
    *status = SYSTEM_POWER_STATUS_EX{};
    status->ACLineStatus = AC_LINE_ONLINE;
    status->BatteryFlag = BATTERY_FLAG_NO_BATTERY;
    status->BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    status->BackupBatteryFlag = BATTERY_FLAG_NO_BATTERY;
}

// CADENZA2_POWER: "PERCENT" or "PERCENT,FLAG"; false when it is not of that form.
bool ParseFixedStatus(const char* text, SYSTEM_POWER_STATUS_EX* status) {
    char* end = nullptr;
    long percent = std::strtol(text, &end, 10);
    // end == text means no digits were found. The struct is written only after the whole text has
    // passed, so a rejected override leaves it untouched.
    if (end == text || percent < 0 || percent > 255) return false;
    long flag = -1;
    if (*end == ',') {
        const char* start = end + 1;
        flag = std::strtol(start, &end, 10);
        // A comma must be followed by a number: "50," fails here because strtol consumes nothing
        // after it.
        if (end == start || flag < 0 || flag > 255) return false;
    }
    if (*end != '\0') return false;
    *status = SYSTEM_POWER_STATUS_EX{};
    status->BatteryLifePercent = static_cast<BYTE>(percent);
    // "20" gives the low flag and mains offline; "20,8" keeps the given charging flag and so
    // reports mains online.
    status->BatteryFlag = flag >= 0 ? static_cast<BYTE>(flag) : FlagForPercent(static_cast<int>(percent));
    // BATTERY_FLAG_UNKNOWN is 255 and has the charging bit set, so it must be ruled out before the
    // mask is tested.
    bool onMains =
        status->BatteryFlag == BATTERY_FLAG_NO_BATTERY ||
        (status->BatteryFlag != BATTERY_FLAG_UNKNOWN && (status->BatteryFlag & BATTERY_FLAG_CHARGING));
    status->ACLineStatus = onMains ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
    return true;
}

// Totals over all supplies. percentCount is kept apart from batteries because a battery whose
// charge cannot be read still counts as present but must not pull the average down.
struct SupplySummary {
    int mainsSupplies = 0;
    int mainsOnline = 0;
    int batteries = 0;
    long long percentSum = 0;
    int percentCount = 0;
    bool charging = false;
    bool discharging = false;
    bool critical = false;
};

// A battery's charge in percent from "capacity", or from its energy or charge counters.
int BatteryPercent(const std::string& folder) {
    long long capacity = ReadNumber(folder + "/capacity");
    if (capacity >= 0) return capacity > 100 ? 100 : static_cast<int>(capacity);
    // Both counters must come from the same kind, as their ratio is what counts: 30000000 of
    // 50000000 gives 60. Requiring full > 0 also keeps the division from dividing by zero.
    for (const char* kind : {"energy", "charge"}) {
        long long now = ReadNumber(folder + "/" + kind + "_now");
        long long full = ReadNumber(folder + "/" + kind + "_full");
        if (now >= 0 && full > 0) return now >= full ? 100 : static_cast<int>(now * 100 / full);
    }
    return -1;
}

void AddSupply(const std::string& folder, SupplySummary* summary) {
    std::string type = ReadLine(folder + "/type");
    if (type == "Mains" || type == "USB" || type == "UPS") {
        ++summary->mainsSupplies;
        if (ReadNumber(folder + "/online") == 1) ++summary->mainsOnline;
        return;
    }
    if (type != "Battery") return;
    // A mouse's or a headset's battery says nothing about this machine's.
    if (ReadLine(folder + "/scope") == "Device") return;
    // Only an explicit 0 skips the battery; a missing "present" file reads as -1 and the battery
    // is counted.
    if (ReadNumber(folder + "/present") == 0) return;
    ++summary->batteries;
    int percent = BatteryPercent(folder);
    if (percent >= 0) {
        summary->percentSum += percent;
        ++summary->percentCount;
    }
    std::string state = ReadLine(folder + "/status");
    if (state == "Charging") summary->charging = true;
    if (state == "Discharging") summary->discharging = true;
    if (ReadLine(folder + "/capacity_level") == "Critical") summary->critical = true;
}

}  // namespace

BOOL ReadPowerSupplyStatus(const char* supplyFolder, SYSTEM_POWER_STATUS_EX* status) {
    if (!status || !supplyFolder) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SupplySummary summary;
    // A folder that cannot be opened leaves the summary empty and so ends as "no battery, on
    // mains", not as a failure.
    if (DIR* dir = opendir(supplyFolder)) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            AddSupply(std::string(supplyFolder) + "/" + entry->d_name, &summary);
        }
        closedir(dir);
    }
    if (summary.batteries == 0) {
        ReportNoBattery(status);  // a machine running without a battery runs on mains
        return TRUE;
    }
    *status = SYSTEM_POWER_STATUS_EX{};
    BYTE percent = BATTERY_PERCENTAGE_UNKNOWN;
    // The plain average, rounded down: batteries at 80 and 41 percent give 121 / 2 = 60.
    if (summary.percentCount > 0) percent = static_cast<BYTE>(summary.percentSum / summary.percentCount);
    status->BatteryLifePercent = percent;
    // Only one flag can be reported, so charging wins over critical, and critical over the level
    // derived from the percentage. An unknown percentage of 255 ends as BATTERY_FLAG_UNKNOWN.
    if (summary.charging)
        status->BatteryFlag = BATTERY_FLAG_CHARGING;
    else if (summary.critical)
        status->BatteryFlag = BATTERY_FLAG_CRITICAL;
    else
        status->BatteryFlag = FlagForPercent(percent);
    // A mains, USB or UPS entry decides the line status, and one online is enough. The battery's
    // own charging state is consulted only when there is no such entry.
    if (summary.mainsSupplies > 0)
        status->ACLineStatus = summary.mainsOnline > 0 ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
    else if (summary.charging)
        status->ACLineStatus = AC_LINE_ONLINE;
    else if (summary.discharging)
        status->ACLineStatus = AC_LINE_OFFLINE;
    else
        status->ACLineStatus = AC_LINE_UNKNOWN;
    status->BackupBatteryFlag = BATTERY_FLAG_NO_BATTERY;
    return TRUE;
}

BOOL GetSystemPowerStatusEx(SYSTEM_POWER_STATUS_EX* status, BOOL /*update*/) {
    if (!status) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const char* fixed = std::getenv("CADENZA2_POWER");
    if (fixed && *fixed) {
        if (ParseFixedStatus(fixed, status)) return TRUE;
        static std::atomic<bool> told{false};
        // exchange returns the previous value, so a single caller prints the message even when
        // several threads arrive together.
        if (!told.exchange(true)) {
            std::fprintf(stderr,
                         "CADENZA2_POWER=%s is not PERCENT or PERCENT,FLAG; using the host's power status\n",
                         fixed);
        }
    }
    return ReadPowerSupplyStatus(kHostSupplies, status);
}

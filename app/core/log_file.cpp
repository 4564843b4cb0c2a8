/*
 * Gives the program an object view of the recorded log, whose frames, values and texts are kept
 * behind the LogFileApi functions. The object itself holds only the owner to tell about changes
 * and a list of bookmarked frames derived from the frame flags. Recording goes in the order
 * BeginFrame, AddPidValue for each value, EndFrame, since a value is added without naming its
 * frame. ResolvePidInfo and CopyVehicleInfo then add the PID descriptions and vehicle details that
 * let a log be read without the configuration it was made with.
 */
#include "app/core/log_file.h"

#include <ctime>

#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/pid_configuration.h"
#include "session/core/vehicle_info_data.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"

namespace {

constexpr uint32_t kFeatureVehicleManager = 14;
constexpr uint32_t kBookmarkBit = 2;

wxString LogFileFromBase(const char* text) {
    // A null text from the storage functions reads as an empty string.
    return wxString::FromUTF8(text != nullptr ? text : "");
}
wxString LogFileFromBase(const BaseString& text) { return LogFileFromBase(text.c_str()); }

// The local broken-down time of the instant (its own zone offset and daylight saving).
bool LocalTimeOf(uint64_t utcMs, std::tm& out) {
    // The milliseconds are dropped here; a caller that shows them adds them back from the stamp.
    const time_t seconds = static_cast<time_t>(utcMs / 1000);
    return localtime_r(&seconds, &out) != nullptr;
}

}  // namespace

LogModifiedSink::~LogModifiedSink() = default;

// Clears the stored log too, not just this object: the storage calls take no handle, so creating
// or destroying a LogFile empties the log they work on.
LogFile::LogFile(LogModifiedSink* owner) : owner_(owner) { Clear(); }

LogFile::~LogFile() { Clear(); }

void LogFile::MarkModified() {
    // Only ever raises the flag; nothing in this class lowers it. The owner may be null, and
    // changes then go unreported.
    if (owner_ != nullptr) owner_->SetModified(true);
}

void LogFile::Clear() {
    LogFileApiClear();
    // Must follow the clearing, because the list is read back from the stored frames and would
    // otherwise pick up the old bookmarks again.
    RebuildBookmarkList();
}

void LogFile::SetStartTime(int64_t utcMs) { LogFileApiSetStartTime(static_cast<uint64_t>(utcMs)); }
int64_t LogFile::GetStartTime() const { return static_cast<int64_t>(LogFileApiGetStartTime()); }

void LogFile::BeginFrame(int64_t utcMs) {
    MarkModified();
    LogFileApiBeginFrame(static_cast<uint64_t>(utcMs));
}
void LogFile::AddPidValue(const ObdiiPidValue& value) {
    MarkModified();
    LogFileApiSetFrameValue(value);
}
void LogFile::EndFrame() {
    MarkModified();
    LogFileApiEndFrame();
}
void LogFile::MarkPauseFrame() {
    MarkModified();
    LogFileApiMarkPauseFrame();
}

uint32_t LogFile::GetFrameCount() const { return LogFileApiGetFrameCount(); }
uint32_t LogFile::GetCurrentFrameIndex() const { return LogFileApiGetCurrentFrame(); }
void LogFile::SetCurrentFrameIndex(uint32_t index) { LogFileApiSetCurrentFrame(index); }
int64_t LogFile::GetFrameTime(uint32_t index) const {
    // Time relative to the log, unlike GetFrameAbsoluteTime, which returns the frame's own stamp.
    return static_cast<int64_t>(LogFileApiGetFrameRelativeTime(index));
}
uint64_t LogFile::GetFrameAbsoluteTime(uint32_t index) const {
    return LogFileApiGetFrameTime(index);
}
uint64_t LogFile::GetFrameDeltaTime(uint32_t index) const {
    return LogFileApiGetFrameDeltaTime(index);
}
bool LogFile::IsPauseFrame(uint32_t index) const { return LogFileApiIsPauseFrame(index); }
void LogFile::SeekToTime(int64_t msSinceStart) {
    // A negative time goes to 0; cast directly, -1 would become a huge unsigned time.
    LogFileApiSeekToTime(msSinceStart < 0 ? 0 : static_cast<uint64_t>(msSinceStart));
}

// ---- Text forms of times ----

wxString LogFile::FormatClockTime(uint64_t ms) {
    // Hours wrap at 24, so this suits a time of day or a short span: 3723004 gives "01:02:03.004",
    // and 25 hours give "01:00:00.000".
    return wxString::Format("%02u:%02u:%02u.%03u", static_cast<unsigned>((ms / 3600000) % 24),
                            static_cast<unsigned>((ms / 60000) % 60),
                            static_cast<unsigned>((ms / 1000) % 60),
                            static_cast<unsigned>(ms % 1000));
}

wxString LogFile::FormatStartTime() const { return FormatStartTimeOf(LogFileApiGetStartTime()); }

wxString LogFile::FormatStartTimeOf(uint64_t start) {
    std::tm local{};
    // A start of 0 means that no start time is set, and it must not show as a date in 1970. A time
    // that cannot be converted gives the same word.
    if (start == 0 || !LocalTimeOf(start, local)) return wxGetTranslation("Never");
    char text[64];
    if (std::strftime(text, sizeof text, "%b %d %Y %I:%M %p", &local) == 0) return wxString();
    return wxString::FromUTF8(text);
}

// The stamp's own local time, so that a frame recorded in summer reads summer time also in
// winter (a conversion by today's offset would be an hour off).
wxString LogFile::FormatFrameAbsoluteTime(uint32_t index) const {
    const uint64_t stamp = LogFileApiGetFrameTime(index);
    // A zero stamp shows as zeros, not as the local time of the epoch.
    if (stamp == 0) return FormatClockTime(0);
    std::tm local{};
    // Without a local time the stamp's UTC time of day is shown, as FormatClockTime discards whole
    // days.
    if (!LocalTimeOf(stamp, local)) return FormatClockTime(stamp);
    // Rebuilds the milliseconds since local midnight and takes the fraction from the stamp, since
    // std::tm has none. 14:05:09 with a stamp ending in 250 gives 50709250, shown as
    // "14:05:09.250".
    const uint64_t ofDay =
        (static_cast<uint64_t>(local.tm_hour) * 3600 + static_cast<uint64_t>(local.tm_min) * 60 +
         static_cast<uint64_t>(local.tm_sec)) *
            1000 +
        stamp % 1000;
    return FormatClockTime(ofDay);
}

wxString LogFile::FormatFrameTime(uint32_t index) const {
    return FormatClockTime(LogFileApiGetFrameRelativeTime(index));
}

wxString LogFile::FormatFrameDeltaTime(uint32_t index) const {
    return FormatClockTime(LogFileApiGetFrameDeltaTime(index));
}

// ---- Bookmarks ----

bool LogFile::IsBookmarkFrame(uint32_t index) const { return LogFileApiIsBookmarkFrame(index); }

void LogFile::AddBookmark(uint32_t index, const BaseString& note) {
    LogFileApiSetFrameFlagBits(index, kBookmarkBit);
    LogFileApiSetBookmarkNote(index, note.c_str());
    // The new flag must be set before this, as the rebuild finds bookmarks by asking for each
    // frame's flag.
    RebuildBookmarkList();
}

void LogFile::SetBookmarkNote(uint32_t index, const wxString& note) {
    // The UTF-8 buffer is a temporary that lives until the end of this statement, so the pointer
    // must not be kept in a variable. The list holds frame indexes only, so a changed note needs
    // no rebuild.
    LogFileApiSetBookmarkNote(index, note.utf8_str().data());
}

wxString LogFile::GetBookmarkNote(uint32_t index) const {
    return LogFileFromBase(LogFileApiGetBookmarkNote(index));
}

void LogFile::RebuildBookmarkList() {
    // Emptied first so that no frame is listed twice. The scan goes over all frames and leaves the
    // indexes in ascending order.
    bookmarks_.FreeStorage();
    const uint32_t count = LogFileApiGetFrameCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (LogFileApiIsBookmarkFrame(i)) bookmarks_.Add(static_cast<int32_t>(i));
    }
}

// ---- Values, statistics and descriptions ----

uint32_t LogFile::GetCurrentFramePidCount() const { return LogFileApiGetCurrentFrameValueCount(); }
// Here index is the position of the value within the current frame, not a frame index.
bool LogFile::GetCurrentFramePidValueByIndex(uint32_t index, ObdiiPidValue& value) const {
    return LogFileApiGetCurrentFrameValue(index, value);
}
bool LogFile::GetCurrentFramePidValue(const BaseString& uniqueId, ObdiiPidValue& value) const {
    return LogFileApiGetCurrentFrameValueByPid(uniqueId.c_str(), value);
}
uint32_t LogFile::GetFramePidCount(uint32_t frameIndex) const {
    return LogFileApiGetFrameValueCount(frameIndex);
}
bool LogFile::GetFramePidValue(uint32_t frameIndex, const BaseString& uniqueId,
                               ObdiiPidValue& value) const {
    return LogFileApiGetFrameValueByPid(frameIndex, uniqueId.c_str(), value);
}
bool LogFile::GetFramePidValueByIndex(uint32_t frameIndex, uint32_t valueIndex,
                                      ObdiiPidValue& value) const {
    return LogFileApiGetFrameValue(frameIndex, valueIndex, value);
}
bool LogFile::GetPidMinimum(const BaseString& uniqueId, ObdiiPidValue& value) const {
    return LogFileApiGetPidMinimum(uniqueId.c_str(), value);
}
bool LogFile::GetPidMaximum(const BaseString& uniqueId, ObdiiPidValue& value) const {
    return LogFileApiGetPidMaximum(uniqueId.c_str(), value);
}
bool LogFile::GetPidAverage(const BaseString& uniqueId, ObdiiPidValue& value) const {
    return LogFileApiGetPidAverage(uniqueId.c_str(), value);
}

bool LogFile::HasPidInfo(const BaseString& uniqueId) const {
    return LogFileApiHasPidInfo(uniqueId.c_str());
}
bool LogFile::GetPidInfo(const BaseString& uniqueId, LogPidInfo& info) const {
    return LogFileApiGetPidInfo(uniqueId.c_str(), info);
}
void LogFile::SetPidInfo(const BaseString& uniqueId, const LogPidInfo& info) {
    LogFileApiSetPidInfo(uniqueId.c_str(), info);
}

void LogFile::ResolvePidInfo() {
    // Looks only at the PIDs of the last frame, copying name, units and precisions from the open
    // configuration for those the log does not describe yet. A PID that appears only in earlier
    // frames is not picked up by this call.
    const uint32_t frames = LogFileApiGetFrameCount();
    // Also keeps the subtraction below from wrapping to 4294967295 on an empty log.
    if (frames == 0) return;
    const uint32_t last = frames - 1;
    PidConfiguration* configuration = GetPidConfiguration();
    bool stored = false;
    for (uint32_t i = 0; i < LogFileApiGetFrameValueCount(last); ++i) {
        ObdiiPidValue value;
        if (!LogFileApiGetFrameValue(last, i, value)) continue;
        // A description already in the log is kept, even if the configuration has changed since.
        if (LogFileApiHasPidInfo(value.UniqueId.c_str()) || configuration == nullptr) continue;
        ObdiiPidInfo known;
        // A PID the configuration does not know is passed over and stays without a description, so
        // a later call can still fill it in.
        if (!configuration->GetPidInfo(value.UniqueId, known)) continue;
        LogPidInfo info;
        info.unique_id = value.UniqueId;
        info.data_id = value.DataId;
        info.name = BaseString(known.Name);
        info.english_units = BaseString(known.EnglishUnits);
        info.metric_units = BaseString(known.MetricUnits);
        info.english_precision = known.EnglishPrecision;
        info.metric_precision = known.MetricPrecision;
        LogFileApiSetPidInfo(value.UniqueId.c_str(), info);
        stored = true;
    }
    // Reported once after the loop, and only if something was added, so repeated calls do not mark
    // an unchanged log.
    if (stored) MarkModified();
}

// ---- Notes, VIN and properties ----

wxString LogFile::GetNotes() const { return LogFileFromBase(LogFileApiGetComment()); }
void LogFile::SetNotes(const wxString& notes) {
    // Writing back the same text must not mark the log as modified. SetVin and the property
    // setters follow the same rule.
    if (GetNotes() == notes) return;
    LogFileApiSetComment(notes.utf8_str().data());
    MarkModified();
}

wxString LogFile::GetVin() const { return LogFileFromBase(LogFileApiGetVin()); }
void LogFile::SetVin(const wxString& vin) {
    if (GetVin() == vin) return;
    LogFileApiSetVin(vin.utf8_str().data());
    MarkModified();
}

wxString LogFile::GetTextProperty(const char* key) const {
    // The named getters and setters below are thin covers over these keys. A getter and its setter
    // must use the same key, or the comparison in SetTextProperty would look at another value.
    return LogFileFromBase(LogFileApiGetExtraInfoString(key));
}
void LogFile::SetTextProperty(const char* key, const wxString& value) {
    if (GetTextProperty(key) == value) return;
    LogFileApiSetExtraInfoString(key, value.utf8_str().data());
    MarkModified();
}
void LogFile::SetIntProperty(const char* key, int32_t value) {
    if (LogFileApiGetExtraInfoInt(key) == value) return;
    LogFileApiSetExtraInfoInt(key, value);
    MarkModified();
}

wxString LogFile::GetRegistration() const { return GetTextProperty("registration"); }
void LogFile::SetRegistration(const wxString& v) { SetTextProperty("registration", v); }
wxString LogFile::GetVehicleYear() const { return GetTextProperty("vehicle_year"); }
void LogFile::SetVehicleYear(const wxString& v) { SetTextProperty("vehicle_year", v); }
wxString LogFile::GetVehicleMake() const { return GetTextProperty("vehicle_make"); }
void LogFile::SetVehicleMake(const wxString& v) { SetTextProperty("vehicle_make", v); }
wxString LogFile::GetVehicleModel() const { return GetTextProperty("vehicle_model"); }
void LogFile::SetVehicleModel(const wxString& v) { SetTextProperty("vehicle_model", v); }
wxString LogFile::GetEngine() const { return GetTextProperty("engine"); }
void LogFile::SetEngine(const wxString& v) { SetTextProperty("engine", v); }
wxString LogFile::GetTransmission() const { return GetTextProperty("transmission"); }
void LogFile::SetTransmission(const wxString& v) { SetTextProperty("transmission", v); }
// Pounds and kilograms are two separate properties; setting one does not convert or update the
// other.
int32_t LogFile::GetWeightPounds() const { return LogFileApiGetExtraInfoInt("weight_pounds"); }
void LogFile::SetWeightPounds(int32_t v) { SetIntProperty("weight_pounds", v); }
int32_t LogFile::GetWeightKilograms() const {
    return LogFileApiGetExtraInfoInt("weight_kilograms");
}
void LogFile::SetWeightKilograms(int32_t v) { SetIntProperty("weight_kilograms", v); }
wxString LogFile::GetOwnerName() const { return GetTextProperty("owner_name"); }
void LogFile::SetOwnerName(const wxString& v) { SetTextProperty("owner_name", v); }
wxString LogFile::GetOwnerAddress() const { return GetTextProperty("owner_address"); }
void LogFile::SetOwnerAddress(const wxString& v) { SetTextProperty("owner_address", v); }
wxString LogFile::GetOwnerPhone() const { return GetTextProperty("owner_phone"); }
void LogFile::SetOwnerPhone(const wxString& v) { SetTextProperty("owner_phone", v); }
wxString LogFile::GetOwnerFax() const { return GetTextProperty("owner_fax"); }
void LogFile::SetOwnerFax(const wxString& v) { SetTextProperty("owner_fax", v); }
wxString LogFile::GetOwnerEmail() const { return GetTextProperty("owner_email"); }
void LogFile::SetOwnerEmail(const wxString& v) { SetTextProperty("owner_email", v); }

wxString LogFile::PrivatizeVin(const wxString& vin) {
    wxString result = vin;
    // Replaces the characters from the twelfth to the seventeenth, so a full VIN of 17 keeps its
    // first 11 and ends in "xxxxxx". A text of 13 loses only its last two, and one of 11 or fewer
    // comes back unchanged.
    for (size_t i = 11; i < 17 && i < result.length(); ++i) result[i] = 'x';
    return result;
}

int32_t LogFile::PoundsToKilograms(int32_t pounds) {
    // The cast cuts off the fraction: 3500 pounds are 1587.57 kilograms and give 1587.
    return static_cast<int32_t>(static_cast<double>(pounds) * 0.4535923703803783);
}

void LogFile::CopyVehicleInfo(FleetDatabase* fleet, int32_t selectedVehicleKey) {
    // Marks the log even if every value turns out the same, unlike the setters below.
    MarkModified();
    GlobalSettings* settings = GetGlobalSettings();
    VehicleInfoData* configured = GetVehicleInfoData();
    // Picks one source for the VIN and vehicle data. With the feature enabled the fleet database
    // is used alone: if no row is selected the values are empty, and the configured vehicle does
    // not step in.
    const bool fromFleet = IsEditionFeatureEnabled(kFeatureVehicleManager);
    // Without settings the choices lean towards privacy: the VIN is masked, vehicle data is saved
    // and owner data is not.
    const bool privatize = settings == nullptr || settings->GetPrivatizeVin();
    const bool saveVehicle = settings == nullptr || settings->GetSaveVehicleInfo();
    const bool saveOwner = settings != nullptr && settings->GetSaveOwnerInfo();
    // Key 0 is a valid selection; a negative key means none.
    const bool haveRow = fleet != nullptr && selectedVehicleKey >= 0;
    const uint32_t key = haveRow ? static_cast<uint32_t>(selectedVehicleKey) : 0;
    // A value the fleet row cannot give stays empty (the getters clear their output).
    auto fleetText = [&](int (FleetDatabase::*get)(uint32_t, BaseString&)) {
        BaseString value;
        // The result code is not looked at, because an empty value already stands for a failed
        // read.
        if (haveRow) (fleet->*get)(key, value);
        return LogFileFromBase(value);
    };

    wxString vin;
    if (fromFleet) {
        vin = fleetText(&FleetDatabase::GetVin);
    } else if (configured != nullptr) {
        vin = configured->GetVin();
    }
    // Written even when vehicle data is not to be saved; that setting covers only the block below.
    SetVin(privatize ? PrivatizeVin(vin) : vin);

    if (saveVehicle) {
        wxString year, make, model, registration, engine, transmission;
        int32_t pounds = 0, kilograms = 0;
        if (fromFleet) {
            year = fleetText(&FleetDatabase::GetYear);
            make = fleetText(&FleetDatabase::GetMake);
            model = fleetText(&FleetDatabase::GetModel);
            registration = fleetText(&FleetDatabase::GetRegistration);
            engine = fleetText(&FleetDatabase::GetEngine);
            transmission = fleetText(&FleetDatabase::GetTransmission);
            // Read apart from the texts, as the helper takes only getters with a text output. It
            // stays 0 without a row.
            uint32_t weight = 0;
            if (haveRow) fleet->GetWeightPounds(key, weight);
            pounds = static_cast<int32_t>(weight);
            // The fleet row is asked for pounds only, so kilograms are derived; the configured
            // vehicle supplies both figures itself.
            kilograms = PoundsToKilograms(pounds);
        } else if (configured != nullptr) {
            year = configured->GetYear();
            make = configured->GetMake();
            model = configured->GetModel();
            registration = configured->GetRegistration();
            engine = configured->GetEngine();
            transmission = configured->GetTransmission();
            pounds = configured->GetWeightPounds();
            kilograms = configured->GetWeightKilograms();
        }
        // Privacy blanks the registration completely, where the VIN keeps its first part. The
        // empty text is still stored, so it replaces a registration already in the log.
        SetRegistration(privatize ? wxString() : registration);
        SetVehicleYear(year);
        SetVehicleMake(make);
        SetVehicleModel(model);
        SetEngine(engine);
        SetTransmission(transmission);
        SetWeightPounds(pounds);
        SetWeightKilograms(kilograms);
    }

    // Owner details come from the configured vehicle in both cases, even when the vehicle itself
    // came from the fleet database.
    if (saveOwner && configured != nullptr) {
        SetOwnerName(configured->GetOwnerName());
        SetOwnerAddress(configured->GetOwnerAddress());
        SetOwnerPhone(configured->GetOwnerPhone());
        SetOwnerFax(configured->GetOwnerFax());
        SetOwnerEmail(configured->GetOwnerEmail());
    }
}

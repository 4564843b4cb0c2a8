// The device list, the vendor library and the wrappers of its calls. Every wrapper logs its
// name and arguments at level 7 and a nonzero return code with its description; each returns
// true for success.
#include "adaptors/j2534_devices.h"

#include <stdlib.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "adaptors/j2534_driver.h"
#include "base/arrays.h"
#include "base/clock.h"
#include "base/dynamic_library.h"
#include "base/paths.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_translate.h"

// Level-1 lines pass through the translation hook first.
#define J2534_LOG1(...) ObdiiLog(1, __VA_ARGS__)
// Several of the texts passed here are printf formats, so a translation has to keep the same
// conversions in the same order: "%s ... %u" must stay a string followed by a number, or the log
// call reads its arguments wrongly.
#define TR(text) ObdiiTranslateText(text)

namespace {

const char kDefaultSystemFolder[] = "/etc/passthru";
// Read at the start of each EnumJ2534Devices call, so a change made by SetJ2534SystemDeviceFolder
// affects the next listing and not one already returned.
std::string gSystemFolder = kDefaultSystemFolder;

// Stands in where no system call supplied a code, for example when a key is absent from a device
// file, so that the log line still carries an error number.
const uint32_t kErrorNotFound = ENOENT;

// One device file's values, found without regard to the keys' case.
struct DeviceFile {
    std::string name;
    std::string vendor;
    std::string library;
    std::string version = "04.04";
    bool has_name = false, has_vendor = false, has_library = false;
};

// Fills *out from one file and returns false, with *error set, only when the file cannot be opened
// or is not a JSON object. Missing keys are not an error here; EnumJ2534Devices checks the flags
// afterwards, so it can name the key that is absent.
bool ReadDeviceFile(const std::string& path, DeviceFile* out, uint32_t* error) {
    std::ifstream in(path);
    if (!in) {
        *error = errno != 0 ? static_cast<uint32_t>(errno) : kErrorNotFound;
        return false;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next test turns into EINVAL. A valid file whose top level is an array or a number is refused
    // in the same way.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        *error = EINVAL;
        return false;
    }
    // The object is walked rather than looked up by key because the library's lookup is
    // case-sensitive. Its default object type iterates in sorted key order, and a later match
    // overwrites an earlier one: with both "FUNCTION_LIB" and "FunctionLibrary" present, the
    // second wins, since 'U' sorts before 'u'.
    for (auto item = json.begin(); item != json.end(); ++item) {
        // Values that are not strings count as absent, because get<std::string>() would throw on
        // them. An ApiVersion written as the number 2.02 is therefore ignored and the device keeps
        // the default "04.04"; it has to be the string "02.02".
        if (!item.value().is_string()) continue;
        const std::string key = item.key();
        const std::string value = item.value().get<std::string>();
        if (strcasecmp(key.c_str(), "Name") == 0) {
            out->name = value;
            out->has_name = true;
        } else if (strcasecmp(key.c_str(), "Vendor") == 0) {
            out->vendor = value;
            out->has_vendor = true;
        } else if (strcasecmp(key.c_str(), "FunctionLibrary") == 0 ||
                   strcasecmp(key.c_str(), "FUNCTION_LIB") == 0) {
            out->library = value;
            out->has_library = true;
        } else if (strcasecmp(key.c_str(), "ApiVersion") == 0) {
            out->version = value;
        }
    }
    return true;
}

// The "*.json" files of a folder in name order; false (logged) when the folder cannot be read.
bool ListDeviceFiles(const std::string& folder, std::vector<std::string>* files) {
    // Passing an error_code keeps both the constructor and increment() from throwing, so an absent
    // folder becomes an ordinary false result.
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        ObdiiLog(3, "ERROR: Cannot open '%s'. Error code %u.", folder.c_str(),
                 static_cast<uint32_t>(ec.value()));
        return false;
    }
    // When increment() fails the walk ends, and the files gathered up to then are still sorted and
    // returned with true.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::filesystem::path& path = it->path();
        // The extension is compared exactly, so "a.JSON" is passed over. A file named just ".json"
        // is too, because a leading dot starts a name and not an extension.
        if (path.extension() == ".json") files->push_back(path.string());
    }
    // Directory iteration has no defined order, and the order decides which of two files with the
    // same library is kept as well as the index shown to the user. The sort goes by character
    // code, so "10.json" comes before "2.json" and "B.json" before "a.json".
    std::sort(files->begin(), files->end());
    return true;
}

// Compares the path text exactly, without resolving links or relative parts: "/usr/lib/x.so" and
// "/usr/lib/../lib/x.so" count as two libraries.
bool IsListed(const std::vector<J2534DeviceEntry>& list, const std::string& library) {
    for (const J2534DeviceEntry& e : list) {
        if (library == e.library.c_str()) return true;
    }
    return false;
}

}  // namespace

void SetJ2534SystemDeviceFolder(const char* folder) {
    // The text is copied into the string, so the caller's buffer need not outlive the call.
    gSystemFolder = folder != nullptr ? folder : kDefaultSystemFolder;
}

void SetJ2534DebugEnvironment(bool trace_on) {
    if (trace_on) {
        // The final 1 lets setenv replace a value that is already in the environment.
        setenv("DTDLLDEBUG", "ENABLE", 1);
    } else {
        unsetenv("DTDLLDEBUG");
    }
}

// Each file passes through reading, the version check, the key checks and the duplicate check, and
// the first failure drops that file alone. Survivors go to one list per API version, and the two
// are joined at the end.
std::vector<J2534DeviceEntry> EnumJ2534Devices() {
    std::vector<std::string> folders;
    std::string home = GetHomeFolder(true).c_str();
    // No separator is added, so this relies on GetHomeFolder(true) ending its result with one. The
    // home folder goes first, which lets a user's file take precedence over a system file that
    // names the same library.
    folders.push_back(home + ".passthru");
    folders.push_back(gSystemFolder);

    std::vector<J2534DeviceEntry> v0404, v0202;
    for (const std::string& folder : folders) {
        std::vector<std::string> files;
        // A folder that cannot be read is already logged by ListDeviceFiles; the other folder is
        // still searched, so having just one of the two is a normal setup.
        if (!ListDeviceFiles(folder, &files)) continue;
        for (const std::string& path : files) {
            DeviceFile file;
            uint32_t error = 0;
            if (!ReadDeviceFile(path, &file, &error)) {
                J2534_LOG1(TR("ERROR: Cannot open %s. Error code %u."), path.c_str(), error);
                continue;
            }
            const bool old_api = file.version == "02.02";
            // Only the two exact spellings are accepted: "4.04" or "0404" rejects the file instead
            // of falling back to the default.
            if (!old_api && file.version != "04.04") {
                J2534_LOG1(TR("ERROR: Cannot query %s/ApiVersion. Error code %u."), path.c_str(),
                           static_cast<uint32_t>(EINVAL));
                continue;
            }
            ObdiiLog(3,
                     old_api ? "Found SAE-J2534 vendor registry key: %s"
                             : "Found SAE-J2534-1 device registry key: %s",
                     path.c_str());
            if (!file.has_library) {
                J2534_LOG1(TR("ERROR: Cannot query %s/FunctionLibrary. Error code %u."),
                           path.c_str(), kErrorNotFound);
                continue;
            }
            if (!file.has_name) {
                J2534_LOG1(TR("ERROR: Cannot query %s/Name. Error code %u."), path.c_str(),
                           kErrorNotFound);
                continue;
            }
            if (!file.has_vendor) {
                J2534_LOG1(TR("ERROR: Cannot query %s/Vendor. Error code %u."), path.c_str(),
                           kErrorNotFound);
                continue;
            }
            // Both lists are searched because a library is offered once, whatever its version: if
            // a 02.02 file naming it is read first, a later 04.04 file with the same path is
            // skipped. This comes after the key checks, so an incomplete file cannot block a
            // complete one.
            if (IsListed(v0404, file.library) || IsListed(v0202, file.library)) continue;
            J2534DeviceEntry entry;
            entry.library = file.library.c_str();
            if (old_api) {
                ObdiiLog(3, "Vendor name: %s", file.vendor.c_str());
                J2534_LOG1(TR("Found SAE-J2534 device: %s - %s"), file.vendor.c_str(),
                           file.name.c_str());
                // The suffix lets the user tell the two apart in the selection list when a vendor
                // ships both interfaces under one name.
                entry.name = (file.name + " (v02.02)").c_str();
                entry.api_version = ObdiiInterfaceJ2534::kApi0202;
                v0202.push_back(entry);
            } else {
                J2534_LOG1(TR("Found SAE-J2534-1 device: %s - %s"), file.vendor.c_str(),
                           file.name.c_str());
                entry.name = file.name.c_str();
                entry.api_version = ObdiiInterfaceJ2534::kApi0404;
                v0404.push_back(entry);
            }
        }
    }
    // Appending the older devices keeps the file order inside each group. For files A (02.02), B
    // (04.04) and C (04.04) the result is B, C, A.
    v0404.insert(v0404.end(), v0202.begin(), v0202.end());
    return v0404;
}

// ---- Device choice and library ----

bool ObdiiInterfaceJ2534::EnumJ2534DevicesAndLoadDll() {
    const std::vector<J2534DeviceEntry> devices = EnumJ2534Devices();
    if (devices.empty()) {
        J2534_LOG1("%s", TR("Error: No J2534 devices found!"));
        return false;
    }
    size_t chosen = 0;
    // A single device is taken without asking, so the user is prompted only when there is a real
    // choice.
    if (devices.size() > 1) {
        StringArray names;
        // Names are added in list order, which is what makes the returned index valid for devices
        // as well.
        for (const J2534DeviceEntry& d : devices) names.Add(d.name);
        const BaseString text("Please select the J2534 device you would like to connect with:");
        const BaseString title("Select J2534 Device");
        // Starts as a cancel, so a missing host or missing callbacks ends in the same refusal as a
        // user who declines, and no device is picked silently.
        int32_t answer = -1;
        if (ObdiiLinkHost* host = GetContext()) {
            if (ObdiiEventCallbacks* callbacks = host->GetEventCallbacks())
                answer = callbacks->ChooseDevice(&text, &title, &names);
        }
        // Anything but a listed index is a cancel.
        if (answer < 0 || static_cast<size_t>(answer) >= devices.size()) {
            J2534_LOG1("%s", TR("Error: User cancelled the connection!"));
            return false;
        }
        chosen = static_cast<size_t>(answer);
    }
    const J2534DeviceEntry& device = devices[chosen];
    J2534_LOG1(TR("Connecting using J2534 device: %s"), device.name.c_str());
    // Must be set before LoadJ2534Dll, which reads it to decide which set of entry points to look
    // for.
    api_version_ = device.api_version;
    if (!LoadJ2534Dll(device.library)) {
        api_version_ = 0;
        return false;
    }
    return true;
}

namespace {

// F is deduced from the pointer that receives the address, so the declared type of that member is
// the only statement of the function's signature. Nothing can check it against the library; a
// wrong declaration shows up only when the function is called.
template <typename F>
bool Resolve(DynamicLibrary* library, const char* name, const BaseString& path, F* out) {
    DynamicLibraryError error;
    void* symbol = library->FindSymbol(name, &error);
    if (symbol == nullptr) {
        J2534_LOG1(TR("ERROR: Cannot find %s function in SAE-J2534 library: %s. Error code %u. "
                      "%s"),
                   name, path.c_str(), error.code, error.text.c_str());
        return false;
    }
    *out = reinterpret_cast<F>(symbol);
    return true;
}

}  // namespace

// Replaces the loaded library with the one at path, using the api_version_ the caller has set. The
// old library is gone even if the new one fails, and api_version_ is then 0. The path must not be
// a reference to library_path_, which is cleared before the path is used.
bool ObdiiInterfaceJ2534::LoadJ2534Dll(const BaseString& path) {
    // Saved first because UnloadJ2534Dll resets api_version_ to 0; it is written back once the
    // load has succeeded.
    const uint32_t version = api_version_;
    UnloadJ2534Dll();
    // "DTDLLDEBUG" is in the environment already when tracing is on (SetJ2534DebugEnvironment).
    DynamicLibraryError error;
    DynamicLibrary* library = LoadDynamicLibrary(path.c_str(), &error);
    if (library == nullptr) {
        J2534_LOG1(TR("ERROR: Cannot load SAE-J2534 library: %s. Error code %u. %s"), path.c_str(),
                   error.code, error.text.c_str());
        return false;
    }
    // Nothing is kept until every entry point is there: a library that lacks one is not used.
    ObdiiInterfaceJ2534 probe(GetName());
    bool ok = true;
    // Both versions export PassThruConnect, PassThruSetProgrammingVoltage and PassThruReadVersion
    // under the same names but with different parameters, so each version has pointer members of
    // its own. The 02.02 set has no open or close. The pointers of the version not in use stay
    // null.
    if (version == kApi0202) {
        ok = Resolve(library, "PassThruConnect", path, &probe.pt_connect_0202_) &&
             Resolve(library, "PassThruSetProgrammingVoltage", path, &probe.pt_set_voltage_0202_) &&
             Resolve(library, "PassThruReadVersion", path, &probe.pt_read_version_0202_);
    } else {
        ok = Resolve(library, "PassThruOpen", path, &probe.pt_open_) &&
             Resolve(library, "PassThruClose", path, &probe.pt_close_) &&
             Resolve(library, "PassThruConnect", path, &probe.pt_connect_) &&
             Resolve(library, "PassThruSetProgrammingVoltage", path, &probe.pt_set_voltage_) &&
             Resolve(library, "PassThruReadVersion", path, &probe.pt_read_version_);
    }
    // The chain stops at the first missing symbol, so the log names one function even if several
    // are absent.
    ok = ok && Resolve(library, "PassThruDisconnect", path, &probe.pt_disconnect_) &&
         Resolve(library, "PassThruReadMsgs", path, &probe.pt_read_msgs_) &&
         Resolve(library, "PassThruWriteMsgs", path, &probe.pt_write_msgs_) &&
         Resolve(library, "PassThruStartPeriodicMsg", path, &probe.pt_start_periodic_) &&
         Resolve(library, "PassThruStopPeriodicMsg", path, &probe.pt_stop_periodic_) &&
         Resolve(library, "PassThruStartMsgFilter", path, &probe.pt_start_filter_) &&
         Resolve(library, "PassThruStopMsgFilter", path, &probe.pt_stop_filter_) &&
         Resolve(library, "PassThruGetLastError", path, &probe.pt_get_last_error_) &&
         Resolve(library, "PassThruIoctl", path, &probe.pt_ioctl_);
    if (!ok) {
        delete library;
        return false;
    }
    // From here nothing can fail, so the pointers, the library and the version change together. A
    // new entry point has to be added in three places: the lookup, this copy and the reset in
    // UnloadJ2534Dll.
    pt_open_ = probe.pt_open_;
    pt_close_ = probe.pt_close_;
    pt_connect_0202_ = probe.pt_connect_0202_;
    pt_connect_ = probe.pt_connect_;
    pt_disconnect_ = probe.pt_disconnect_;
    pt_read_msgs_ = probe.pt_read_msgs_;
    pt_write_msgs_ = probe.pt_write_msgs_;
    pt_start_periodic_ = probe.pt_start_periodic_;
    pt_stop_periodic_ = probe.pt_stop_periodic_;
    pt_start_filter_ = probe.pt_start_filter_;
    pt_stop_filter_ = probe.pt_stop_filter_;
    pt_set_voltage_0202_ = probe.pt_set_voltage_0202_;
    pt_set_voltage_ = probe.pt_set_voltage_;
    pt_read_version_0202_ = probe.pt_read_version_0202_;
    pt_read_version_ = probe.pt_read_version_;
    pt_get_last_error_ = probe.pt_get_last_error_;
    pt_ioctl_ = probe.pt_ioctl_;
    library_ = library;
    library_path_ = path;
    api_version_ = version;
    ObdiiLog(7, "SAE-J2534 library %s loaded successfully!", path.c_str());
    return true;
}

// Brings the object back to the state with no library; with none loaded it does nothing harmful,
// as deleting null is allowed. It makes no driver calls, so a connected channel and an open device
// have to be closed beforehand, while the pointers still exist.
void ObdiiInterfaceJ2534::UnloadJ2534Dll() {
    pt_open_ = nullptr;
    pt_close_ = nullptr;
    pt_connect_0202_ = nullptr;
    pt_connect_ = nullptr;
    pt_disconnect_ = nullptr;
    pt_read_msgs_ = nullptr;
    pt_write_msgs_ = nullptr;
    pt_start_periodic_ = nullptr;
    pt_stop_periodic_ = nullptr;
    pt_start_filter_ = nullptr;
    pt_stop_filter_ = nullptr;
    pt_set_voltage_0202_ = nullptr;
    pt_set_voltage_ = nullptr;
    pt_read_version_0202_ = nullptr;
    pt_read_version_ = nullptr;
    pt_get_last_error_ = nullptr;
    pt_ioctl_ = nullptr;
    library_path_.Clear();
    api_version_ = 0;
    // Deleted after the pointers are cleared, so no member still holds an address inside the
    // library once it goes.
    delete library_;
    library_ = nullptr;
}

// ---- Error report and names ----

const char* ObdiiInterfaceJ2534::GetJ2534ErrorDescription(int32_t code) {
    static const char* const kTexts[] = {
        "Function call successful.",
        "Device cannot support requested functionality mandated in this document.",
        "Invalid ChannelID value.",
        "Invalid ProtocolID value, unsupported ProtocolID, or there is a resource conflict.",
        "NULL pointer supplied where a valid pointer is required.",
        "Invalid value for Ioctl parameter.",
        "Invalid flag values.",
        "Undefined error, use PassThruGetLastError for text description.",
        "Device ID invalid or device not connected.",
        "Timeout.",
        "Message contained a min message length, max message length or was otherwise invalid.",
        "Invalid TimeInterval value.",
        "Exceeded maximum number of message IDs or allocated space.",
        "Invalid MsgID value.",
        "Device is currently open.",
        "Invalid IoctlID value.",
        "Protocol message buffer empty, no messages available to read.",
        "Protocol message buffer full. All the messages specified may not have been "
        "transmitted.",
        "Indicates a buffer overflow occurred and messages were lost.",
        "Invalid pin number, pin number already in use, or voltage already applied to a "
        "different pin.",
        "Channel number is currently connected.",
        "Protocol type in the message does not match the protocol associated with the "
        "Channel ID.",
        "Invalid Filter ID value.",
        "No flow control filter set or matched (for ProtocolID ISO15765 only).",
        "A CAN ID in pPatternMsg or pFlowControlMsg matches either ID in an existing "
        "FLOW_CONTROL_FILTER.",
        "The desired baud rate cannot be achieved within the tolerance specified.",
        "Device ID invalid.",
    };
    // The count is cast to a signed type so that the comparison stays signed; negative codes and
    // those from 27 up get the fallback text.
    if (code < 0 || code >= static_cast<int32_t>(sizeof(kTexts) / sizeof(kTexts[0])))
        return "Unknown return value status code.";
    return kTexts[code];
}

// The names are for display. Unlisted IDs give "UNKNOWN" rather than null, so the result can go
// straight into a "%s".
const char* ObdiiInterfaceJ2534::GetJ2534ProtocolName(uint32_t id) {
    switch (id) {
        case J2534_J1850VPW: return "J1850VPW";
        case J2534_J1850PWM: return "J1850PWM";
        case J2534_ISO9141: return "ISO9141";
        case J2534_ISO14230: return "ISO14230";
        case J2534_CAN: return "CAN";
        case J2534_ISO15765: return "ISO15765";
        case J2534_SCI_A_ENGINE: return "SCI_A_ENGINE";
        case J2534_SCI_A_TRANS: return "SCI_A_TRANS";
        case J2534_SCI_B_ENGINE: return "SCI_B_ENGINE";
        case J2534_SCI_B_TRANS: return "SCI_B_TRANS";
        case J2534_J1850VPW_PS: return "J1850VPW_PS";
        case J2534_J1850PWM_PS: return "J1850PWM_PS";
        case J2534_ISO9141_PS: return "ISO9141_PS";
        case J2534_ISO14230_PS: return "ISO14230_PS";
        case J2534_CAN_PS: return "CAN_PS";
        case J2534_ISO15765_PS: return "ISO15765_PS";
        case J2534_J2610_PS: return "J2610_PS";
        case J2534_SW_ISO15765_PS: return "SW_ISO15765_PS";
        case J2534_SW_CAN_PS: return "SW_CAN_PS";
        case J2534_GM_UART_PS: return "GM_UART_PS";
        default: return "UNKNOWN";
    }
}

// J2534_ERR_FAILED carries no meaning of its own, so the library is asked for its text; other
// codes are described from the table. Call it right after the failing call, because another driver
// call in between could replace the library's last error.
void ObdiiInterfaceJ2534::LogJ2534Error(uint32_t level, int32_t code) {
    ObdiiLog(level, "Error code: %d", code);
    if (code == J2534_ERR_FAILED && pt_get_last_error_ != nullptr) {
        char text[2000];
        // Zeroed so that a library which writes nothing leaves an empty description instead of
        // stray stack contents.
        std::memset(text, 0, sizeof(text));
        pt_get_last_error_(text);
        text[sizeof(text) - 1] = '\0';  // a library that fills the buffer is cut within it
        ObdiiLog(level, "Description: %s", text);
    } else {
        ObdiiLog(level, "Description: %s", GetJ2534ErrorDescription(code));
    }
}

// DataSize comes from the vendor library, so it has to pass this test before it is used as a
// length for Data. A message that fills the array exactly is accepted.
bool ObdiiInterfaceJ2534::IsWithinBounds(const PASSTHRU_MSG& message) {
    return message.DataSize <= J2534_MAX_MSG_DATA;
}

void ObdiiInterfaceJ2534::DumpPassThruMsg(const PASSTHRU_MSG* message) {
    // Returns before the hex text is built, which spares one formatting step per byte for every
    // message when tracing is off.
    if (ObdiiGetLogLevel() < 7) return;
    if (message == nullptr) {
        ObdiiLog(7, "PASSTHRU_MSG is NULL!");
        return;
    }
    ObdiiLog(7, "\tProtocolID: %u", message->ProtocolID);
    ObdiiLog(7, "\tRxStatus: 0x%08X", message->RxStatus);
    ObdiiLog(7, "\tTxFlags: 0x%08X", message->TxFlags);
    ObdiiLog(7, "\tTimestamp: 0x%08X", message->Timestamp);
    ObdiiLog(7, "\tDataSize: 0x%08X", message->DataSize);
    ObdiiLog(7, "\tExtraDataIndex: 0x%08X", message->ExtraDataIndex);
    BaseString bytes;
    // The size line above prints DataSize as it was received, while the loop is held to the array,
    // so a bad size is visible in the log without reading past Data.
    const uint32_t size = std::min<uint32_t>(message->DataSize, J2534_MAX_MSG_DATA);
    for (uint32_t i = 0; i < size; ++i) bytes += BaseString::Formatted("0x%02X ", message->Data[i]);
    ObdiiLog(7, "\tData: %s", bytes.c_str());
}

// ---- Device ----

bool ObdiiInterfaceJ2534::OpenJ2534Device() {
    // The 02.02 interface has no open call and its connect takes no device ID, so there is nothing
    // to do and device_id_ keeps its value.
    if (api_version_ == kApi0202) return true;
    ObdiiLog(7, "PassThruOpen(NULL, &DeviceID)");
    if (pt_open_ == nullptr) return false;
    uint32_t id = 0;
    const int32_t code = pt_open_(nullptr, &id);
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(1, code);
        J2534_LOG1("%s", TR("Open failed!"));
        return false;
    }
    device_id_ = id;
    device_open_ = true;
    return true;
}

bool ObdiiInterfaceJ2534::CloseJ2534Device() {
    if (api_version_ == kApi0202) {
        device_open_ = false;
        return true;
    }
    ObdiiLog(7, "PassThruClose(%u)", device_id_);
    if (pt_close_ == nullptr) return false;
    const int32_t code = pt_close_(device_id_);
    // The state is cleared before the result is examined: after a failed close the driver also
    // treats the device as closed and does not reuse the old ID.
    device_id_ = 0;
    device_open_ = false;
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(1, code);
        J2534_LOG1("%s", TR("Close failed!"));
        return false;
    }
    return true;
}

bool ObdiiInterfaceJ2534::ReadJ2534Version() {
    char firmware[J2534_VERSION_TEXT], dll[J2534_VERSION_TEXT], api[J2534_VERSION_TEXT];
    std::memset(firmware, 0, sizeof(firmware));
    std::memset(dll, 0, sizeof(dll));
    std::memset(api, 0, sizeof(api));
    // Preset to a failure so that a null function pointer goes through the same logging and false
    // return as a refused call.
    int32_t code = J2534_ERR_NULL_PARAMETER;
    if (api_version_ == kApi0202) {
        ObdiiLog(7, "PassThruReadVersion(FirmwareVersion, DllVersion, ApiVersion)");
        if (pt_read_version_0202_ != nullptr) code = pt_read_version_0202_(firmware, dll, api);
    } else {
        ObdiiLog(7, "PassThruReadVersion(%u, FirmwareVersion, DllVersion, ApiVersion)", device_id_);
        if (pt_read_version_ != nullptr) code = pt_read_version_(device_id_, firmware, dll, api);
    }
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(1, code);
        J2534_LOG1("%s", TR("Failed to read version!"));
        return false;
    }
    // A text that fills its buffer is cut at the buffer's end.
    const std::string f(firmware, strnlen(firmware, sizeof(firmware)));
    const std::string d(dll, strnlen(dll, sizeof(dll)));
    const std::string a(api, strnlen(api, sizeof(api)));
    J2534_LOG1(TR("SAE-J2534 Device Firmare Version: %s"), f.c_str());
    J2534_LOG1(TR("SAE-J2534 Device DLL Version: %s"), d.c_str());
    J2534_LOG1(TR("SAE-J2534 Device API Version: %s"), a.c_str());
    return true;
}

// ---- Channel ----

bool ObdiiInterfaceJ2534::ConnectJ2534Device(uint32_t protocol_id, uint32_t flags,
                                             uint32_t baud_rate, uint32_t pins) {
    uint32_t channel = 0;
    int32_t code = J2534_ERR_NULL_PARAMETER;
    if (api_version_ == kApi0202) {
        ObdiiLog(7, "PassThruConnect(%u, 0x%08X, &ChannelID)", protocol_id, flags);
        if (pt_connect_0202_ != nullptr) code = pt_connect_0202_(protocol_id, flags, &channel);
    } else {
        ObdiiLog(7, "PassThruConnect(%u, %u, 0x%08X, %u, &ChannelID)", device_id_, protocol_id,
                 flags, baud_rate);
        if (pt_connect_ != nullptr)
            code = pt_connect_(device_id_, protocol_id, flags, baud_rate, &channel);
    }
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(1, code);
        return false;
    }
    // Stored before the remaining steps because the pin setting, the buffer clearing and
    // DisconnectJ2534Device all work on channel_id_.
    channel_id_ = channel;
    channel_open_ = true;
    // Zero means the protocol uses its standard pins. The switch is a channel setting, which is
    // why it can come only after the connect.
    if (pins != 0) {
        ObdiiLog(3, "This protocol requires J1962 pin-switching!");
        if (api_version_ == kApi0202) {
            J2534_LOG1("%s",
                       TR("This J2534 interface (v02.02) doesn't support J1962 pin-switching!"));
            DisconnectJ2534Device();
            return false;
        }
        if (!IoctlJ2534SetConfigJ1962Pins(pins)) {
            J2534_LOG1("%s", TR("Failed to do J1962 pin-switching!"));
            DisconnectJ2534Device();
            return false;
        }
    }
    // Old traffic left in the library would otherwise be sent, or be read as the answer to the
    // first request. If clearing the transmit buffer fails, the receive buffer is not tried.
    if (!IoctlJ2534ClearTxBuffer() || !IoctlJ2534ClearRxBuffer()) {
        J2534_LOG1("%s", TR("Failed to clear buffers, disconnecting!"));
        DisconnectJ2534Device();
        return false;
    }
    return true;
}

// The lists form two pairs of parallel arrays, filled by StartJ2534MsgFilter, so both halves of a
// pair have to be emptied together to keep their indexes matching.
void ObdiiInterfaceJ2534::ClearFilterLists() {
    flow_response_ids_ = IntArray();
    flow_request_ids_ = IntArray();
    mixed_patterns_ = IntArray();
    mixed_masks_ = IntArray();
}

bool ObdiiInterfaceJ2534::DisconnectJ2534Device() {
    ObdiiLog(7, "PassThruDisconnect(%u)", channel_id_);
    // Filters belong to the channel, so the remembered IDs are dropped with it; left in place they
    // would mix with those of the next connection.
    ClearFilterLists();
    if (pt_disconnect_ == nullptr) return false;
    const int32_t code = pt_disconnect_(channel_id_);
    // The channel is gone for this driver either way: it is not disconnected a second time.
    channel_open_ = false;
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(1, code);
        return false;
    }
    channel_id_ = 0;
    return true;
}

bool ObdiiInterfaceJ2534::WriteJ2534Msg(PASSTHRU_MSG* message, uint32_t timeout_ms) {
    ObdiiLog(7, "PassThruWriteMsgs(%u, pMsg, 1, %u)", channel_id_, timeout_ms);
    DumpPassThruMsg(message);
    if (pt_write_msgs_ == nullptr) return false;
    // Passed in as the number to send and overwritten with the number accepted. A call that
    // reports no error but leaves 0 here still counts as a failed write.
    uint32_t count = 1;
    const int32_t code = pt_write_msgs_(channel_id_, message, &count, timeout_ms);
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(5, code);
        return false;
    }
    return count == 1;
}

namespace {

// An indication reports a bus event rather than carrying a payload: either it has no data or one
// of the low four RxStatus bits is set. A status of 0x09 gives 9 and is an indication; 0x100 gives
// 0, so such a message counts as data if it has bytes.
bool IsIndication(const PASSTHRU_MSG& message) {
    return message.DataSize == 0 || (message.RxStatus & 0x0F) != 0;
}

}  // namespace

// Reads one message at a time until a wanted one arrives or the time is up. On false, *message
// holds whatever the last attempt left there and must not be used.
bool ObdiiInterfaceJ2534::ReadJ2534Msg(PASSTHRU_MSG* message, uint32_t timeout_ms,
                                       bool indications) {
    if (pt_read_msgs_ == nullptr) return false;
    Stopwatch watch;
    watch.Start();
    // The body runs at least once, even for a timeout of 0. Each driver call gets the full timeout
    // and the clock is checked between calls, so the total can pass the limit: with 100 ms, an
    // indication at 90 ms starts another read that may wait until about 190 ms.
    do {
        uint32_t count = 1;
        // Cleared on each turn so that fields from a skipped message cannot appear in the next
        // one.
        std::memset(message, 0, sizeof(*message));
        const int32_t code = pt_read_msgs_(channel_id_, message, &count, timeout_ms);
        if (code == J2534_STATUS_NOERROR && count >= 1) {
            if (!IsWithinBounds(*message)) {
                ObdiiLog(1, "Invalid OBD-II message received from J2534 interface!");
                // In a do-while loop this jumps to the time check, so a run of bad messages cannot
                // hold the loop past its limit.
                continue;
            }
            if (indications || !IsIndication(*message)) {
                DumpPassThruMsg(message);
                return true;
            }
            ObdiiLog(7, "It's an indication and we're not returning indications. Trying to read "
                        "another...");
        } else if (code != J2534_STATUS_NOERROR && code != J2534_ERR_BUFFER_EMPTY &&
                   code != J2534_ERR_TIMEOUT) {
            LogJ2534Error(7, code);
        }
    } while (watch.ElapsedMs() <= timeout_ms);
    return false;
}

// Makes a single driver call, with no retry. *count goes in as the capacity of messages and comes
// out as the number kept; the return value is true when at least one is left.
bool ObdiiInterfaceJ2534::ReadMultipleJ2534Msgs(PASSTHRU_MSG* messages, uint32_t* count,
                                                uint32_t timeout_ms, bool indications,
                                                uint32_t* returned) {
    const uint32_t asked = *count;
    if (pt_read_msgs_ == nullptr) {
        *count = 0;
        return false;
    }
    const int32_t code = pt_read_msgs_(channel_id_, messages, count, timeout_ms);
    // A count above the array's is cut to it: nothing past the array is read.
    if (*count > asked) *count = asked;
    // Only a time-out may come with messages.
    if (code != J2534_STATUS_NOERROR && code != J2534_ERR_TIMEOUT) *count = 0;
    // Taken before indications are removed, so the caller can tell a silent bus from a read that
    // brought only indications. If three arrive and two are indications, *returned is 3 and *count
    // is 1.
    if (returned != nullptr) *returned = *count;
    if (code != J2534_STATUS_NOERROR && code != J2534_ERR_BUFFER_EMPTY && code != J2534_ERR_TIMEOUT)
        LogJ2534Error(7, code);
    // Compacts the array in place, keeping the order. Messages with an oversized DataSize are not
    // dropped here, unlike in ReadJ2534Msg, so whoever walks Data must check the size first.
    if (!indications) {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < *count; ++i) {
            if (IsWithinBounds(messages[i]) && IsIndication(messages[i])) continue;
            if (kept != i) messages[kept] = messages[i];
            ++kept;
        }
        *count = kept;
    }
    if (*count == 0) {
        ObdiiLog(7, "PassThruReadMsgs() failed! *pMessageCount = %u", *count);
        return false;
    }
    return true;
}

// Installs a filter and, once the library has accepted it, records its IDs in the lists that
// ClearFilterLists empties. Mask and pattern must be valid; flow may be null for types other than
// flow control.
bool ObdiiInterfaceJ2534::StartJ2534MsgFilter(uint32_t type, PASSTHRU_MSG* mask,
                                              PASSTHRU_MSG* pattern, PASSTHRU_MSG* flow,
                                              uint32_t* filter_id, bool remember) {
    ObdiiLog(7, "PassThruStartMsgFilter(%u, %u, pMaskMsg, pPatternMsg, pFlowControlMsg, &ID)",
             channel_id_, type);
    DumpPassThruMsg(mask);
    DumpPassThruMsg(pattern);
    if (flow != nullptr) DumpPassThruMsg(flow);
    if (pt_start_filter_ == nullptr) return false;
    const int32_t code = pt_start_filter_(channel_id_, type, mask, pattern, flow, filter_id);
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(1, code);
        return false;
    }
    // Joins the first four data bytes into one ID, highest byte first: 00 00 07 E8 becomes 0x7E8.
    // The bytes are widened to unsigned before the shift so that a high first byte is not shifted
    // into the sign bit of an int.
    auto id_of = [](const PASSTHRU_MSG* m) {
        return static_cast<int32_t>((uint32_t(m->Data[0]) << 24) | (uint32_t(m->Data[1]) << 16) |
                                    (uint32_t(m->Data[2]) << 8) | m->Data[3]);
    };
    if (type == J2534_FLOW_CONTROL_FILTER && flow != nullptr) {
        // With 29-bit IDs just two single bytes of the flow message are kept; otherwise whole IDs
        // are stored, the response from the pattern and the request from the flow message. Code
        // that reads these lists must therefore look at connect_flags_ to know which form they
        // hold.
        if (connect_flags_ & J2534_CAN_29BIT_ID) {
            flow_response_ids_.Add(flow->Data[2]);
            flow_request_ids_.Add(flow->Data[3]);
        } else {
            flow_response_ids_.Add(id_of(pattern));
            flow_request_ids_.Add(id_of(flow));
        }
    } else if (type == J2534_PASS_FILTER && remember) {
        mixed_patterns_.Add(id_of(pattern));
        mixed_masks_.Add(id_of(mask));
    }
    return true;
}

bool ObdiiInterfaceJ2534::StopJ2534MsgFilter(uint32_t filter_id) {
    ObdiiLog(7, "PassThruStopMsgFilter(%u, %u)", channel_id_, filter_id);
    if (pt_stop_filter_ == nullptr) return false;
    const int32_t code = pt_stop_filter_(channel_id_, filter_id);
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(1, code);
        return false;
    }
    return true;
}

// ---- I/O controls ----

int ObdiiInterfaceJ2534::IoctlJ2534(uint32_t handle, uint32_t ioctl_id, void* input, void* output) {
    ObdiiLog(7, "PassThruIoctl(%u, 0x%X, pInput, pOutput)", handle, ioctl_id);
    if (pt_ioctl_ == nullptr) return 0;
    const int32_t code = pt_ioctl_(handle, ioctl_id, input, output);
    if (code != J2534_STATUS_NOERROR) {
        LogJ2534Error(1, code);
        return 0;
    }
    return 1;
}

bool ObdiiInterfaceJ2534::IoctlJ2534ClearTxBuffer() {
    return IoctlJ2534(channel_id_, J2534_CLEAR_TX_BUFFER, nullptr, nullptr) != 0;
}

bool ObdiiInterfaceJ2534::IoctlJ2534ClearRxBuffer() {
    return IoctlJ2534(channel_id_, J2534_CLEAR_RX_BUFFER, nullptr, nullptr) != 0;
}

bool ObdiiInterfaceJ2534::IoctlJ2534ClearMsgFilters() {
    return IoctlJ2534(channel_id_, J2534_CLEAR_MSG_FILTERS, nullptr, nullptr) != 0;
}

bool ObdiiInterfaceJ2534::IoctlJ2534SetConfig(uint32_t handle, uint32_t parameter, uint32_t value) {
    // Both structures live on the stack and the list points at config, which is enough because
    // they are needed only until the call returns.
    SCONFIG config = {parameter, value};
    SCONFIG_LIST list = {1, &config};
    return IoctlJ2534(handle, J2534_SET_CONFIG, &list, nullptr) != 0;
}

bool ObdiiInterfaceJ2534::IoctlJ2534SetConfigNodeAddress(uint32_t address) {
    return IoctlJ2534SetConfig(channel_id_, J2534_NODE_ADDRESS, address);
}

bool ObdiiInterfaceJ2534::IoctlJ2534SetConfigJ1962Pins(uint32_t pins) {
    return IoctlJ2534SetConfig(channel_id_, J2534_J1962_PINS, pins);
}

bool ObdiiInterfaceJ2534::IoctlJ2534SetConfigCanMixedFormat(uint32_t value) {
    if (!IoctlJ2534SetConfig(channel_id_, J2534_CAN_MIXED_FORMAT, value)) return false;
    // Recorded only after the library has accepted the value, so the member reflects the setting
    // in force and not one that was refused.
    can_mixed_format_ = value;
    return true;
}

bool ObdiiInterfaceJ2534::IoctlJ2534AddToFunctMsgLookupTable(uint8_t address) {
    uint8_t byte = address;
    SBYTE_ARRAY input = {1, &byte};
    if (IoctlJ2534(channel_id_, J2534_ADD_TO_FUNCT_MSG_LOOKUP_TABLE, &input, nullptr)) return true;
    // Failure here ends the whole connection, unlike in the other control wrappers: after false
    // the channel is closed and its filter lists are empty, so the caller has to connect again.
    DisconnectJ2534Device();
    return false;
}

bool ObdiiInterfaceJ2534::IoctlJ2534FiveBaudInit() {
    // The setting is sent to 04.04 devices only; with 02.02 the initialisation starts directly. A
    // refusal stops the sequence before anything goes out on the bus.
    if (api_version_ == kApi0404 && !IoctlJ2534SetConfig(channel_id_, J2534_FIVE_BAUD_MOD, 0)) {
        ObdiiLog(3, "Failed to set FIVE_BAUD_MOD!");
        return false;
    }
    uint8_t address = 0x33;
    uint8_t keys[2] = {0, 0};
    SBYTE_ARRAY input = {1, &address};
    // Gives the library room for two answer bytes. They are not examined: success rests on the
    // return code alone.
    SBYTE_ARRAY output = {2, keys};
    if (!IoctlJ2534(channel_id_, J2534_FIVE_BAUD_INIT, &input, &output)) {
        ObdiiLog(3, "Failed to do FIVE_BAUD_INIT!");
        return false;
    }
    ObdiiLog(3, "FIVE_BAUD_INIT successful!");
    return true;
}

bool ObdiiInterfaceJ2534::IoctlJ2534FastInit() {
    PASSTHRU_MSG input;
    PASSTHRU_MSG output;
    std::memset(&input, 0, sizeof(input));
    std::memset(&output, 0, sizeof(output));
    // Uses the protocol of the current connection, so the message matches the channel it is sent
    // on, and falls back to ISO14230 when none is recorded.
    input.ProtocolID = connected_protocol_id_ != 0 ? connected_protocol_id_ : J2534_ISO14230;
    const uint8_t data[] = {0xC1, 0x33, 0xF1, 0x81};
    std::memcpy(input.Data, data, sizeof(data));
    input.DataSize = sizeof(data);
    if (!IoctlJ2534(channel_id_, J2534_FAST_INIT, &input, &output)) {
        BaseString bytes;
        // The output was zeroed before the call, so if the library wrote nothing the size is 0 and
        // the log shows an empty list. The limit guards against a size larger than the array.
        const uint32_t size = std::min<uint32_t>(output.DataSize, J2534_MAX_MSG_DATA);
        for (uint32_t i = 0; i < size; ++i)
            bytes += BaseString::Formatted("0x%02X ", output.Data[i]);
        ObdiiLog(3,
                 "Failed to do FAST_INIT! Output.Timestamp = 0x%x Output.RxStatus = 0x%x "
                 "Output.Data[] = %s",
                 output.Timestamp, output.RxStatus, bytes.c_str());
        return false;
    }
    ObdiiLog(3, "FAST_INIT successful!");
    PASSTHRU_MSG pending;
    // Discards up to five messages that follow the initialisation, so they are not taken for the
    // answer to the first request. It stops at the first read that yields nothing, which on a
    // quiet bus costs about 100 ms.
    for (int i = 0; i < 5; ++i) {
        if (!ReadJ2534Msg(&pending, 100, false)) break;
    }
    return true;
}

// These settings belong to the device and not to a channel, so device_id_ is the handle and the
// device has to be open. The results are ignored: a device that refuses them leaves an error in
// the log and the caller carries on.
void ObdiiInterfaceJ2534::ConfigureTempDAQ() {
    IoctlJ2534SetConfig(device_id_, J2534_ADC_READINGS_PER_SECOND, 20);
    IoctlJ2534SetConfig(device_id_, J2534_ADC_READINGS_PER_SAMPLE, 1);
}

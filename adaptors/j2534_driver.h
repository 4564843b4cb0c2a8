// ObdiiInterfaceJ2534: the driver for pass-through devices. It uses no data port: it finds the
// installed devices in the device list (adaptors/j2534_devices.h), lets the user choose one,
// loads the device maker's library and opens the device, then tries the protocols of the
// diagnostic system one by one (connect, protocol-specific initialisation, the driver's own
// message filters and a Mode $01 PID $00 request that must be answered). On ISO 15765 it first
// finds the ECUs that answer on raw CAN and sets one flow-control filter per ECU.
//
// j2534_devices.cpp holds the device list, the library loading and the wrappers of the
// library's calls; j2534_driver.cpp the connection, the filters, sending and receiving.
#ifndef ORV_ADAPTORS_J2534_DRIVER_H
#define ORV_ADAPTORS_J2534_DRIVER_H

#include <cstdint>

#include "adaptors/interface_base.h"
#include "adaptors/j2534_types.h"
#include "base/arrays.h"
#include "base/base_string.h"

class DynamicLibrary;

class ObdiiInterfaceJ2534 : public ObdiiInterface {
public:
    static constexpr uint32_t kApi0202 = 0x0202;
    static constexpr uint32_t kApi0404 = 0x0404;
    // The most messages one receive call reads at once.
    static constexpr uint32_t kReadBatch = 10;

    explicit ObdiiInterfaceJ2534(const BaseString& name);
    // Disconnects the channel and closes the device when still open, then unloads the library.
    ~ObdiiInterfaceJ2534() override;

    ObdiiResultCode OpenConnection(ObdiiProtocolCode protocol) override;
    ObdiiResultCode CloseConnection() override;
    ObdiiProtocolCode GetCurrentProtocol() override { return current_protocol_; }
    ObdiiResultCode PingInterface() override;
    ObdiiResultCode ReEstablishVehicleCommunications() override;
    uint32_t GetInterfaceType() override { return kTypeJ2534; }
    ObdiiResultCode ApplyPassMixedModeFilter(uint32_t first, uint32_t second) override;
    ObdiiResultCode ApplyFlowFilter(uint32_t first, uint32_t second) override;
    int RealSendObdiiMessage(const ObdiiMessage& message) override;
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override;

    // The library's I/O control on a channel or device handle; 1 on success. Also used by the
    // analog-input parameters of devices that have them, with the device id.
    int IoctlJ2534(uint32_t handle, uint32_t ioctl_id, void* input, void* output);
    uint32_t GetChannelId() const { return channel_id_; }
    uint32_t GetDeviceId() const { return device_id_; }
    uint32_t GetConnectedProtocolId() const { return connected_protocol_id_; }
    uint32_t GetApiVersion() const { return api_version_; }
    bool IsLibraryLoaded() const { return library_ != nullptr; }
    // The ECUs the last raw-CAN search found.
    const IntArray& GetCanEcuTable() const { return can_ecu_table_; }
    uint32_t GetFlowFilterCount() const { return flow_response_ids_.Count(); }

    // Standard names of protocol ids and descriptions of return codes.
    static const char* GetJ2534ProtocolName(uint32_t protocol_id);
    static const char* GetJ2534ErrorDescription(int32_t code);
    // Protocol code to the connect parameters.
    static uint32_t ProtocolIdOf(ObdiiProtocolCode code);
    static uint32_t ConnectFlagsOf(ObdiiProtocolCode code);
    static uint32_t BaudRateOf(ObdiiProtocolCode code);
    static uint32_t J1962PinsOf(ObdiiProtocolCode code);

    // Test seam: the pause after a failed five-baud initialisation (null restores SleepMs).
    typedef void (*SleepFunction)(uint32_t milliseconds);
    static void SetSleepFunction(SleepFunction sleep);

private:
    // ---- Device list, library and call wrappers (j2534_devices.cpp) ----
    bool EnumJ2534DevicesAndLoadDll();
    bool LoadJ2534Dll(const BaseString& path);
    void UnloadJ2534Dll();
    void LogJ2534Error(uint32_t level, int32_t code);
    bool OpenJ2534Device();
    bool CloseJ2534Device();
    bool ReadJ2534Version();
    bool ConnectJ2534Device(uint32_t protocol_id, uint32_t flags, uint32_t baud_rate,
                            uint32_t pins);
    bool DisconnectJ2534Device();
    bool WriteJ2534Msg(PASSTHRU_MSG* message, uint32_t timeout_ms);
    bool ReadJ2534Msg(PASSTHRU_MSG* message, uint32_t timeout_ms, bool indications);
    // returned: the count the library gave, indications included.
    bool ReadMultipleJ2534Msgs(PASSTHRU_MSG* messages, uint32_t* count, uint32_t timeout_ms,
                               bool indications, uint32_t* returned = nullptr);
    bool StartJ2534MsgFilter(uint32_t type, PASSTHRU_MSG* mask, PASSTHRU_MSG* pattern,
                             PASSTHRU_MSG* flow, uint32_t* filter_id, bool remember);
    bool StopJ2534MsgFilter(uint32_t filter_id);
    bool IoctlJ2534ClearTxBuffer();
    bool IoctlJ2534ClearRxBuffer();
    bool IoctlJ2534ClearMsgFilters();
    bool IoctlJ2534SetConfig(uint32_t handle, uint32_t parameter, uint32_t value);
    bool IoctlJ2534SetConfigNodeAddress(uint32_t address);
    bool IoctlJ2534SetConfigJ1962Pins(uint32_t pins);
    bool IoctlJ2534SetConfigCanMixedFormat(uint32_t value);
    bool IoctlJ2534AddToFunctMsgLookupTable(uint8_t address);
    bool IoctlJ2534FiveBaudInit();
    bool IoctlJ2534FastInit();
    void ConfigureTempDAQ();
    void DumpPassThruMsg(const PASSTHRU_MSG* message);
    // A message as the library returned it is usable: its DataSize within the data array.
    static bool IsWithinBounds(const PASSTHRU_MSG& message);
    void ClearFilterLists();

    // ---- Connection (j2534_driver.cpp) ----
    ObdiiResultCode TryToConnectWithObdiiProtocol(ObdiiProtocolCode code);
    bool TryToConnectOnProtocol(ObdiiProtocolCode code);
    bool BuildCANObdiiEcuTable(uint32_t flags, uint32_t baud_rate, uint32_t pins);
    bool DoProtocolSpecificInit(uint32_t protocol_id, ObdiiProtocolCode code);
    bool ApplyJ2534MessageFilters(uint32_t protocol_id);
    bool SendJ2534Mode01Pid00Msg(uint32_t protocol_id, ObdiiProtocolCode code);
    bool GetMode01Pid00Msg(uint32_t protocol_id, PASSTHRU_MSG* message);
    bool IsValidMode01Pid00MsgReply(const PASSTHRU_MSG& message, uint32_t protocol_id);
    bool StartFilter(uint32_t type, uint32_t protocol_id, uint32_t tx_flags, uint32_t size,
                     const uint8_t* mask, const uint8_t* pattern, const uint8_t* flow,
                     bool remember);
    bool IsIso15765Connection() const;
    // Disconnects and closes the device when they are still open.
    void ShutDownDevice();

    // Connection state.
    uint32_t channel_id_ = 0;
    uint32_t connected_protocol_id_ = 0;
    uint32_t connect_flags_ = 0;
    uint32_t baud_rate_ = 0;
    uint32_t can_mixed_format_ = 0;
    IntArray can_ecu_table_;
    ObdiiProtocolCode current_protocol_ = 0;
    IntArray flow_response_ids_;
    IntArray flow_request_ids_;
    IntArray mixed_patterns_;
    IntArray mixed_masks_;
    bool channel_open_ = false;

    // Library state.
    PTOPEN pt_open_ = nullptr;
    PTCLOSE pt_close_ = nullptr;
    PTCONNECT0202 pt_connect_0202_ = nullptr;
    PTCONNECT pt_connect_ = nullptr;
    PTDISCONNECT pt_disconnect_ = nullptr;
    PTREADMSGS pt_read_msgs_ = nullptr;
    PTWRITEMSGS pt_write_msgs_ = nullptr;
    PTSTARTPERIODICMSG pt_start_periodic_ = nullptr;
    PTSTOPPERIODICMSG pt_stop_periodic_ = nullptr;
    PTSTARTMSGFILTER pt_start_filter_ = nullptr;
    PTSTOPMSGFILTER pt_stop_filter_ = nullptr;
    PTSETPROGRAMMINGVOLTAGE0202 pt_set_voltage_0202_ = nullptr;
    PTSETPROGRAMMINGVOLTAGE pt_set_voltage_ = nullptr;
    PTREADVERSION0202 pt_read_version_0202_ = nullptr;
    PTREADVERSION pt_read_version_ = nullptr;
    PTGETLASTERROR pt_get_last_error_ = nullptr;
    PTIOCTL pt_ioctl_ = nullptr;
    BaseString library_path_;
    DynamicLibrary* library_ = nullptr;
    uint32_t api_version_ = 0;
    uint32_t device_id_ = 0;
    bool device_open_ = false;
};

ObdiiInterface* NewObdiiInterfaceJ2534(const BaseString& name, ObdiiDataPort* port);

#endif  // ORV_ADAPTORS_J2534_DRIVER_H

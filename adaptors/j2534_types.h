// The pass-through programming interface as a vendor library exports it: the message and
// I/O-control structures, the protocol ids, flags, filter types, control ids, configuration
// parameters and return codes, and the entry points of both interface versions (04.04 and the
// earlier 02.02). The standard's `unsigned long` is a fixed 32-bit integer here, so the layout
// is the same on every build; the entry points use the C calling convention.
#ifndef ORV_ADAPTORS_J2534_TYPES_H
#define ORV_ADAPTORS_J2534_TYPES_H

#include <cstdint>

extern "C" {

// Protocol ids.
enum : uint32_t {
    J2534_J1850VPW = 1,
    J2534_J1850PWM = 2,
    J2534_ISO9141 = 3,
    J2534_ISO14230 = 4,
    J2534_CAN = 5,
    J2534_ISO15765 = 6,
    J2534_SCI_A_ENGINE = 7,
    J2534_SCI_A_TRANS = 8,
    J2534_SCI_B_ENGINE = 9,
    J2534_SCI_B_TRANS = 10,
    // Pin-switched ids.
    J2534_J1850VPW_PS = 0x8000,
    J2534_J1850PWM_PS = 0x8001,
    J2534_ISO9141_PS = 0x8002,
    J2534_ISO14230_PS = 0x8003,
    J2534_CAN_PS = 0x8004,
    J2534_ISO15765_PS = 0x8005,
    J2534_J2610_PS = 0x8006,
    J2534_SW_ISO15765_PS = 0x8007,
    J2534_SW_CAN_PS = 0x8008,
    J2534_GM_UART_PS = 0x8009,
};

// Connect flags and transmit flags.
enum : uint32_t {
    J2534_CAN_29BIT_ID = 0x100,
    J2534_ISO9141_NO_CHECKSUM = 0x200,
    J2534_CAN_ID_BOTH = 0x800,
    J2534_ISO9141_K_LINE_ONLY = 0x1000,
    J2534_ISO15765_FRAME_PAD = 0x40,
    J2534_ISO15765_ADDR_TYPE = 0x80,
    J2534_WAIT_P3_MIN_ONLY = 0x200,
};

// Receive status bits.
enum : uint32_t {
    J2534_TX_MSG_TYPE = 0x01,
    J2534_START_OF_MESSAGE = 0x02,
    J2534_RX_BREAK = 0x04,
    J2534_TX_INDICATION = 0x08,
    J2534_ISO15765_PADDING_ERROR = 0x10,
    J2534_ISO15765_ADDR_TYPE_RX = 0x80,
};

// Filter types.
enum : uint32_t {
    J2534_PASS_FILTER = 1,
    J2534_BLOCK_FILTER = 2,
    J2534_FLOW_CONTROL_FILTER = 3,
};

// I/O-control ids.
enum : uint32_t {
    J2534_GET_CONFIG = 1,
    J2534_SET_CONFIG = 2,
    J2534_READ_VBATT = 3,
    J2534_FIVE_BAUD_INIT = 4,
    J2534_FAST_INIT = 5,
    J2534_CLEAR_TX_BUFFER = 7,
    J2534_CLEAR_RX_BUFFER = 8,
    J2534_CLEAR_PERIODIC_MSGS = 9,
    J2534_CLEAR_MSG_FILTERS = 10,
    J2534_CLEAR_FUNCT_MSG_LOOKUP_TABLE = 11,
    J2534_ADD_TO_FUNCT_MSG_LOOKUP_TABLE = 12,
    J2534_DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE = 13,
    J2534_READ_PROG_VOLTAGE = 14,
};

// Configuration parameters of SET_CONFIG.
enum : uint32_t {
    J2534_DATA_RATE = 0x01,
    J2534_LOOPBACK = 0x03,
    J2534_NODE_ADDRESS = 0x04,
    J2534_FIVE_BAUD_MOD = 0x21,
    J2534_CAN_MIXED_FORMAT = 0x8000,
    J2534_J1962_PINS = 0x8001,
    // Vendor parameters of the analog-input devices.
    J2534_ADC_READINGS_PER_SECOND = 0x10000,
    J2534_ADC_READINGS_PER_SAMPLE = 0x20000,
};

// Values of CAN_MIXED_FORMAT.
enum : uint32_t {
    J2534_CAN_MIXED_FORMAT_OFF = 0,
    J2534_CAN_MIXED_FORMAT_ON = 1,
    J2534_CAN_MIXED_FORMAT_ALL_FRAMES = 2,
};

// Return codes.
enum : int32_t {
    J2534_STATUS_NOERROR = 0x00,
    J2534_ERR_NOT_SUPPORTED = 0x01,
    J2534_ERR_INVALID_CHANNEL_ID = 0x02,
    J2534_ERR_INVALID_PROTOCOL_ID = 0x03,
    J2534_ERR_NULL_PARAMETER = 0x04,
    J2534_ERR_INVALID_IOCTL_VALUE = 0x05,
    J2534_ERR_INVALID_FLAGS = 0x06,
    J2534_ERR_FAILED = 0x07,
    J2534_ERR_DEVICE_NOT_CONNECTED = 0x08,
    J2534_ERR_TIMEOUT = 0x09,
    J2534_ERR_INVALID_MSG = 0x0A,
    J2534_ERR_INVALID_TIME_INTERVAL = 0x0B,
    J2534_ERR_EXCEEDED_LIMIT = 0x0C,
    J2534_ERR_INVALID_MSG_ID = 0x0D,
    J2534_ERR_DEVICE_IN_USE = 0x0E,
    J2534_ERR_INVALID_IOCTL_ID = 0x0F,
    J2534_ERR_BUFFER_EMPTY = 0x10,
    J2534_ERR_BUFFER_FULL = 0x11,
    J2534_ERR_BUFFER_OVERFLOW = 0x12,
    J2534_ERR_PIN_INVALID = 0x13,
    J2534_ERR_CHANNEL_IN_USE = 0x14,
    J2534_ERR_MSG_PROTOCOL_ID = 0x15,
    J2534_ERR_INVALID_FILTER_ID = 0x16,
    J2534_ERR_NO_FLOW_CONTROL = 0x17,
    J2534_ERR_NOT_UNIQUE = 0x18,
    J2534_ERR_INVALID_BAUDRATE = 0x19,
    J2534_ERR_INVALID_DEVICE_ID = 0x1A,
};

// Sizes fixed by the interface.
enum : uint32_t {
    J2534_MAX_MSG_DATA = 4128,
    J2534_VERSION_TEXT = 80,
};

struct PASSTHRU_MSG {
    uint32_t ProtocolID;
    uint32_t RxStatus;
    uint32_t TxFlags;
    uint32_t Timestamp;
    uint32_t DataSize;
    uint32_t ExtraDataIndex;
    uint8_t Data[J2534_MAX_MSG_DATA];
};

struct SCONFIG {
    uint32_t Parameter;
    uint32_t Value;
};

struct SCONFIG_LIST {
    uint32_t NumOfParams;
    SCONFIG* ConfigPtr;
};

struct SBYTE_ARRAY {
    uint32_t NumOfBytes;
    uint8_t* BytePtr;
};

// 04.04 entry points.
typedef int32_t (*PTOPEN)(void* pName, uint32_t* pDeviceID);
typedef int32_t (*PTCLOSE)(uint32_t DeviceID);
typedef int32_t (*PTCONNECT)(uint32_t DeviceID, uint32_t ProtocolID, uint32_t Flags,
                             uint32_t BaudRate, uint32_t* pChannelID);
typedef int32_t (*PTSETPROGRAMMINGVOLTAGE)(uint32_t DeviceID, uint32_t PinNumber, uint32_t Voltage);
typedef int32_t (*PTREADVERSION)(uint32_t DeviceID, char* pFirmwareVersion, char* pDllVersion,
                                 char* pApiVersion);
// 02.02 forms of the three that differ.
typedef int32_t (*PTCONNECT0202)(uint32_t ProtocolID, uint32_t Flags, uint32_t* pChannelID);
typedef int32_t (*PTSETPROGRAMMINGVOLTAGE0202)(uint32_t PinNumber, uint32_t Voltage);
typedef int32_t (*PTREADVERSION0202)(char* pFirmwareVersion, char* pDllVersion, char* pApiVersion);
// The same in both versions.
typedef int32_t (*PTDISCONNECT)(uint32_t ChannelID);
typedef int32_t (*PTREADMSGS)(uint32_t ChannelID, PASSTHRU_MSG* pMsg, uint32_t* pNumMsgs,
                              uint32_t Timeout);
typedef int32_t (*PTWRITEMSGS)(uint32_t ChannelID, PASSTHRU_MSG* pMsg, uint32_t* pNumMsgs,
                               uint32_t Timeout);
typedef int32_t (*PTSTARTPERIODICMSG)(uint32_t ChannelID, PASSTHRU_MSG* pMsg, uint32_t* pMsgID,
                                      uint32_t TimeInterval);
typedef int32_t (*PTSTOPPERIODICMSG)(uint32_t ChannelID, uint32_t MsgID);
typedef int32_t (*PTSTARTMSGFILTER)(uint32_t ChannelID, uint32_t FilterType, PASSTHRU_MSG* pMaskMsg,
                                    PASSTHRU_MSG* pPatternMsg, PASSTHRU_MSG* pFlowControlMsg,
                                    uint32_t* pFilterID);
typedef int32_t (*PTSTOPMSGFILTER)(uint32_t ChannelID, uint32_t FilterID);
typedef int32_t (*PTGETLASTERROR)(char* pErrorDescription);
typedef int32_t (*PTIOCTL)(uint32_t HandleID, uint32_t IoctlID, void* pInput, void* pOutput);

}  // extern "C"

#endif  // ORV_ADAPTORS_J2534_TYPES_H

/* The contract between the program and a plugin library: the 17 functions a plugin exports,
 * the two records it fills and the five services the program offers it.
 *
 * Every function uses the C calling convention of the platform and returns a 32-bit result, 0
 * for success unless said otherwise. Texts in both directions are zero-terminated UTF-8. Texts
 * and arrays the program passes are valid only during the call; the texts a plugin returns from
 * Plugin_GetPluginName and Plugin_GetLastErrorDescription must stay valid until the program has
 * copied them, which it does at once.
 *
 * Threads: the program calls every export on its OBD-II worker thread, except
 * Plugin_DisplaySettingsDialog, which runs on the GUI thread while the worker thread waits. The
 * services may be called only from inside an export, on the thread that runs it.
 *
 * The plugin handle identifies the loaded plugin to the services. It is pointer-sized and
 * opaque; a handle that names no loaded plugin makes every service fail.
 */
#ifndef ORV_PLUGINS_PLUGIN_API_H
#define ORV_PLUGINS_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The one version of this contract; Plugin_GetPluginApiVersion must answer it. */
#define PLUGIN_API_VERSION 1u

typedef uintptr_t PluginHandle;

/* What the plugin tells about one of its parameters. Every text is NUL-terminated within its
 * field; the program never reads past a field. */
typedef struct PluginPidInfo {
    char UniqueId[64]; /* "ACME.EGT1": the plugin chooses its own namespace */
    char Name[256];
    char Category[64];
    char Manufacturer[64];
    char EnglishUnits[32];
    char MetricUnits[32];
    uint32_t EnglishPrecision; /* decimals */
    uint32_t MetricPrecision;
} PluginPidInfo;

/* Value types of PluginPidValue: text, or any other value for a number. */
#define PLUGIN_VALUE_TYPE_TEXT 2u

/* One value of a parameter, filled by the plugin while logging. */
typedef struct PluginPidValue {
    uint32_t ValueType; /* PLUGIN_VALUE_TYPE_TEXT: the texts count, else the numbers */
    uint32_t TimeStamp; /* ms */
    double EnglishValue;
    double MetricValue;
    char EnglishText[128];
    char MetricText[128];
} PluginPidValue;

/* The address of any host service; cast it to the service's own type below. */
typedef void (*PluginHostFunction)(void);
/* Answers the service of that number for the plugin of the handle, or null when the number is
 * not 1 to 5, the handle names no loaded plugin or that plugin's version is not 1. */
typedef PluginHostFunction (*PluginGetHostFunction)(PluginHandle handle, uint32_t service);

/* Service numbers. */
#define PLUGIN_HOST_SET_SETTING_STRING 1u
#define PLUGIN_HOST_SET_SETTING_NUMBER 2u
#define PLUGIN_HOST_GET_SETTING_STRING 3u
#define PLUGIN_HOST_GET_SETTING_NUMBER 4u
#define PLUGIN_HOST_LOG_ERROR 5u

/* Settings are kept by the GUI under "<group>_<name>". Each answers 0 on success and 1 when the
 * setting was not stored or does not exist, the handle is not valid or an out-address is null.
 * The string read answers 3 when the buffer is too small: it needs two bytes more than the
 * text's length (nothing is copied then). */
typedef uint32_t (*PluginHostSetSettingString_Fn)(PluginHandle handle, const char* group,
                                                  const char* name, const char* value);
typedef uint32_t (*PluginHostSetSettingNumber_Fn)(PluginHandle handle, const char* group,
                                                  const char* name, double value);
typedef uint32_t (*PluginHostGetSettingString_Fn)(PluginHandle handle, const char* group,
                                                  const char* name, char* buffer, uint32_t size);
typedef uint32_t (*PluginHostGetSettingNumber_Fn)(PluginHandle handle, const char* group,
                                                  const char* name, double* value);
/* Writes the text to the program's log as an error. Always 0. */
typedef uint32_t (*PluginHostLogError_Fn)(const char* text);

/* The exports, resolved by these names in this order. */
typedef uint32_t (*Plugin_GetPluginApiVersion_Fn)(void);
/* hostApiVersion is always PLUGIN_API_VERSION. */
typedef uint32_t (*Plugin_Initialize_Fn)(PluginHandle handle, uint32_t hostApiVersion,
                                         PluginGetHostFunction getHostFunction);
typedef uint32_t (*Plugin_Uninitialize_Fn)(void);
typedef const char* (*Plugin_GetPluginName_Fn)(void);
typedef const char* (*Plugin_GetLastErrorDescription_Fn)(void);
typedef uint32_t (*Plugin_DisplaySettingsDialog_Fn)(void);
/* The number of parameters (asked again before every index). */
typedef uint32_t (*Plugin_GetPidCount_Fn)(void);
typedef uint32_t (*Plugin_GetPidInfo_Fn)(uint32_t index, PluginPidInfo* info);
/* 0 supported, 2 not supported, anything else a failure. */
typedef uint32_t (*Plugin_IsPidSupported_Fn)(const char* uniqueId);
typedef uint32_t (*Plugin_OpenConnection_Fn)(void);
typedef uint32_t (*Plugin_CloseConnection_Fn)(void);
/* Called in every engine step: it must return quickly. */
typedef uint32_t (*Plugin_Worker_Fn)(void);
/* The plugin's own parameters that are logged, in the order of the log; count may be 0. */
typedef uint32_t (*Plugin_LoggingStart_Fn)(uint32_t count, const char* const* uniqueIds);
typedef uint32_t (*Plugin_LoggingStop_Fn)(void);
typedef uint32_t (*Plugin_LoggingPause_Fn)(void);
typedef uint32_t (*Plugin_LoggingResume_Fn)(void);
typedef uint32_t (*Plugin_LoggingGetPidValue_Fn)(const char* uniqueId, PluginPidValue* value);

#define PLUGIN_IS_PID_NOT_SUPPORTED 2u

#ifdef __cplusplus
}  // extern "C"
#define PLUGIN_STATIC_ASSERT static_assert
#else
#define PLUGIN_STATIC_ASSERT _Static_assert
#endif

PLUGIN_STATIC_ASSERT(sizeof(PluginHandle) == sizeof(void*), "the handle is pointer-sized");
PLUGIN_STATIC_ASSERT(sizeof(PluginPidInfo) == 520, "PluginPidInfo is 520 bytes");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidInfo, UniqueId) == 0, "PluginPidInfo layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidInfo, Name) == 64, "PluginPidInfo layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidInfo, Category) == 320, "PluginPidInfo layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidInfo, Manufacturer) == 384, "PluginPidInfo layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidInfo, EnglishUnits) == 448, "PluginPidInfo layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidInfo, MetricUnits) == 480, "PluginPidInfo layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidInfo, EnglishPrecision) == 512, "PluginPidInfo layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidInfo, MetricPrecision) == 516, "PluginPidInfo layout");
PLUGIN_STATIC_ASSERT(sizeof(PluginPidValue) == 280, "PluginPidValue is 280 bytes");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidValue, ValueType) == 0, "PluginPidValue layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidValue, TimeStamp) == 4, "PluginPidValue layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidValue, EnglishValue) == 8, "PluginPidValue layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidValue, MetricValue) == 16, "PluginPidValue layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidValue, EnglishText) == 24, "PluginPidValue layout");
PLUGIN_STATIC_ASSERT(offsetof(PluginPidValue, MetricText) == 152, "PluginPidValue layout");

#endif /* ORV_PLUGINS_PLUGIN_API_H */

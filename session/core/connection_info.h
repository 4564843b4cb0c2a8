// ConnectionInfo: the connection record that a configuration file carries in its element
// connection_info_data. The connection itself uses the selected vehicle's settings of the
// fleet database and the global settings; this record only carries its values from file to
// file, unchecked, so a configuration opened and saved again keeps them.
//
//   <connection_info_data>
//     <primary_ecu>0</primary_ecu>                       one-byte ECU address, 0 none chosen
//     <vehicle_module_info_v1/>                          the detected modules' XML, as text
//     <iso_kwp_keep_alive_interval>3000</...>            milliseconds
//     <obdii_response_timeout>200</...>                  milliseconds
//     <disable_mode_09_support>no</...>                  only "yes" reads as true
//     <elm_response_timeout>200</...>                    milliseconds
//   </connection_info_data>
//
// Every operation holds the record's own recursive lock while it touches the fields.
#ifndef ORV_SESSION_CORE_CONNECTION_INFO_H
#define ORV_SESSION_CORE_CONNECTION_INFO_H

#include <cstdint>

#include "base/base_string.h"
#include "base/recursive_lock.h"
#include "base/xml/xml_handles.h"

class ConnectionInfo {
public:
    static const uint32_t kDefaultPrimaryEcu = 0;
    static const int32_t kDefaultIsoKwpKeepAliveInterval = 3000;
    static const int32_t kDefaultObdiiResponseTimeout = 200;
    static const int32_t kDefaultElmResponseTimeout = 200;

    ConnectionInfo();
    ConnectionInfo(const ConnectionInfo&) = delete;
    ConnectionInfo& operator=(const ConnectionInfo&) = delete;
    virtual ~ConnectionInfo();

    // Every field to its default.
    void Reset();
    // Resets, then reads the connection_info_data element (null leaves the defaults), as one
    // step under the lock. A missing number child keeps its default (0 for the primary ECU), a
    // missing text child is empty.
    void ReadXml(XmlElementHandle element);
    // A new, unattached connection_info_data element with the six children in order; the
    // caller links it into the configuration element and owns it from then on. Null only when
    // the lock cannot be taken.
    XmlElementHandle WriteXml();

    // The primary ECU address; 0 means none.
    uint32_t GetPrimaryEcuAddress();

private:
    RecursiveLock* lock_;
    uint32_t primaryEcu_ = kDefaultPrimaryEcu;
    BaseString moduleInfo_;
    int32_t isoKwpKeepAliveInterval_ = kDefaultIsoKwpKeepAliveInterval;
    int32_t obdiiResponseTimeout_ = kDefaultObdiiResponseTimeout;
    bool disableMode09Support_ = false;
    int32_t elmResponseTimeout_ = kDefaultElmResponseTimeout;
};

#endif

// ObdiiInterface: the abstract adaptor through which the engine talks to a vehicle, and the link
// layer every driver shares: sending a request with the header of the active protocol, the
// receive queue the driver fills, waiting for the answer to a request (from any ECU or from the
// primary ECU), collecting every answer, the ISO 9141 / ISO 14230 keep-alive, the vehicle ping on
// a silent link and the default answers to the database's message filters. Only the OBD-II worker
// thread uses interfaces; nothing here locks.
//
// Times are milliseconds on the monotonic clock (base/clock.h), so that a step of the wall clock
// cannot fire or suppress a keep-alive or a ping.
#ifndef ORV_ADAPTORS_INTERFACE_BASE_H
#define ORV_ADAPTORS_INTERFACE_BASE_H

#include <cstdint>

#include "adaptors/link_host.h"
#include "base/base_string.h"
#include "engine/core/obdii_message.h"
#include "engine/core/obdii_protocol.h"
#include "engine/core/obdii_result_code.h"

class ObdiiDataPort;
class ObdiiDiagnosticSystem;

class ObdiiInterface {
public:
    // Interface type ids of GetInterfaceType.
    enum : uint32_t {
        kTypeBase = 0,
        kTypeElm = 1,
        kTypeT16 = 2,
        kTypeAutotap = 3,
        kTypeJ2534 = 4,
        kTypeOzen = 5,
        kTypeAvt = 6,
        kTypeNull = 100,
    };
    // A time-out argument of -1 stands for the OBD-II response time-out option.
    static const int32_t kDefaultTimeout = -1;
    static const uint32_t kPingQuietMs = 5000;

    ObdiiInterface(const BaseString& name, ObdiiDataPort* port);  // owns the port from now on
    explicit ObdiiInterface(const BaseString& name);
    virtual ~ObdiiInterface();  // deletes the port

    // Stepwise open, offered by the ELM32x driver only; the base answers false and 13.
    virtual bool SupportsOpenConnectionEx();
    virtual ObdiiResultCode OpenConnectionEx(ObdiiProtocolCode protocol);
    virtual ObdiiResultCode OpenConnectionExWorker();
    virtual ObdiiResultCode GetOpenConnectionExResult();

    virtual ObdiiResultCode OpenConnection(ObdiiProtocolCode protocol) = 0;
    virtual ObdiiResultCode CloseConnection() = 0;
    // 0 while there is no connection.
    virtual ObdiiProtocolCode GetCurrentProtocol() = 0;
    virtual ObdiiResultCode PingInterface() = 0;
    virtual ObdiiResultCode SendIsoKwpKeepAlive();
    virtual ObdiiResultCode PingVehicle();
    virtual ObdiiResultCode ReEstablishVehicleCommunications() = 0;
    virtual uint32_t GetInterfaceType();
    virtual ObdiiResultCode ApplyPassFilter(uint32_t first, uint32_t second);
    virtual ObdiiResultCode ApplyPassMixedModeFilter(uint32_t first, uint32_t second);
    virtual ObdiiResultCode ApplyFlowFilter(uint32_t first, uint32_t second);
    // Nonzero when the adaptor took the message (whose header bytes are final).
    virtual int RealSendObdiiMessage(const ObdiiMessage& message) = 0;
    // Nonzero when at least one message was delivered through OnMessageReceived.
    virtual int RealReceivePendingObdiiMessages(uint32_t timeout_ms) = 0;

    ObdiiDataPort* GetDataPort() const { return port_; }
    // True when the data port reports its device gone (unplugged, hung up, connection closed),
    // or when a driver that talks through a port has none: the link is lost whatever the time
    // since the last answer, and no wait on the port can bring anything.
    bool IsDataPortGone() const;
    // True for the drivers that talk to their adaptor through a data port (ELM32x, T16, AVT,
    // Ozen, Autotap); the others (J2534, null) reach their device without one.
    virtual bool UsesDataPort() const { return false; }
    // Deletes the previous port, then takes this one (which may be null).
    void SetDataPort(ObdiiDataPort* port);
    // The name the port was opened by ("COM3", "/dev/ttyUSB0", "tcp://host:port"); empty when
    // the driver searched for its port.
    void SetDataPortName(const BaseString& name) { port_name_ = name; }
    const BaseString& GetDataPortName() const { return port_name_; }
    // Closes the data port and opens the port of that name again, so that an adaptor plugged in
    // again or restarted (a new device, a new connection) is found. False, with no port, when
    // it cannot be opened or no name is known.
    bool ReopenDataPort();
    // The engine around the driver (not owned); null in a driver that stands alone.
    void SetContext(ObdiiLinkHost* context) { context_ = context; }
    ObdiiLinkHost* GetContext() const { return context_; }
    const BaseString& GetName() const { return name_; }
    void SetExpectedResponseCount(int32_t count) { expected_response_count_ = count; }
    int32_t GetExpectedResponseCount() const { return expected_response_count_; }
    // The messages ReceiveAllMessages collected; the scan modes clear it.
    ObdiiMessageList* GetReceivedMessageList() { return &received_list_; }
    void ClearReceiveQueue() { receive_queue_.Clear(); }
    uint32_t GetReceiveQueueCount() const { return receive_queue_.GetCount(); }
    int32_t GetKeepAliveFailCount() const { return keep_alive_fail_count_; }

    // Link layer. Time-outs in ms; -1 for the response time-out option.
    // Sends a copy of the message, with the header generated for the current protocol when
    // build_header is set; stamps the caller's message with the protocol. Drops every response
    // still queued. Nonzero when sent.
    int SendObdiiMessage(ObdiiMessage& message, bool build_header);
    // Takes the oldest queued message, asking the driver for more when the queue is empty.
    int ReceiveObdiiMessage(ObdiiMessage* out, int32_t timeout_ms);
    // 1 when an answer to the request (or a negative response) arrived within the time-out.
    int ReceiveResponse(const ObdiiMessage& request, ObdiiMessage* out, int32_t timeout_ms);
    // As ReceiveResponse, but only the primary ECU's answer ends the wait early; when the time-out
    // passes, the first answer from any ECU is returned. The time-out is checked after every
    // message, so steady traffic from other ECUs cannot hold the wait open.
    int ReceiveResponseFromPrimaryEcu(const ObdiiMessage& request, ObdiiMessage* out,
                                      int32_t timeout_ms);
    // Appends every message that comes, each waited for with the full time-out (or until the
    // adaptor marked the end of the answers), to the received list; 1 when at least one came.
    int ReceiveAllMessages(int32_t timeout_ms);
    // The argument, or for -1 the OBD-II response time-out option.
    uint32_t GetResponseTimeout(int32_t timeout_ms);
    // Called by the drivers for every message they decode.
    void OnMessageReceived(const ObdiiMessage& message);
    // True once the adaptor has marked the end of every answer to the last request (a driver
    // whose adaptor has such a mark says so through SetAnswerComplete); the waits for further
    // answers then end as soon as the queue is empty. Cleared by every send.
    bool IsAnswerComplete() const { return answer_complete_; }

    // The ping of the active diagnostic system that PingVehicle runs. The diagnostic-system unit
    // installs its ECU ping here; while none is installed, a ping with a diagnostic system present
    // answers 13 "Not implemented.".
    typedef ObdiiResultCode (*DiagnosticSystemPing)(ObdiiDiagnosticSystem* system);
    static void SetDiagnosticSystemPing(DiagnosticSystemPing ping);

protected:
    // Monotonic milliseconds, read through the clock seam of base/clock.h.
    static int64_t NowMs();
    void SetAnswerComplete(bool complete) { answer_complete_ = complete; }
    // Tells the connection-state callback (kind 1) whether the adaptor answers: 0 or 1.
    void NotifyConnectionState(uint32_t state);

private:
    ObdiiInterface(const ObdiiInterface&) = delete;
    ObdiiInterface& operator=(const ObdiiInterface&) = delete;

    // ReceiveObdiiMessage with a resolved time-out.
    int TakeMessage(ObdiiMessage* out, uint32_t timeout_ms);
    // The same step handing the queued message itself over (the caller owns it); null when
    // TakeMessage would answer 0.
    ObdiiMessage* TakeQueuedMessage(uint32_t timeout_ms);
    // Nothing queued and nothing more to come for the last request: the adaptor marked the end
    // of the answers, or its port is gone.
    bool NothingMoreToCome() const {
        return receive_queue_.GetCount() == 0 && (answer_complete_ || IsDataPortGone());
    }
    void LogMessage(const char* title, const ObdiiMessage& message);

    ObdiiLinkHost* context_;
    ObdiiDataPort* port_;
    BaseString port_name_;
    BaseString name_;
    int64_t last_keep_alive_time_;
    int64_t last_send_time_;
    int64_t last_receive_time_;
    int32_t keep_alive_fail_count_;
    int32_t expected_response_count_;
    bool answer_complete_ = false;
    ObdiiMessageList receive_queue_;
    ObdiiMessageList received_list_;
};

// Builds a driver by type name ("ELM", "T16", "Autotap", "J2534", "Ozen", "AVT838", "AVT841";
// case ignored) on the data port made from the port name ("T21-USB-HID" for type T16 with port
// "USB"); J2534 uses no port. 0 with the driver in *out (its context set); 100 when the port
// cannot be made; 112 for a type no driver has.
ObdiiResultCode CreateObdiiInterface(const BaseString& type, const BaseString& name,
                                     const BaseString& port_name, ObdiiLinkHost* context,
                                     ObdiiInterface** out);
// Builds a driver without a port, for the port name "AUTO": it searches the ports itself when
// it opens. Null for a type no driver has.
ObdiiInterface* CreateObdiiInterfaceAutoPort(const BaseString& type, const BaseString& name,
                                             ObdiiLinkHost* context);

#endif  // ORV_ADAPTORS_INTERFACE_BASE_H

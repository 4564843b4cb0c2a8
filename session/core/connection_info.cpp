/*
 * Keeps a set of connection values under a recursive lock and moves them to and from XML. Reset,
 * ReadXml and WriteXml take the lock, leave its release to ScopedUnlock and give up when locking
 * fails. ReadXml calls Reset while holding the lock, which is why the lock has to be recursive.
 * Reader and writer share the element names below, so renaming one also stops older files' values
 * from being found.
 */
#include "session/core/connection_info.h"

#include "base/xml/xml_helper_api.h"

namespace {

const char kConnectionInfoElement[] = "connection_info_data";
const char kPrimaryEcu[] = "primary_ecu";
const char kModuleInfo[] = "vehicle_module_info_v1";
const char kIsoKwpKeepAliveInterval[] = "iso_kwp_keep_alive_interval";
const char kObdiiResponseTimeout[] = "obdii_response_timeout";
const char kDisableMode09Support[] = "disable_mode_09_support";
const char kElmResponseTimeout[] = "elm_response_timeout";

}  // namespace

// The lock must exist before Reset runs, since Reset takes it.
ConnectionInfo::ConnectionInfo() : lock_(CreateRecursiveLock(1)) { Reset(); }

ConnectionInfo::~ConnectionInfo() {
    Reset();
    // Comes last because Reset above still needs the lock.
    FreeLockMember(&lock_);
}

void ConnectionInfo::Reset() {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    primaryEcu_ = kDefaultPrimaryEcu;
    moduleInfo_.Clear();
    isoKwpKeepAliveInterval_ = kDefaultIsoKwpKeepAliveInterval;
    obdiiResponseTimeout_ = kDefaultObdiiResponseTimeout;
    disableMode09Support_ = false;
    elmResponseTimeout_ = kDefaultElmResponseTimeout;
}

void ConnectionInfo::ReadXml(XmlElementHandle element) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    // Clears the values of an earlier element first, so a child absent from this one falls back to
    // its default instead of keeping a stale value.
    Reset();
    if (element == nullptr) return;
    primaryEcu_ = XmlGetChildUInt32(element, kPrimaryEcu);
    moduleInfo_ = XmlGetChildText(element, kModuleInfo);
    XmlReadChildInt(element, kIsoKwpKeepAliveInterval, &isoKwpKeepAliveInterval_);
    XmlReadChildInt(element, kObdiiResponseTimeout, &obdiiResponseTimeout_);
    disableMode09Support_ = XmlGetChildBool(element, kDisableMode09Support) != 0;
    XmlReadChildInt(element, kElmResponseTimeout, &elmResponseTimeout_);
}

XmlElementHandle ConnectionInfo::WriteXml() {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return nullptr;
    XmlElementHandle element = XmlCreateElement(kConnectionInfoElement);
    XmlSetChildUInt32(element, kPrimaryEcu, primaryEcu_);
    XmlSetChildText(element, kModuleInfo, moduleInfo_.Text());
    XmlSetChildUInt32(element, kIsoKwpKeepAliveInterval,
                      static_cast<uint32_t>(isoKwpKeepAliveInterval_));
    XmlSetChildUInt32(element, kObdiiResponseTimeout, static_cast<uint32_t>(obdiiResponseTimeout_));
    XmlSetChildBool(element, kDisableMode09Support, disableMode09Support_ ? 1 : 0);
    XmlSetChildUInt32(element, kElmResponseTimeout, static_cast<uint32_t>(elmResponseTimeout_));
    return element;
}

uint32_t ConnectionInfo::GetPrimaryEcuAddress() {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    return primaryEcu_;
}

// A simulated adaptor: a thread on the far end of a Link that reads what the driver sends and
// answers it, with faults that real adaptors and links show (garbage bytes, silence, answers in
// separate pieces, a link that goes away). Replies can be paced at the line rate the driver set,
// as an adaptor's UART would send them, since a pseudo-terminal itself is not slowed by the baud
// rate.
#ifndef ORV_TESTS_SIM_SIM_ADAPTOR_H
#define ORV_TESTS_SIM_SIM_ADAPTOR_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/base/wait_until.h"
#include "tests/sim/sim_link.h"

namespace sim {

class Adaptor {
public:
    explicit Adaptor(Link* link);  // the link is not owned and must outlive the adaptor
    virtual ~Adaptor();            // a derived class calls Stop() in its own destructor
    Adaptor(const Adaptor&) = delete;
    Adaptor& operator=(const Adaptor&) = delete;

    void Start();
    void Stop();

    // Faults; each holds from the next reply on.
    void InjectGarbage(const std::string& bytes);    // written once, just before the next reply
    void SetSilent(bool silent);                     // requests are read, never answered
    void SetSplitWrites(size_t chunk, int gap_ms);   // replies in pieces of chunk bytes (0: whole)
    void SetPaced(bool paced);                       // replies at (baud / 10) characters a second
    void LoseLink();                                 // the link is dropped at once
    void SendUnsolicited(const std::string& bytes);  // written by the thread, outside any reply

    std::string Received() const;  // every byte the driver has sent so far
    void ClearReceived();
    // Waits until what was received contains `text`; false after wait_ms (by default the
    // tests' one generous deadline).
    bool WaitReceived(const std::string& text,
                      int wait_ms = static_cast<int>(testwait::kDeadline.count())) const;
    // Bytes the driver sent that the simulator has read and finished with (answered, or chosen
    // not to), counted from the start and never cleared; and a wait until there are `count`.
    size_t HandledBytes() const;
    // HandledBytes once the simulator has finished with everything it has read.
    size_t SettledHandledBytes() const;
    bool WaitHandled(size_t count,
                     int wait_ms = static_cast<int>(testwait::kDeadline.count())) const;
    bool LinkLost() const { return lost_.load(); }
    // Line settings the driver set, where the link has them.
    bool GetLineSettings(LineSettings* out) const { return link_->GetLineSettings(out); }

protected:
    // Called on the simulator's thread with each piece the driver sent.
    virtual void OnBytes(const uint8_t* data, size_t size) = 0;
    // Writes a reply through the faults in force; simulator thread only.
    void Reply(const std::string& bytes);
    Link* link() { return link_; }

private:
    void Run();
    void WriteOut(const std::string& bytes, size_t chunk, int gap_ms, bool paced);

    Link* link_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> lose_{false};
    std::atomic<bool> lost_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::string received_;
    size_t received_total_ = 0;
    size_t handled_ = 0;
    std::string garbage_;
    std::string unsolicited_;
    bool silent_ = false;
    size_t chunk_ = 0;
    int gap_ms_ = 0;
    bool paced_ = false;
};

// An adaptor that works in lines: bytes are collected until the terminator, and each line's
// answer is written back. The terminator is not part of the line.
class LineAdaptor : public Adaptor {
public:
    LineAdaptor(Link* link, char terminator);

protected:
    virtual std::string OnLine(const std::string& line) = 0;
    void OnBytes(const uint8_t* data, size_t size) override;

private:
    char terminator_;
    std::string pending_;
};

// A line adaptor that answers from a table: exact line to reply, a default reply for the rest.
class ScriptedAdaptor : public LineAdaptor {
public:
    explicit ScriptedAdaptor(Link* link, char terminator = '\r');
    ~ScriptedAdaptor() override;
    void Answer(const std::string& line, const std::string& reply);
    void SetDefault(const std::string& reply);
    std::vector<std::string> Lines() const;  // every line received, in order

protected:
    std::string OnLine(const std::string& line) override;

private:
    mutable std::mutex table_mutex_;
    std::map<std::string, std::string> answers_;
    std::string default_;
    std::vector<std::string> lines_;
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_ADAPTOR_H

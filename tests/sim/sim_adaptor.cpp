/*
 * Runs the far end of a link on a thread of its own: Run reads what the driver sent, records it
 * and hands it to OnBytes, and answers leave through Reply and WriteOut. Other threads set faults
 * and read the counters under mutex_, which is released before OnBytes is called or anything is
 * written. Waiting callers sleep on changed_, which is signalled once when bytes arrive and again
 * when they are dealt with. LineAdaptor cuts the bytes into lines, and ScriptedAdaptor looks each
 * line up in a table.
 */
#include "tests/sim/sim_adaptor.h"

#include <algorithm>
#include <chrono>

namespace sim {
namespace {

// The longest a read waits on a quiet line, and so roughly how long Stop, LoseLink or unsolicited
// bytes wait to be noticed.
const int kReadWaitMs = 5;

}  // namespace

Adaptor::Adaptor(Link* link) : link_(link) {}

// Too late for a derived class, whose OnBytes is already gone while the thread may still call it;
// for those this is a harmless second Stop.
Adaptor::~Adaptor() { Stop(); }

void Adaptor::Start() {
    // A second Start while running does nothing; assigning a new thread over a joinable one would
    // end the program.
    if (running_.exchange(true)) return;
    thread_ = std::thread(&Adaptor::Run, this);
}

void Adaptor::Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

void Adaptor::InjectGarbage(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    garbage_ += bytes;
}

void Adaptor::SetSilent(bool silent) {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = silent;
}

void Adaptor::SetSplitWrites(size_t chunk, int gap_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    chunk_ = chunk;
    gap_ms_ = gap_ms;
}

void Adaptor::SetPaced(bool paced) {
    std::lock_guard<std::mutex> lock(mutex_);
    paced_ = paced;
}

// Only leaves a flag. Run does the dropping, so the link is not dropped in the middle of a read or
// write by its own thread.
void Adaptor::LoseLink() { lose_ = true; }

void Adaptor::SendUnsolicited(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    unsolicited_ += bytes;
}

std::string Adaptor::Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

size_t Adaptor::HandledBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handled_;
}

size_t Adaptor::SettledHandledBytes() const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Compares with received_total_, not with the size of received_, which ClearReceived resets.
    // If the deadline passes first, the count reached so far is returned.
    changed_.wait_for(lock, testwait::kDeadline, [&] { return handled_ == received_total_; });
    return handled_;
}

bool Adaptor::WaitHandled(size_t count, int wait_ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(wait_ms),
                             [&] { return handled_ >= count; });
}

void Adaptor::ClearReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The byte counters are left alone, so counts taken before the clearing still work with
    // WaitHandled.
    received_.clear();
}

bool Adaptor::WaitReceived(const std::string& text, int wait_ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Can succeed before the text has been answered, because bytes are recorded ahead of OnBytes;
    // use WaitHandled to wait for the answer as well.
    return changed_.wait_for(lock, std::chrono::milliseconds(wait_ms),
                             [&] { return received_.find(text) != std::string::npos; });
}

void Adaptor::Reply(const std::string& bytes) {
    std::string garbage;
    size_t chunk;
    int gap_ms;
    bool paced;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Returns before the swap, so garbage queued during silence is kept for the first reply
        // that is really sent.
        if (silent_) return;
        garbage.swap(garbage_);
        chunk = chunk_;
        gap_ms = gap_ms_;
        paced = paced_;
    }
    // Written without the lock, since a paced or split reply can take long and would hold up every
    // setter and reader.
    WriteOut(garbage + bytes, chunk, gap_ms, paced);
}

void Adaptor::WriteOut(const std::string& bytes, size_t chunk, int gap_ms, bool paced) {
    if (bytes.empty() || lost_) return;
    LineSettings line;
    long long cps = 0;  // characters per second of 8N1 at the driver's rate
    // A character of 8N1 takes ten bits: 38400 baud is 3840 characters a second, or 260416 ns
    // each. Without line settings, or below 10 baud, cps stays 0 and the writing is not paced.
    if (paced && link_->GetLineSettings(&line) && line.baud >= 10) cps = line.baud / 10;
    // Zero means the whole reply in one piece; left at zero, the loop below would never advance.
    if (chunk == 0) chunk = bytes.size();
    using Clock = std::chrono::steady_clock;
    const auto per_char = std::chrono::nanoseconds(cps > 0 ? 1000000000LL / cps : 0);
    Clock::time_point next = Clock::now();
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t pos = 0; pos < bytes.size(); pos += chunk) {
        size_t n = std::min(chunk, bytes.size() - pos);
        // Paced: one character at a time on a fixed schedule (absolute times, so that the sleeps'
        // overshoot does not add up).
        size_t step = cps > 0 ? 1 : n;
        for (size_t i = 0; i < n; i += step) {
            if (cps > 0) {
                std::this_thread::sleep_until(next);
                next += per_char;
            }
            if (!link_->Write(data + pos + i, step)) {
                lost_ = true;
                return;
            }
        }
        // No pause after the last piece: 10 bytes in chunks of 4 go out as 4, 4 and 2 with two
        // gaps.
        if (gap_ms > 0 && pos + n < bytes.size()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));  // a slow adaptor
            // The schedule restarts after the gap; otherwise the characters that fell due during
            // it would go out in a burst.
            next = Clock::now();
        }
    }
}

void Adaptor::Run() {
    uint8_t buffer[512];
    while (running_) {
        if (lose_.exchange(false)) {
            link_->Drop();
            lost_ = true;
        }
        if (lost_) {
            // A pulled adaptor: nothing to read any more; idle at the read's pace until stopped.
            std::this_thread::sleep_for(std::chrono::milliseconds(kReadWaitMs));
            continue;
        }
        std::string unsolicited;
        size_t chunk;
        int gap_ms;
        bool paced;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unsolicited.swap(unsolicited_);
            chunk = chunk_;
            gap_ms = gap_ms_;
            paced = paced_;
        }
        // Sent even when the adaptor is silent, since silence is checked in Reply alone.
        WriteOut(unsolicited, chunk, gap_ms, paced);
        int n = link_->Read(buffer, sizeof buffer, kReadWaitMs);
        if (n < 0) {
            lost_ = true;
            continue;
        }
        if (n == 0) continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
            received_total_ += static_cast<size_t>(n);
        }
        changed_.notify_all();
        // Must be called without mutex_, which Reply locks again and which is not recursive.
        OnBytes(buffer, static_cast<size_t>(n));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted only after OnBytes has returned, so by then any reply to these bytes has
            // been written or given up.
            handled_ += static_cast<size_t>(n);
        }
        changed_.notify_all();
    }
}

// ---- LineAdaptor ----

LineAdaptor::LineAdaptor(Link* link, char terminator) : Adaptor(link), terminator_(terminator) {}

void LineAdaptor::OnBytes(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c != terminator_) {
            // A line may arrive in several pieces, so its beginning waits in pending_ for the next
            // call.
            pending_ += c;
            continue;
        }
        std::string line;
        line.swap(pending_);
        std::string reply = OnLine(line);
        // An empty answer means no reply at all, and queued garbage then stays queued.
        if (!reply.empty()) Reply(reply);
    }
}

// ---- ScriptedAdaptor ----

ScriptedAdaptor::ScriptedAdaptor(Link* link, char terminator) : LineAdaptor(link, terminator) {}

// Stops the thread while OnLine and the table it reads still exist.
ScriptedAdaptor::~ScriptedAdaptor() { Stop(); }

void ScriptedAdaptor::Answer(const std::string& line, const std::string& reply) {
    std::lock_guard<std::mutex> lock(table_mutex_);
    answers_[line] = reply;
}

void ScriptedAdaptor::SetDefault(const std::string& reply) {
    std::lock_guard<std::mutex> lock(table_mutex_);
    default_ = reply;
}

std::vector<std::string> ScriptedAdaptor::Lines() const {
    std::lock_guard<std::mutex> lock(table_mutex_);
    return lines_;
}

std::string ScriptedAdaptor::OnLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(table_mutex_);
    // Recorded whether or not the table has an answer for it.
    lines_.push_back(line);
    auto it = answers_.find(line);
    return it != answers_.end() ? it->second : default_;
}

}  // namespace sim

/*
 * Builds WAVE images byte by byte and implements the fakes that stand in for the sound output and
 * the log. The sound output turns calls into short texts under a mutex, and a test reads them
 * whole with Calls or piece by piece with Take. The fake log answers lookups from a map that
 * SetNumber and SetText fill, and adds bookmarks to its own list of texts.
 */
#include "tests/tools/core/alert_sound_fixture.h"

#include <algorithm>

namespace alerttest {

namespace {

// WAVE numbers are stored low byte first: 116 becomes the bytes 116, 0, 0, 0.
void WavePutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void WavePutLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<uint8_t> MakeWave(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames,
                              uint8_t first) {
    // A frame holds one sample for each channel: 16-bit mono takes 2 bytes, so 1000 frames make
    // 2000 data bytes. Bits are expected in multiples of 8, since the division drops a remainder.
    const uint32_t frameBytes = channels * (bits / 8u);
    const uint32_t dataBytes = frames * frameBytes;
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows this field: 4 bytes for "WAVE", 8 + 16 for the format chunk and
    // 8 for the data chunk's header, 36 in total, plus the samples. The whole image is therefore
    // 44 bytes longer than its data.
    WavePutLe32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    WavePutLe32(out, 16);
    WavePutLe16(out, 1);
    WavePutLe16(out, channels);
    WavePutLe32(out, rate);
    WavePutLe32(out, rate * frameBytes);
    WavePutLe16(out, static_cast<uint16_t>(frameBytes));
    WavePutLe16(out, bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    WavePutLe32(out, dataBytes);
    // The cast wraps after 255, so longer data repeats in steps of 256.
    for (uint32_t i = 0; i < dataBytes; ++i) out.push_back(static_cast<uint8_t>(first + i));
    return out;
}

void RecordingSoundOutput::Play(std::shared_ptr<const SoundClip> clip, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Clips are told apart by address, not by content.
    auto known = std::find(clips_.begin(), clips_.end(), clip.get());
    if (known == clips_.end()) {
        clips_.push_back(clip.get());
        // Keeping a share of the clip stops its address from being reused by a later clip, which
        // would then get the same number.
        kept_.push_back(clip);
        known = clips_.end() - 1;
    }
    calls_.push_back("play " + std::to_string(known - clips_.begin() + 1) +
                     (loop ? " loop" : " once"));
}

void RecordingSoundOutput::Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("stop");
}

std::vector<std::string> RecordingSoundOutput::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingSoundOutput::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> recent(calls_.begin() + static_cast<long>(taken_), calls_.end());
    // The calls stay in the list and just the mark moves, so Calls still returns the full history
    // after a Take.
    taken_ = calls_.size();
    return recent;
}

bool FakeAlertLog::GetCurrentFramePidValue(const BaseString& uniqueId, ObdiiPidValue& value) {
    // On both false returns the caller's value is left as it was.
    if (!haveFrame) return false;
    const auto found = values.find(uniqueId.c_str());
    if (found == values.end()) return false;
    value = found->second;
    return true;
}

void FakeAlertLog::AddBookmark(uint32_t index, const wxString& note) {
    calls.push_back("bookmark " + std::to_string(index) + " " + note.utf8_string());
}

void FakeAlertLog::SetNumber(const std::string& uniqueId, double metric, double english) {
    // Creates the entry or reuses the one already there. Just the number fields are written here
    // and just the text fields in SetText; the type tells which pair counts.
    ObdiiPidValue& value = values[uniqueId];
    value.UniqueId = uniqueId.c_str();
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.MetricValue = metric;
    value.EnglishValue = english;
}

void FakeAlertLog::SetText(const std::string& uniqueId, const std::string& metric,
                           const std::string& english) {
    ObdiiPidValue& value = values[uniqueId];
    value.UniqueId = uniqueId.c_str();
    value.PidValueType = ObdiiPidValue::kTypeText;
    value.MetricValueString = metric.c_str();
    value.EnglishValueString = english.c_str();
}

}  // namespace alerttest

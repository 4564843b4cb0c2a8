// Test helpers of the vector dashboard documents: a scratch folder, file bytes, a prompt
// stand-in that records what a load asks, printed texts of properties and documents, and a
// dashboard that holds every shape kind with changed fields.
#ifndef ORV_TESTS_VECTOR_CORE_VECTOR_DOCUMENT_FIXTURE_H
#define ORV_TESTS_VECTOR_CORE_VECTOR_DOCUMENT_FIXTURE_H

#include <string>
#include <vector>

#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"

namespace vectortest {

// A fresh folder under the test build folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// The bytes packed into a block stream with encoding 6, as the dashboard files are.
void WriteBlockStream(const std::string& path, const std::string& bytes);

// Installed for its lifetime: answers the password entries from a queue (an empty queue is a
// Cancel) and records every call.
class RecordingPrompts : public ZandelDocumentPrompts {
public:
    RecordingPrompts();
    ~RecordingPrompts() override;
    RecordingPrompts(const RecordingPrompts&) = delete;
    RecordingPrompts& operator=(const RecordingPrompts&) = delete;

    BaseString AskPassword(ZandelPasswordKind kind) override;
    void ShowInvalidPassword() override { ++invalidShown; }
    void BeginBusy() override {
        ++busyDepth;
        ++busyCount;
    }
    void EndBusy() override { --busyDepth; }

    std::vector<std::string> answers;
    std::vector<ZandelPasswordKind> asked;
    int invalidShown = 0;
    int busyDepth = 0;
    int busyCount = 0;
    bool askedWhileBusy = true;
};

// The object's properties element as printed XML.
std::string PropertiesText(ZandelObject* object);
// The document the serializer writes for the object, as plain XML text.
std::string DocumentText(ZandelObject* object);
// A dashboard file unpacked to its XML text (empty when it does not load as XML).
std::string UnpackedText(const std::string& path);

// A root whose foreground layer holds one object of every shape kind and a container, each
// with fields changed from its defaults, and whose own fields are changed too.
ZandelDashboard* DashboardWithEveryKind();

}  // namespace vectortest

#endif

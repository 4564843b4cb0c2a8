// Per-thread conversion buffers: each thread converts into buffers of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/xml/thread_buffer_table.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_text.h"

namespace {

TEST(XmlTextThreads, TwoThreadsReadNamesIntoTheirOwnBuffers) {
    XmlDocumentHandle document = XmlNewDocument();
    XmlElementHandle root = XmlCreateRootElement(document, "root");
    XmlElementHandle alpha = XmlAddChildElement(root, "alpha");
    XmlElementHandle omega = XmlAddChildElement(root, "omega");

    std::atomic<int> ready{0};
    std::atomic<bool> wrong{false};
    auto reader = [&](XmlElementHandle element, const char* expected) {
        const char* first = XmlGetElementName(element);
        // Both threads have fetched a buffer before either enters its loop, so the loops overlap
        // and a shared buffer would show the other thread's name or address.
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        for (int i = 0; i < 2000; ++i) {
            const char* name = XmlGetElementName(element);
            // The same thread always gets the same buffer, holding its own text.
            if (name != first || std::string(name) != expected) wrong = true;
        }
    };
    std::thread a(reader, alpha, "alpha");
    std::thread b(reader, omega, "omega");
    a.join();
    b.join();
    EXPECT_FALSE(wrong.load());
    XmlDeleteDocument(document);
}

TEST(XmlTextThreads, ConversionsKeepUntilTheThreadsNextCall) {
    const char* first = XmlToUtf8("first");
    std::string seenByOther;
    // The result is copied into a string inside the thread, because the buffer belongs to that
    // thread and may not outlast it.
    std::thread other([&] { seenByOther = XmlToUtf8("other"); });
    other.join();
    EXPECT_STREQ("first", first);  // the other thread did not touch this thread's buffer
    EXPECT_EQ("other", seenByOther);
    // This call overwrites the text behind first, so the check for "first" has to come before it.
    const char* second = XmlToUtf8("second");
    EXPECT_EQ(first, second);
    EXPECT_EQ(nullptr, XmlToUtf8(nullptr));
    EXPECT_EQ(nullptr, XmlFromUtf8(nullptr));
    EXPECT_STREQ("\xC3\xA9", XmlFromUtf8("\xC3\xA9"));
}

// A table that counts what it creates and deletes.
class CountingTable : public ThreadBufferTable {
public:
    // Clear has to run here: once the base destructor is reached, the DeleteObject override can no
    // longer be called. The counters are members and still alive at this point.
    ~CountingTable() override { Clear(); }
    // Atomic because several threads create their objects at the same time.
    std::atomic<int> created{0};
    std::atomic<int> deleted{0};

protected:
    void* CreateObject() override {
        ++created;
        return new int(0);
    }
    void DeleteObject(void* object) override {
        ++deleted;
        // Must match the new int in CreateObject; deleting through void* would be undefined.
        delete static_cast<int*>(object);
    }
};

TEST(ThreadBufferTableThreads, OneObjectPerThread) {
    CountingTable table;
    void* mine = table.GetForCurrentThread();
    EXPECT_EQ(mine, table.GetForCurrentThread());
    // Sized before the threads start, so each one writes its own slot without a lock and the
    // vector never moves. The slots are read after the joins.
    std::vector<void*> theirs(4);
    std::vector<std::thread> threads;
    std::atomic<int> started{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&table, &theirs, &started, t] {
            // All four live at once, so no two share a thread id.
            started.fetch_add(1);
            while (started.load() < 4) std::this_thread::yield();
            void* object = table.GetForCurrentThread();
            for (int i = 0; i < 100; ++i) {
                // A single differing pointer leaves object null for good, which the null check
                // after the joins reports.
                if (table.GetForCurrentThread() != object) object = nullptr;
            }
            theirs[t] = object;
        });
    }
    for (auto& thread : threads) thread.join();
    for (void* object : theirs) {
        EXPECT_NE(nullptr, object);
        EXPECT_NE(mine, object);
    }
    // Four workers and the main thread. Asking again in the loops created nothing more.
    EXPECT_EQ(5, table.created.load());
    // Clear also deletes the objects of threads that have already ended. From here mine and theirs
    // dangle and must not be dereferenced.
    table.Clear();
    EXPECT_EQ(5, table.deleted.load());
    EXPECT_NE(nullptr, table.GetForCurrentThread());  // made again after Clear
    EXPECT_EQ(6, table.created.load());
}

}  // namespace

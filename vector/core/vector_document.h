// Vector dashboard documents: the object factory, the serializer that reads and writes the
// XML envelope and the recursive object tree, and the prompts a load may need.
//
// A file is the XML text in a block-stream container (zlib); reading also takes plain XML.
// The tree: "kst_zandel_tree" > "kst_zandelboard" (attributes major_version "1",
// minor_version "0", open_password, edit_password) > "zandelboard_object" > "zandel_object",
// and every "zandel_object" holds "zandel_object_type", "zandel_object_properties" and
// "zandel_object_children" (one "zandel_object" per child, possibly none).
#ifndef ORV_VECTOR_CORE_VECTOR_DOCUMENT_H
#define ORV_VECTOR_CORE_VECTOR_DOCUMENT_H

#include <cstdint>
#include <functional>

#include "base/base_string.h"
#include "base/xml/xml_handles.h"

class ByteStream;
class XmlSettingsNode;
class ZandelObject;

// A new object of the kind with its defaults (the caller owns it), or null for a type id
// that no built kind has.
ZandelObject* ZandelCreateObject(uint32_t typeId);

// Load and save results.
enum : int {
    kZandelDocOk = 0,
    kZandelDocUnreadable = 1,    // not opened or not XML (load); not written (save)
    kZandelDocNotDashboard = 2,  // wrong names, missing header, versions or object parts,
                                 // or nested deeper than kZandelMaxObjectDepth objects
    kZandelDocWrongVersion = 3,  // major_version other than "1"
    kZandelDocWrongType = 4,     // the outermost object is not of the target's kind
    kZandelDocOpenPassword = 5,  // the open password was not given correctly
    kZandelDocEditPassword = 6,  // the edit password was not given correctly
    kZandelDocUnknownType = 7,   // a child of a type the factory does not know
    kZandelDocNoObject = 8,      // save without an object
};

// The deepest chain of objects a document may hold, the root counting as the first: the
// load, the copies and the drawing all walk the tree by recursion.
constexpr int kZandelMaxObjectDepth = 256;

enum class ZandelPasswordKind { kOpen, kEdit };

// What a load asks of the user. The program installs windows for it at start-up; without
// any, every password entry is empty.
class ZandelDocumentPrompts {
public:
    virtual ~ZandelDocumentPrompts() = default;
    // The password typed for opening or editing; empty when cancelled.
    virtual BaseString AskPassword(ZandelPasswordKind kind) = 0;
    // Tells that the password given was wrong.
    virtual void ShowInvalidPassword() = 0;
    // Around a whole load or save.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};

// The prompts every load uses; null removes them. They must outlive their installation.
void InstallZandelDocumentPrompts(ZandelDocumentPrompts* prompts);
ZandelDocumentPrompts* GetZandelDocumentPrompts();

class ZandelDocumentSerializer {
public:
    // Reads the file (block stream or plain XML) into the target, normally a new root,
    // checking the passwords asked for. A failed load leaves the target partly filled: the
    // caller destroys it.
    int LoadFile(const char* path, ZandelObject* target, bool checkOpen, bool checkEdit);
    // Writes the object's document to the file through a temporary file renamed over it, so
    // that a failed save (1) keeps the old file.
    int SaveFile(const char* path, ZandelObject* object);
    // The same document into the stream (block stream, zlib); the stream stays the caller's.
    int SaveToStream(ByteStream* stream, ZandelObject* object);
    // The header found under the parent element and the object tree below it.
    int ParseDocument(XmlSettingsNode* node, XmlElementHandle parent, ZandelObject* target,
                      bool checkOpen, bool checkEdit);
    // Appends "kst_zandelboard" with everything below it to the parent; passwords of a root
    // still in the clear are hashed first.
    int WriteHeader(XmlElementHandle parent, ZandelObject* object);
    // Replaces the target's children and properties by those of the "zandel_object" element.
    int LoadObject(XmlSettingsNode* node, XmlElementHandle element, ZandelObject* target);
    // Appends the object's "zandel_object" element to the parent.
    void SaveObject(XmlElementHandle parent, ZandelObject* object);

private:
    int LoadObjectAt(XmlSettingsNode* node, XmlElementHandle element, ZandelObject* target,
                     int depth);
    // Builds the object's document under "kst_zandel_tree" and hands it to write (false: 1).
    int SaveWith(ZandelObject* object, const std::function<bool(XmlDocumentHandle)>& write);
    int CheckPassword(XmlSettingsNode* node, XmlElementHandle header, const char* attribute,
                      ZandelPasswordKind kind, int failure);
};

#endif

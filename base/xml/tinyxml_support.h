// TinyXML operations shared by TinyXmlSettingsNode and the free XML functions.
//
// All texts are UTF-8. TinyXML keeps an element's attributes in a list it does not let callers
// link into; AttachAttribute and DetachAttribute reach that list so that attribute objects made
// apart from an element can be linked and unlinked as the XML interfaces promise. TinyXML
// refuses (by assertion) a second attribute of the same name, so such a link is refused here.
#ifndef ORV_BASE_XML_TINYXML_SUPPORT_H
#define ORV_BASE_XML_TINYXML_SUPPORT_H

#include <cstdint>

#include <tinyxml.h>

#include "base/xml/xml_handles.h"

inline TiXmlDocument* TinyDocument(XmlDocumentHandle h) {
    return reinterpret_cast<TiXmlDocument*>(h);
}
inline TiXmlElement* TinyElement(XmlElementHandle h) { return reinterpret_cast<TiXmlElement*>(h); }
inline TiXmlAttribute* TinyAttribute(XmlAttributeHandle h) {
    return reinterpret_cast<TiXmlAttribute*>(h);
}
inline XmlDocumentHandle DocumentHandle(TiXmlDocument* d) {
    return reinterpret_cast<XmlDocumentHandle>(d);
}
inline XmlElementHandle ElementHandle(TiXmlElement* e) {
    return reinterpret_cast<XmlElementHandle>(e);
}
inline XmlAttributeHandle AttributeHandle(TiXmlAttribute* a) {
    return reinterpret_cast<XmlAttributeHandle>(a);
}

// A document holding only the declaration version "1.0", encoding "UTF-8", standalone "no".
TiXmlDocument* NewTinyDocument();

// Appends a new top-level element; returns the document's first element.
TiXmlElement* TinyCreateRootElement(TiXmlDocument* document, const char* name);

// Removes an attached element from its parent and deletes it with its subtree; deletes an
// unattached one. False for null.
bool TinyDeleteElement(TiXmlElement* element);

// Appends an unattached element as the parent's last child; null when either is null or the
// element already has a parent.
TiXmlElement* TinyLinkChild(TiXmlElement* parent, TiXmlElement* element);

// The first child node when it is an element.
TiXmlElement* TinyFirstChildElement(TiXmlElement* element);
// The first element child with that name.
TiXmlElement* TinyFindChild(TiXmlElement* parent, const char* name);
// The element child number index, counted over element children only.
TiXmlElement* TinyChildAt(TiXmlElement* parent, uint32_t index);
uint32_t TinyCountChildElements(TiXmlElement* parent);

// The text of the element's first child when that child is text; null otherwise.
const char* TinyElementText(const TiXmlElement* element);
// Sets the first text child's value, or appends a new text child; returns the stored text.
const char* TinySetElementText(TiXmlElement* element, const char* text);

// Attributes.
TiXmlAttribute* TinyFindAttribute(TiXmlElement* element, const char* name);
TiXmlAttribute* TinyAttributeAt(TiXmlElement* element, uint32_t index);
uint32_t TinyCountAttributes(TiXmlElement* element);
// Links an unattached attribute at the end of the element's list. Null (nothing linked) when
// the attribute is attached already, its name is empty or the element has one of that name.
TiXmlAttribute* TinyAttachAttribute(TiXmlElement* element, TiXmlAttribute* attribute);
// True when the attribute is in some element's list.
bool TinyIsAttached(TiXmlAttribute* attribute);
// Takes an attached attribute out of its element's list (it is not deleted).
void TinyDetachAttribute(TiXmlAttribute* attribute);

#endif

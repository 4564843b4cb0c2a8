// Opaque handles of the XML layer.
//
// Documents, elements and attributes cross the XML interfaces as pointers to incomplete types;
// each implementation casts them to its parser's own objects. A null handle means "none" and
// is harmless wherever a handle is accepted.
#ifndef ORV_BASE_XML_XML_HANDLES_H
#define ORV_BASE_XML_XML_HANDLES_H

struct XmlDocumentObject;
struct XmlElementObject;
struct XmlAttributeObject;

using XmlDocumentHandle = XmlDocumentObject*;
using XmlElementHandle = XmlElementObject*;
using XmlAttributeHandle = XmlAttributeObject*;

#endif
